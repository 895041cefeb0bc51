// TextPositions: the line and column of byte offsets in a text.
//
// Lines end at a line feed (a carriage return before it belongs to the
// line); the column of an offset is that of the character it falls in,
// counted from 1 along its line, each byte that is not part of a well-formed UTF-8
// sequence counting as one. Offsets asked for in increasing order are
// found in one pass over the text.
#ifndef KQDQL_PARSE_DIAGNOSTICS_TEXTPOSITIONS_H
#define KQDQL_PARSE_DIAGNOSTICS_TEXTPOSITIONS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "KQDiagnostic.h"

namespace kqdql {

class TextPositions {
 public:
  struct Position {
    int32_t line;
    int32_t column;
  };

  explicit TextPositions(std::string_view text) noexcept : text_(text) {}

  Position at(std::size_t offset) noexcept;

 private:
  std::string_view text_;
  std::size_t offset_ = 0;     // a character boundary
  std::size_t lastStart_ = 0;  // of the character before offset_
  std::size_t line_ = 1;
  std::size_t column_ = 1;
};

// A diagnostic for message about the range of text at offset.
KQDiagnostic diagnosticAt(std::string_view text, std::size_t offset, std::size_t length,
                          std::string_view message);

}  // namespace kqdql

#endif
