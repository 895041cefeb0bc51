// KQDataQueryLanguage::parseStatement: the way from DQL text to a whole
// statement, every clause included.
#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/ParseEntry.h"
#include "parse/QueryScanner.h"
#include "parse/StatementParser.h"
#include "parse/diagnostics/ErrorLines.h"
#include "parse/diagnostics/ExpectedTokens.h"
#include "parse/diagnostics/TextPositions.h"
#include "parse/documents/Reading.h"
#include "parse/documents/ScanTextMap.h"
#include "query/StatementTexts.h"

namespace {

// The tokens that could have stood in place of the one a syntax error
// stopped at: the text is parsed again by the parser that lists them,
// which stops at the same token.
std::vector<kq_utf8string> expectedTokens(const kqdql::Reading& reading) {
  kqdql::QueryScanner scanner(reading.freshScanText());
  KQDataQueryLanguage scratch;
  kqdql::StatementParser parser(scanner, reading.map(), reading.text(), scratch);
  parser.listExpectedTokens();
  parser.parse();
  // It meets the syntax error the parse met, unless memory ran out first.
  const kqdql::StatementParser::Error* error = parser.error();
  if (error == nullptr || error->kind != kqdql::ErrorKind::Syntax) throw std::bad_alloc();
  return kqdql::spellTokens([&](int code) {
    return std::find(error->expected.begin(), error->expected.end(), code) != error->expected.end();
  });
}

struct Failure {
  std::string_view message;
  kqdql::ScanTextMap::Range range;  // in the caller's text
};

// Reports the failure: one error line, its number that of the line the
// place is on, and one diagnostic with expected as its expected tokens.
void report(std::string_view text, const Failure& failure, kq_utf8string* error,
            std::vector<KQDiagnostic>* diagnostics, std::vector<kq_utf8string> expected = {}) {
  KQDiagnostic diagnostic =
      kqdql::diagnosticAt(text, failure.range.offset, failure.range.length, failure.message);
  diagnostic.expected = std::move(expected);
  if (error != nullptr) {
    kqdql::ErrorLines lines;
    lines.add(diagnostic.line, failure.message);
    error->str().append(lines.text());
  }
  if (diagnostics != nullptr) diagnostics->push_back(std::move(diagnostic));
}

// Reads bytes into out, as parseStatement does once its frame is set.
bool readStatement(std::string_view bytes, KQDataQueryLanguage& out, kq_utf8string* error,
                   std::vector<KQDiagnostic>* diagnostics) {
  kqdql::Reading reading(bytes, kqdql::kLongestScanText);
  kqdql::QueryScanner scanner(reading.takeScanText());
  const kqdql::ScanTextMap& map = reading.map();
  kqdql::StatementParser parser(scanner, map, bytes, out);
  const bool parsed = parser.parse();
  // The scanner's own error (a byte it cannot use, a text left open)
  // fails the parse wherever it stands.
  const std::vector<kqdql::ErrorLines::Line>& scannerErrors = scanner.errorLines().lines();
  if (parsed && scannerErrors.empty()) return true;
  out.clear();
  if (!scannerErrors.empty()) {
    const kqdql::ErrorLines::Line& first = scannerErrors.front();
    report(
        bytes,
        {scanner.errorLines().message(first), map.toCaller(first.place.offset, first.place.length)},
        error, diagnostics);
  } else if (const kqdql::StatementParser::Error* refusal = parser.error()) {
    std::vector<kq_utf8string> expected;
    if (refusal->kind == kqdql::ErrorKind::Syntax && diagnostics != nullptr) {
      expected = expectedTokens(reading);
    }
    report(bytes, {refusal->message, parser.callerRange(refusal->place)}, error, diagnostics,
           std::move(expected));
  }
  return false;
}

}  // namespace

bool KQDataQueryLanguage::parseStatement(const kq_utf8string& text, KQDataQueryLanguage& out,
                                         kq_utf8string* error,
                                         std::vector<KQDiagnostic>* diagnostics) {
  return kqdql::enterParse(text, out, error, diagnostics,
                           [&out, diagnostics](std::string_view bytes, kq_utf8string* errorText) {
                             return readStatement(bytes, out, errorText, diagnostics);
                           });
}
