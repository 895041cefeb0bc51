// UTF-8 <-> UTF-16 conversion used by the string classes.
//
// Both directions accept any input: a byte sequence that is not valid
// UTF-8 (truncated, overlong, a surrogate, beyond U+10FFFF, a stray
// continuation byte) and a lone UTF-16 surrogate each become U+FFFD.
#ifndef KQDQL_PLATFORM_UTF_H
#define KQDQL_PLATFORM_UTF_H

#include <cstddef>
#include <string>

namespace kqdql::utf {

// Appends the UTF-16 form of bytes[0, count) to out.
void appendUtf8AsUtf16(std::u16string& out, const char* bytes, std::size_t count);

// Appends the UTF-8 form of units[0, count) to out.
void appendUtf16AsUtf8(std::string& out, const char16_t* units, std::size_t count);

inline std::u16string toUtf16(const std::string& bytes) {
  std::u16string out;
  appendUtf8AsUtf16(out, bytes.data(), bytes.size());
  return out;
}

inline std::string toUtf8(const std::u16string& units) {
  std::string out;
  appendUtf16AsUtf8(out, units.data(), units.size());
  return out;
}

}  // namespace kqdql::utf

#endif
