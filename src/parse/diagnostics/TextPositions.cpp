/*
 * Finds a line and column by walking characters forward from where the previous call stopped, so
 * the order of the offsets asked for decides the cost.
 */
#include "parse/diagnostics/TextPositions.h"

#include <cstring>

#include "Utf8Sequence.h"

namespace kqdql {

namespace {
int32_t clamped(std::size_t value) {
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
}  // namespace

TextPositions::Position TextPositions::at(std::size_t offset) noexcept {
  if (offset > text_.size()) offset = text_.size();
  // Inside the character gone over last: its column is the offset's.
  const bool inside = offset < offset_ && offset > lastStart_;
  // An offset before the last character gone over needs the count from the start again.
  if (offset < offset_ && !inside) *this = TextPositions(text_);
  while (offset_ < offset) {
    lastStart_ = offset_;
    if (text_[offset_] == '\n') {
      ++line_;
      column_ = 1;
      ++offset_;
      continue;
    }
    const std::size_t length = utf::sequenceLength(text_.substr(offset_));
    // A length of 0 still moves on by one byte, or the loop would not end.
    offset_ += length == 0 ? 1 : length;
    ++column_;
  }
  // With offset 1 inside a two-byte first character, the walk stops at offset_ 2 and column_ 2, so
  // column 1 is given.
  return {clamped(line_), clamped(offset_ > offset ? column_ - 1 : column_)};
}

KQDiagnostic diagnosticAt(std::string_view text, std::size_t offset, std::size_t length,
                          std::string_view message) {
  KQDiagnostic diagnostic;
  const TextPositions::Position position = TextPositions(text).at(offset);
  diagnostic.line = position.line;
  diagnostic.column = position.column;
  diagnostic.offset = offset;
  diagnostic.length = length;
  diagnostic.message.str().assign(message.data(), message.size());
  return diagnostic;
}

}  // namespace kqdql
