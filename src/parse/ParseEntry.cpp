// KQDataQueryLanguage::parse and the constructor from a character text:
// the way from DQL text to a statement.
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/ParseEntry.h"
#include "parse/QueryParser.h"
#include "parse/QueryScanner.h"
#include "parse/diagnostics/ErrorLines.h"
#include "parse/diagnostics/ParseFailure.h"
#include "parse/diagnostics/TextPositions.h"
#include "parse/documents/DocumentLifting.h"
#include "parse/documents/DocumentRestoration.h"
#include "query/StatementTexts.h"

namespace kqdql {

void reportTooLong(kq_utf8string* error, std::vector<KQDiagnostic>* diagnostics,
                   std::size_t length) {
  constexpr const char* kTooLong = "The text is too long to parse";
  try {
    if (error != nullptr) {
      ErrorLines lines;
      lines.add(1, kTooLong);
      error->str().append(lines.text());
    }
    if (diagnostics != nullptr) diagnostics->push_back(diagnosticAt({}, 0, length, kTooLong));
  } catch (...) {
    // Building the line or the diagnostic may itself run out of memory; that is reported instead,
    // and no exception leaves this function.
    reportParseOutOfMemory(length, error, diagnostics);
  }
}

void reportParseOutOfMemory(std::size_t length, kq_utf8string* error,
                            std::vector<KQDiagnostic>* diagnostics) noexcept {
  // A constant, so that wording the report needs no allocation.
  constexpr std::string_view kLine = "parse error (line 1): Out of memory\n";
  reportOutOfMemory(kLine, length, error, diagnostics);
}

}  // namespace kqdql

// Null text leaves the statement in its default state. A failed parse or an exception leaves it
// cleared, and the caller gets no reason, since no error string is passed on.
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
  return kqdql::parseWithinLimit(text, out, error, kqdql::kLongestScanText, nullptr);
}

bool KQDataQueryLanguage::parse(const kq_utf8string& text, KQDataQueryLanguage& out,
                                kq_utf8string* error, std::vector<KQDiagnostic>* diagnostics) {
  return kqdql::parseWithinLimit(text, out, error, kqdql::kLongestScanText, diagnostics);
}

bool kqdql::parseWithinLimit(const kq_utf8string& text, KQDataQueryLanguage& out,
                             kq_utf8string* error, std::size_t longestScanText,
                             std::vector<KQDiagnostic>* diagnostics) {
  // enterParse may replace the text by a copy and the error string by null when they overlap the
  // outputs. The lambda must therefore use its own parameters, bytes and errorText, not text and
  // error.
  return enterParse(
      text, out, error, diagnostics,
      [&out, longestScanText, diagnostics](std::string_view bytes, kq_utf8string* errorText) {
        return parseRead(bytes, out, errorText, longestScanText, diagnostics);
      });
}

// Text goes through Reading, which supplies the form to scan, then through the scanner to the
// parser, which fills out; the documents are put back last.
bool kqdql::parseRead(std::string_view bytes, KQDataQueryLanguage& out, kq_utf8string* error,
                      std::size_t longestScanText, std::vector<KQDiagnostic>* diagnostics) {
  try {
    // Declared outside the scanner and parser because both endings still need it: the failure
    // report and restoreDocuments.
    kqdql::Reading reading(bytes, longestScanText);
    kqdql::QueryScanner scanner(reading.takeScanText());
    kqdql::QueryParser parser(&scanner, &out, &scanner.textAfterComma());
    // A scanner error fails the parse even when the tokens before it form
    // a complete statement: the rest of the text was never read.
    if (!parser.parse() || *parser.errorText() != '\0') {
      // Drops whatever the parser had already stored, before the report is built, so a failure
      // there cannot leave half a statement.
      out.clear();
      kqdql::reportParseFailure(reading, scanner.errorLines(), error, diagnostics);
      return false;
    }
    kqdql::restoreDocuments(reading, out);
    return true;
  } catch (const kqdql::TextTooLong&) {
    // Handled here too, for callers that come without the frame of enterParse. The size reported
    // is that of the text read, not of its scanned form.
    kqdql::reportTooLong(error, diagnostics, bytes.size());
    return false;
  }
}
