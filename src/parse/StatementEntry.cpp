// KQDataQueryLanguage::parseStatement: the way from DQL text to a whole
// statement, every clause included.
#include <string_view>
#include <vector>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "parse/ErrorLines.h"
#include "parse/ExpectedTokens.h"
#include "parse/ParseEntry.h"
#include "parse/QueryScanner.h"
#include "parse/ScanTextMap.h"
#include "parse/StatementParser.h"
#include "parse/StoredProcedureSpecs.h"
#include "parse/TextPositions.h"
#include "query/StatementTexts.h"

namespace {

struct Failure {
  std::string_view message;
  kqdql::ScanTextMap::Range range;   // in the caller's text
  const std::vector<int>* expected;  // for a syntax error, else null
};

// Reports the failure: one error line, its number that of the line the
// place is on, and one diagnostic.
void report(std::string_view text, const Failure& failure, kq_utf8string* error,
            std::vector<KQDiagnostic>* diagnostics) {
  KQDiagnostic diagnostic =
      kqdql::diagnosticAt(text, failure.range.offset, failure.range.length, failure.message);
  if (failure.expected != nullptr) diagnostic.expected = kqdql::spellTokens(*failure.expected);
  if (error != nullptr) {
    kqdql::ErrorLines lines;
    lines.add(diagnostic.line, failure.message);
    error->str().append(lines.text());
  }
  if (diagnostics != nullptr) diagnostics->push_back(std::move(diagnostic));
}

// Whether text lies in what parseStatement clears before reading it.
bool isCleared(const kq_utf8string& text, const KQDataQueryLanguage& out,
               const kq_utf8string* error, const std::vector<KQDiagnostic>* diagnostics) {
  return &text == error || kqdql::holdsText(out, &text) ||
         (diagnostics != nullptr && kqdql::isInList(&text, *diagnostics));
}

}  // namespace

bool KQDataQueryLanguage::parseStatement(const kq_utf8string& text, KQDataQueryLanguage& out,
                                         kq_utf8string* error,
                                         std::vector<KQDiagnostic>* diagnostics) {
  if (isCleared(text, out, error, diagnostics)) {
    kq_utf8string copy;
    if (kqdql::copyArgument(text, copy)) return parseStatement(copy, out, error, diagnostics);
    out.clear();
    if (error != nullptr) error->clear();
    if (diagnostics != nullptr) diagnostics->clear();
    return false;
  }
  out.clear();
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
  try {
    const std::string_view bytes(text.data(), text.length());
    std::vector<kqdql::DocumentSpan> documents;
    kqdql::findStoredProcedureSpecs(bytes, documents);
    std::vector<kqdql::LiftedStretch> stretches;
    kqdql::QueryScanner scanner(
        kqdql::scanTextWithin(kqdql::kLongestScanText, bytes, documents, stretches));
    const kqdql::ScanTextMap map(bytes, stretches);
    kqdql::StatementParser parser(scanner, map, bytes, out);
    const bool parsed = parser.parse();
    // The scanner's own error (a byte it cannot use, a text left open)
    // fails the parse wherever it stands.
    const std::vector<kqdql::ErrorLines::Line>& scannerErrors = scanner.errorLines().lines();
    if (parsed && scannerErrors.empty()) return true;
    out.clear();
    if (!scannerErrors.empty()) {
      const kqdql::ErrorLines::Line& first = scannerErrors.front();
      report(bytes,
             {scanner.errorLines().message(first),
              map.toCaller(first.place.offset, first.place.length), nullptr},
             error, diagnostics);
    } else if (const kqdql::StatementParser::Error* refusal = parser.error()) {
      report(bytes,
             {refusal->message, parser.callerRange(refusal->place),
              refusal->syntax ? &refusal->expected : nullptr},
             error, diagnostics);
    }
    return false;
  } catch (const kqdql::TextTooLong&) {
    kqdql::reportTooLong(error, diagnostics, text.length());
    return false;
  } catch (...) {
    out.clear();
    if (diagnostics != nullptr) diagnostics->clear();
    return false;
  }
}
