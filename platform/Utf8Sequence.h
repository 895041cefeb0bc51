// The well-formed UTF-8 sequences (the table of Unicode 3.9), byte by
// byte: what the conversions, the error positions and the tool all count
// as one character. Header only, so that the tool, which links only the
// library's public interface, counts as the library does.
#ifndef KQDQL_PLATFORM_UTF8SEQUENCE_H
#define KQDQL_PLATFORM_UTF8SEQUENCE_H

#include <cstddef>
#include <string_view>

namespace kqdql::utf {

// A lead byte: how long its sequence is (0 for a byte that leads none) and
// the bounds of the second byte, which rule out overlong forms, surrogates
// and code points beyond U+10FFFF.
struct Lead {
  int length;
  unsigned char low;
  unsigned char high;
};

inline Lead leadOf(unsigned char byte) noexcept {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The length of the well-formed sequence at the start of bytes: 1 for an
// ASCII byte, 0 when the bytes start none (or are empty).
inline std::size_t sequenceLength(std::string_view bytes) noexcept {
  if (bytes.empty()) return 0;
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (byte(0) < 0x80) return 1;
  const Lead lead = leadOf(byte(0));
  const auto length = static_cast<std::size_t>(lead.length);
  if (length == 0 || bytes.size() < length) return 0;
  if (byte(1) < lead.low || byte(1) > lead.high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace kqdql::utf

#endif
