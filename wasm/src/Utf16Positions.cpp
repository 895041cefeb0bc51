/*
 * Moves a cursor over whole characters, backward or forward, keeping the byte offset and the code
 * unit index in step.
 */
#include "Utf16Positions.h"

#include <algorithm>

namespace kqdql::wasm {

std::size_t Utf16Positions::at(std::size_t offset) {
  offset = std::min(offset, text_.size());
  // Backing up stops at or before offset, so an offset inside a character is finished by the
  // forward loop, whichever side the cursor came from.
  while (offset_ > offset) {
    --offset_;
    while (offset_ > 0 && continues(static_cast<unsigned char>(text_[offset_]))) --offset_;
    index_ -= unitsOf(static_cast<unsigned char>(text_[offset_]));
  }
  while (offset_ < offset) {
    index_ += unitsOf(static_cast<unsigned char>(text_[offset_]));
    ++offset_;
    while (offset_ < text_.size() && continues(static_cast<unsigned char>(text_[offset_])))
      ++offset_;
  }
  return index_;
}

}  // namespace kqdql::wasm
