/*
 * Converts between byte offsets and line-and-character positions over a table of line starts built
 * once. Every count of UTF-16 units goes through sequenceAt, so both directions agree on what a
 * character is, malformed bytes included. The index keeps a view of the text, which must outlive
 * it unchanged. It also remembers where its last conversion ended, so even const calls write to it
 * and one index must not be shared between threads without a lock.
 */
#include "lsp/positions.h"

#include <algorithm>

namespace kqdql::lsp {

// The caller ensures at < text.size(); the first byte is read unchecked.
Sequence sequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return {1, 1};
  std::size_t length = 0;
  std::uint32_t point = 0;
  // 0xC0 and 0xC1 could start only overlong forms and bytes above 0xF4 only points past U+10FFFF,
  // so neither has a branch.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    point = first & 0x1Fu;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    point = first & 0x0Fu;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    point = first & 0x07u;
  } else {
    return {1, 1};
  }
  if (at + length > text.size()) return {1, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0u) != 0x80u) return {1, 1};
    point = (point << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and points beyond Unicode are not UTF-8.
  const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
  if (overlong || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return {1, 1};
  // Points from U+10000 on take a surrogate pair: F0 9F 98 80 gives point 0x1F600 and so {4, 2}.
  return {length, point >= 0x10000 ? 2u : 1u};
}

LineIndex::LineIndex(std::string_view text, Encoding encoding) : text_(text), encoding_(encoding) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      starts_.push_back(i + 1);
    } else if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      starts_.push_back(i + 1);
    }
  }
}

std::size_t LineIndex::lineEnd(std::size_t line) const {
  if (line + 1 >= starts_.size()) return text_.size();
  std::size_t end = starts_[line + 1] - 1;  // the line feed or lone carriage return
  if (text_[end] == '\n' && end > starts_[line] && text_[end - 1] == '\r') --end;
  return end;
}

std::size_t LineIndex::unitsBetween(std::size_t from, std::size_t to) const {
  if (encoding_ == Encoding::Utf8) return to - from;
  std::size_t units = 0;
  for (std::size_t at = from; at < to;) {
    const Sequence sequence = sequenceAt(text_, at);
    units += sequence.utf16Units;
    at += sequence.bytes;
  }
  return units;
}

Position LineIndex::positionOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  // Finds the first line that starts after offset; as starts_[0] is 0, there is one before it.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const std::size_t line = static_cast<std::size_t>(after - starts_.begin()) - 1;
  // An offset inside a line end stands at the line's end.
  const std::size_t to = std::min(offset, lineEnd(line));
  // Another line or a step backwards restarts the count at the line's start; otherwise only the
  // bytes since the last conversion are counted.
  if (line != lastLine_ || to < lastOffset_) {
    lastLine_ = line;
    lastOffset_ = starts_[line];
    lastUnits_ = 0;
  }
  lastUnits_ += unitsBetween(lastOffset_, to);
  lastOffset_ = to;
  return {line, lastUnits_};
}

std::size_t LineIndex::offsetOf(Position position) const {
  if (position.line >= starts_.size()) return text_.size();
  const std::size_t start = starts_[position.line];
  const std::size_t end = lineEnd(position.line);
  std::size_t units = 0;
  std::size_t at = start;
  while (at < end) {
    const Sequence sequence = encoding_ == Encoding::Utf8 ? Sequence{1, 1} : sequenceAt(text_, at);
    // A character that would pass the wanted one is not entered: character 1 within a two-unit
    // character stops at its first byte.
    if (units + sequence.utf16Units > position.character) break;
    units += sequence.utf16Units;
    at += sequence.bytes;
  }
  return at;
}

}  // namespace kqdql::lsp
