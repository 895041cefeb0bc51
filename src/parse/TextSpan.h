// TextSpan: a stretch of the scanned text, as the statement grammar places
// its tokens and rules.
#ifndef KQDQL_PARSE_TEXTSPAN_H
#define KQDQL_PARSE_TEXTSPAN_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kqdql {

// The bytes from begin up to end. Plain data: the generated parser keeps
// it in its location stack, which it grows by copying bytes, and copies it
// at every step, so it is kept small: the scanned text holds fewer than
// 2^31 bytes (the scanner refuses a longer one).
struct TextSpan {
  TextSpan() = default;
  constexpr TextSpan(std::size_t from, std::size_t to) noexcept
      : begin(static_cast<std::uint32_t>(from)), end(static_cast<std::uint32_t>(to)) {}
  // The generated parser gives the place before the first token as four
  // numbers (lines and columns); nothing reads it.
  constexpr TextSpan(int, int, int, int) noexcept : begin(0), end(0) {}

  std::uint32_t begin;
  std::uint32_t end;
};
static_assert(std::is_trivial_v<TextSpan>, "the parser copies places as bytes");

// An item of the select or FROM list: its name and its alias, which is
// empty (begin == end) when there is none.
struct ItemSpans {
  TextSpan name;
  TextSpan alias;
};

}  // namespace kqdql

#endif
