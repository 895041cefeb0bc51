// Positions of the protocol (a line and a character offset in UTF-16 or
// UTF-8 code units) and byte offsets of a document, converted both ways.
//
// Lines end at "\n", "\r\n" or "\r", as the protocol has them. A byte that
// is not part of valid UTF-8 counts as one unit, as U+FFFD would.
#ifndef KQDQL_TOOLS_LSP_POSITIONS_H
#define KQDQL_TOOLS_LSP_POSITIONS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kqdql::lsp {

enum class Encoding { Utf16, Utf8 };

struct Position {
  std::size_t line = 0;
  std::size_t character = 0;
};

class LineIndex {
 public:
  LineIndex(std::string_view text, Encoding encoding);

  // Offsets asked for in increasing order cost, all told, one pass over
  // the text: the conversion goes on from the one before on the same line.
  Position positionOf(std::size_t offset) const;
  // A position past the end of its line stands at the line's end, a line
  // past the last at the end of the text; one inside a character at the
  // character's start.
  std::size_t offsetOf(Position position) const;
  Position end() const { return positionOf(text_.size()); }

  // The byte where line starts and where its content ends (its line end
  // left out).
  std::size_t lineStart(std::size_t line) const { return starts_[line]; }
  std::size_t lineEnd(std::size_t line) const;
  std::size_t lineCount() const { return starts_.size(); }
  // The units of the bytes [from, to) of one line.
  std::size_t unitsBetween(std::size_t from, std::size_t to) const;

 private:
  std::string_view text_;
  Encoding encoding_;
  std::vector<std::size_t> starts_;
  // Where the last conversion ended: a byte of a line and its units.
  mutable std::size_t lastLine_ = 0;
  mutable std::size_t lastOffset_ = 0;
  mutable std::size_t lastUnits_ = 0;
};

// The length of the UTF-8 sequence that starts at text[at], and its code
// point's UTF-16 units: {1, 1} for a byte that starts none.
struct Sequence {
  std::size_t bytes;
  std::size_t utf16Units;
};
Sequence sequenceAt(std::string_view text, std::size_t at);

}  // namespace kqdql::lsp

#endif
