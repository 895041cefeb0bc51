// QueryScanner: the scanner's own operations around the generated matching
// loop (QueryScanner.l): token copies, escapes and the error messages.
#include "parse/QueryScanner.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "utf.h"

namespace kqdql {

void QueryScanner::appendCodeUnit(const char* digits, std::size_t count) {
  // One to five decimal digits, kept to 16 bits as an unsigned short
  // conversion does.
  unsigned long number = 0;
  for (std::size_t i = 0; i < count; ++i) {
    number = number * 10 + static_cast<unsigned long>(digits[i] - '0');
  }
  const auto unit = static_cast<char16_t>(number & 0xFFFFu);
  // The unit 0 would end a C string: it adds nothing.
  if (unit != 0) utf::appendUtf16AsUtf8(literal_, &unit, 1);
}

int QueryScanner::finishQuotedText(char** value) {
  int code;
  switch (quote_) {
    case '`':
      code = TokenBackquotedText;
      break;
    case '\'':
      code = TokenSingleQuotedText;
      break;
    case '"':
      code = TokenDoubleQuotedText;
      break;
    default:
      return reportError("internal parse error in literal string type definition");
  }
  *value = copyText(literal_.data(), literal_.size());
  quotedEnd_ = lastMatch_;
  return code;
}

int QueryScanner::reportInvalidByte(char byte) {
  // The byte is copied as it is, even a NUL or the first byte of a UTF-8
  // sequence, so the message goes by its length.
  char message[] = "Invalid character in input '?'";
  message[sizeof message - 3] = byte;
  errors_.add(line_, std::string_view(message, sizeof message - 1), lastTokenPlace(),
              ErrorKind::Scanner);
  return TokenError;
}

int QueryScanner::reportUnterminated(const char* what, const char* start) {
  // The construct runs to the end of the text.
  const auto offset = static_cast<std::size_t>(start - base_);
  finish();
  std::string message(what);
  message += '\'';
  errors_.add(line_, message, {offset, endOffset_ - offset, endOffset_}, ErrorKind::Scanner);
  return TokenError;
}

void QueryScanner::finish() noexcept {
  // At the end of the input the most recent match is empty.
  lastMatchLength_ = 0;
  endOffset_ = buffer_.length();
  textAfterComma_ = "";
  finished_ = true;
  // The engine reads no more of its buffer, which goes now rather than
  // with the scanner: the parser's last items are not added beside it.
  buffer_.release();
}

void QueryScanner::countLineFeeds(const char* bytes, std::size_t count) noexcept {
  const char* end = bytes + count;
  while (bytes < end) {
    const void* feed = std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes));
    if (feed == nullptr) break;
    ++line_;
    bytes = static_cast<const char*>(feed) + 1;
  }
}

int QueryScanner::reportError(const char* message) {
  if (message != nullptr && *message != '\0') {
    errors_.add(line_, message, lastTokenPlace(), ErrorKind::Scanner);
  } else {
    std::string text("syntax error detected on '");
    if (lastMatchLength_ != 0) text.append(lastMatch_, lastMatchLength_);
    text += '\'';
    errors_.add(line_, text, lastTokenPlace(), ErrorKind::Scanner);
  }
  return TokenError;
}

int QueryScanner::reportParserError(const char* message, ErrorKind kind, int keyword) {
  const ErrorPlace lookahead = lastTokenPlace();
  ErrorPlace opened{};
  if (kind == ErrorKind::RefusedClause) {
    // The lookahead may be the same keyword again: the clause's own is
    // the latest before it.
    const std::size_t index = clauseKeywordIndex(keyword);
    const ClauseKeyword& scanned = clauseKeywords_[index];
    opened.offset = scanned.latest < lookahead.offset ? scanned.latest : scanned.before;
    // A keyword is matched in its letters alone.
    constexpr std::size_t kLengths[] = {sizeof "WHERE" - 1, sizeof "GROUP" - 1, sizeof "HAVING" - 1,
                                        sizeof "ORDER" - 1};
    opened.length = kLengths[index];
    opened.scannedTo = opened.offset + opened.length;
  }
  errors_.add(line_, message, lookahead, kind, opened);
  return TokenError;
}

}  // namespace kqdql
