// Byte offsets into the UTF-8 form of a JavaScript string, turned into
// indices of the string itself (UTF-16 code units).
#ifndef KQDQL_WASM_UTF16POSITIONS_H
#define KQDQL_WASM_UTF16POSITIONS_H

#include <cstddef>
#include <string_view>

namespace kqdql::wasm {

// The text is the encoder's output, so it is valid UTF-8: a character
// of four bytes is two code units, any other one. Each call moves a
// cursor from the last offset asked for, so offsets asked in order cost
// one pass over the text in all.
class Utf16Positions {
 public:
  explicit Utf16Positions(std::string_view text) : text_(text) {}

  // An offset past the end counts as the end; one inside a character
  // counts as that character's end.
  std::size_t at(std::size_t offset);

 private:
  static std::size_t unitsOf(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }
  static bool continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

  std::string_view text_;
  std::size_t offset_ = 0;  // a character boundary
  std::size_t index_ = 0;   // code units before offset_
};

}  // namespace kqdql::wasm

#endif
