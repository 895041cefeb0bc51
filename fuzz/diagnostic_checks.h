// Invariants of diagnostics and tokens, for every input: each place lies
// inside the text and its line and column agree with its offset; the
// messages are the error text's lines; tokenize covers the text in order.
#ifndef KQDQL_FUZZ_DIAGNOSTIC_CHECKS_H
#define KQDQL_FUZZ_DIAGNOSTIC_CHECKS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "Utf8Sequence.h"
#include "fuzz_check.h"
#include "parse/ParseEntry.h"
#include "parse/diagnostics/TextPositions.h"
#include "parse/diagnostics/TokenLog.h"
#include "parse/documents/DocumentLifting.h"

namespace kqdql::fuzz {

// Line and column of offset, counted afresh from the start of the text.
inline void checkPlace(std::string_view text, int32_t line, int32_t column, std::size_t offset,
                       std::size_t length) {
  FUZZ_CHECK(offset <= text.size());
  FUZZ_CHECK(length <= text.size() - offset);
  int32_t expectedLine = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++expectedLine;
      lineStart = i + 1;
    }
  }
  int32_t expectedColumn = 1;
  for (std::size_t at = lineStart; at < offset; ++expectedColumn) {
    const std::size_t size = utf::sequenceLength(text.substr(at));
    if (at + (size == 0 ? 1 : size) > offset) break;  // offset falls inside it
    at += size == 0 ? 1 : size;
  }
  FUZZ_CHECK(line == expectedLine);
  FUZZ_CHECK(column == expectedColumn);
}

inline void checkPlaced(std::string_view text, const KQDiagnostic& diagnostic) {
  checkPlace(text, diagnostic.line, diagnostic.column, diagnostic.offset, diagnostic.length);
}

// A document read again with its reason: the same result and target, and
// on failure one placed diagnostic that carries the message.
template <typename Target>
void checkReadWithReason(const kq_utf8string& text, const Target& read, bool parsed) {
  Target again = read;
  kq_utf8string error("stale");
  std::vector<KQDiagnostic> diagnostics(2);
  FUZZ_CHECK(Target::parse(text, again, &error, &diagnostics) == parsed);
  FUZZ_CHECK(again == read);
  if (parsed) {
    FUZZ_CHECK(error.empty() && diagnostics.empty());
  } else {
    FUZZ_CHECK(diagnostics.size() == 1);
    FUZZ_CHECK(diagnostics[0].message == error);
    checkPlaced(std::string_view(text.data(), text.length()), diagnostics[0]);
  }
}

// The messages of an error text's lines, in order.
inline std::vector<std::string> errorMessages(const std::string& error) {
  std::vector<std::string> messages;
  for (std::size_t from = 0; from < error.size();) {
    const std::size_t end = error.find('\n', from);
    const std::size_t start = error.find("): ", from) + 3;
    messages.push_back(error.substr(start, end - start));
    from = end + 1;
  }
  return messages;
}

// A failed parse: one diagnostic per line of the error text, same messages.
inline void checkParseDiagnostics(std::string_view text, const std::string& error,
                                  const std::vector<KQDiagnostic>& diagnostics) {
  const std::vector<std::string> messages = errorMessages(error);
  FUZZ_CHECK(messages.size() == diagnostics.size());
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    FUZZ_CHECK(diagnostics[i].message.str() == messages[i]);
    checkPlaced(text, diagnostics[i]);
  }
}

inline bool isBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// tokenize covers the text up to its first NUL in order, the gaps blanks
// only, and gives the parser's tokens: as many, up to the first the
// scanner could not use. An Invalid token takes a whole character, unless
// a number starts inside it.
inline void checkTokens(const kq_utf8string& text) {
  const std::string_view bytes = textBeforeNul(text);
  std::vector<KQToken> tokens;
  FUZZ_CHECK(KQDataQueryLanguage::tokenize(text, tokens));
  std::size_t covered = 0;
  std::size_t read = 0;
  bool invalidSeen = false;
  std::size_t characterEnd = 0;  // of the last Invalid token's character
  for (const KQToken& token : tokens) {
    // An Invalid token cut short of its character: a number starts there.
    if (covered < characterEnd) {
      FUZZ_CHECK(token.offset == covered && token.kind == KQToken::Number);
    }
    FUZZ_CHECK(token.offset >= covered);
    for (std::size_t at = covered; at < token.offset; ++at) FUZZ_CHECK(isBlank(bytes[at]));
    FUZZ_CHECK(token.length > 0);
    checkPlace(bytes, token.line, token.column, token.offset, token.length);
    covered = token.offset + token.length;
    if (token.kind == KQToken::Invalid) {
      invalidSeen = true;
      const std::size_t character = utf::sequenceLength(bytes.substr(token.offset));
      if (token.length == 1 && character > 1) characterEnd = token.offset + character;
    }
    if (!invalidSeen && token.kind != KQToken::Comment) ++read;
  }
  for (std::size_t at = covered; at < bytes.size(); ++at) FUZZ_CHECK(isBlank(bytes[at]));

  std::vector<DocumentSpan> documents;
  findStoredProcedureSpecs(bytes, documents);
  const ScanBuffer scanText = makeScanText(bytes, documents);
  const std::vector<ScannedToken> scanned =
      logTokens(std::string_view(scanText.data(), scanText.length()));
  FUZZ_CHECK(read == scanned.size() - 1);
}

}  // namespace kqdql::fuzz

#endif
