// KQDataQueryLanguage::parse and the constructor from a character text:
// the way from DQL text to a statement.
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/DocumentRestoration.h"
#include "parse/ParseFailure.h"
#include "parse/QueryParser.h"
#include "parse/QueryScanner.h"
#include "parse/StoredProcedureSpecs.h"

KQDataQueryLanguage::KQDataQueryLanguage(const char* text) {
  if (text == nullptr) return;
  bool parsed = false;
  try {
    // Copying the text may already run out of memory.
    parsed = parse(kq_utf8string(text), *this, nullptr);
  } catch (...) {
  }
  if (!parsed) clear();
}

bool KQDataQueryLanguage::parse(const kq_utf8string& text, KQDataQueryLanguage& out,
                                kq_utf8string* error) {
  return parse(text, out, error, nullptr);
}

bool KQDataQueryLanguage::parse(const kq_utf8string& text, KQDataQueryLanguage& out,
                                kq_utf8string* error, std::vector<KQDiagnostic>* diagnostics) {
  out.clear();
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
  try {
    const std::string_view bytes(text.data(), text.length());
    std::vector<kqdql::DocumentSpan> documents;
    kqdql::findStoredProcedureSpecs(bytes, documents);
    std::vector<kqdql::LiftedStretch> stretches;
    kqdql::QueryScanner scanner(kqdql::makeScanText(bytes, documents, &stretches));
    kqdql::QueryParser parser(&scanner, &out, &scanner.textAfterComma());
    if (!parser.parse()) {
      out.clear();
      kqdql::reportParseFailure(bytes, documents, stretches, scanner.errorLines(), error,
                                diagnostics);
      return false;
    }
    kqdql::restoreDocuments(bytes, documents, stretches, out);
    return true;
  } catch (...) {
    out.clear();
    if (diagnostics != nullptr) diagnostics->clear();
    return false;
  }
}
