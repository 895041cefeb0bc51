/*
 * Turns a byte offset of a UTF-8 text into a line and a column counted in characters. The walk
 * keeps its place between calls, so rising offsets cost one pass over the text altogether, while
 * going back past the last character starts again from the beginning. A byte that begins no
 * well-formed sequence takes a column of its own.
 */
#include "parse/TextPositions.h"

#include <cstring>

namespace kqdql {

namespace {
int32_t clamped(std::size_t value) {
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
}  // namespace

std::size_t TextPositions::sequenceLength(std::string_view bytes) noexcept {
  if (bytes.empty()) return 0;
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Overlong forms are refused: E0 80 80 would spell a character that needs fewer bytes.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so that byte(1) is never read past the end.
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

TextPositions::Position TextPositions::at(std::size_t offset) noexcept {
  if (offset > text_.size()) offset = text_.size();
  // Inside the character gone over last: its column is the offset's.
  const bool inside = offset < offset_ && offset > lastStart_;
  if (offset < offset_ && !inside) *this = TextPositions(text_);
  while (offset_ < offset) {
    lastStart_ = offset_;
    if (text_[offset_] == '\n') {
      ++line_;
      column_ = 1;
      ++offset_;
      continue;
    }
    const std::size_t length = sequenceLength(text_.substr(offset_));
    offset_ += length == 0 ? 1 : length;
    ++column_;
  }
  // An offset inside a character leaves the walk behind it: in a newline and a two-byte character,
  // offset 2 ends with offset_ 3 and column_ 2, so the column is 1.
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
