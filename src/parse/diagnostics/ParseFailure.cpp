#include "parse/diagnostics/ParseFailure.h"

#include <algorithm>

#include "parse/diagnostics/ExpectedTokens.h"
#include "parse/diagnostics/TextPositions.h"
#include "parse/diagnostics/TokenLog.h"
#include "parse/documents/ScanTextMap.h"

namespace kqdql {

namespace {

// A refused clause: from its keyword through the last token before the
// lookahead, which the parser read to see that the clause was complete.
ErrorPlace clausePlace(const std::vector<ScannedToken>& tokens, const ErrorLines::Line& line) {
  const ErrorPlace& lookahead = line.place;
  const std::size_t at = tokenAt(tokens, lookahead.offset);
  if (at == 0) return lookahead;
  const ErrorPlace& last = tokens[at - 1].place;
  const std::size_t end = last.offset + last.length;
  return {line.keyword.offset, end - line.keyword.offset, lookahead.scannedTo};
}

}  // namespace

void reportParseFailure(const Reading& reading, const ErrorLines& errors, kq_utf8string* error,
                        std::vector<KQDiagnostic>* diagnostics) {
  const std::string_view text = reading.text();
  const ScanTextMap& map = reading.map();
  if (error != nullptr) {
    if (reading.stretches().empty()) {
      error->str().append(errors.text());
    } else {
      // The scanner counted the lines of the scan text: the line feeds of
      // the documents it did not see are added back.
      std::vector<int> numbers;
      for (const ErrorLines::Line& line : errors.lines()) {
        const std::size_t lifted = map.liftedLineFeedsBefore(line.place.scannedTo);
        const std::size_t number = static_cast<std::size_t>(line.number) + lifted;
        numbers.push_back(number > INT32_MAX ? INT32_MAX : static_cast<int>(number));
      }
      error->str().append(errors.textWithNumbers(numbers));
    }
  }
  if (diagnostics == nullptr) return;
  // The scanner is gone with its text: the text is made again, only here.
  const ScanBuffer scanText = reading.freshScanText();
  // The tokens as far as the last lookahead an error stands at.
  std::size_t lastLookahead = 0;
  for (const ErrorLines::Line& line : errors.lines()) {
    lastLookahead = std::max(lastLookahead, line.place.offset);
  }
  const std::vector<ScannedToken> tokens =
      logTokens(std::string_view(scanText.data(), scanText.length()), lastLookahead);
  TextPositions positions(text);
  for (const ErrorLines::Line& line : errors.lines()) {
    const std::string_view message = errors.message(line);
    ErrorPlace place = line.place;
    if (line.kind == ErrorKind::RefusedClause) place = clausePlace(tokens, line);
    const ScanTextMap::Range range = map.toCaller(place.offset, place.length);
    KQDiagnostic diagnostic;
    const TextPositions::Position position = positions.at(range.offset);
    diagnostic.line = position.line;
    diagnostic.column = position.column;
    diagnostic.offset = range.offset;
    diagnostic.length = range.length;
    diagnostic.message.str().assign(message.data(), message.size());
    if (line.kind == ErrorKind::Syntax) {
      diagnostic.expected = expectedTokens(tokens, tokenAt(tokens, line.place.offset));
    }
    diagnostics->push_back(std::move(diagnostic));
  }
}

}  // namespace kqdql
