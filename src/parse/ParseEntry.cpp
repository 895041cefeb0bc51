// KQDataQueryLanguage::parse and the constructor from a character text:
// the way from DQL text to a statement.
#include <string_view>
#include <vector>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "parse/QueryParser.h"
#include "parse/QueryScanner.h"
#include "parse/StoredProcedureSpecs.h"
#include "query/StatementTexts.h"

namespace {

// Gives each table named by a placeholder its document back as its name.
void restoreDocuments(std::string_view text, const std::vector<kqdql::DocumentSpan>& documents,
                      KQDataQueryLanguage& statement) {
  for (KQDataQueryLanguage::Table& table : statement.tables()) {
    const std::size_t index = kqdql::placeholderIndex(table.name.str(), documents.size());
    if (index == documents.size()) continue;
    table.name.assign(text.data() + documents[index].offset, documents[index].length);
  }
}

}  // namespace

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
  if (&text == error || kqdql::holdsText(out, &text)) {
    // The text is one of those cleared below: it is read from a copy.
    kq_utf8string copy;
    if (kqdql::copyArgument(text, copy)) return parse(copy, out, error);
    out.clear();
    if (error != nullptr) error->clear();
    return false;
  }
  out.clear();
  if (error != nullptr) error->clear();
  try {
    const std::string_view bytes(text.data(), text.length());
    std::vector<kqdql::DocumentSpan> documents;
    kqdql::findStoredProcedureSpecs(bytes, documents);
    kqdql::QueryScanner scanner(kqdql::makeScanText(bytes, documents));
    kqdql::QueryParser parser(&scanner, &out, &scanner.textAfterComma());
    if (!parser.parse()) {
      out.clear();
      if (error != nullptr) error->str().append(parser.errorText());
      return false;
    }
    if (!documents.empty()) restoreDocuments(bytes, documents, out);
    return true;
  } catch (...) {
    out.clear();
    return false;
  }
}
