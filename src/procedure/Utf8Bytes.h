// Byte-level helpers for UTF-8 texts whose special characters are ASCII.
#ifndef KQDQL_PROCEDURE_UTF8BYTES_H
#define KQDQL_PROCEDURE_UTF8BYTES_H

#include <cstddef>

namespace kqdql {

// True when every byte is below 0x80, so that each byte is one UTF-16 unit
// and byte-wise work gives what unit-wise work would.
inline bool isAscii(const char* bytes, std::size_t count) {
  unsigned char any = 0;
  for (std::size_t i = 0; i < count; ++i) any |= static_cast<unsigned char>(bytes[i]);
  return any < 0x80;
}

}  // namespace kqdql

#endif
