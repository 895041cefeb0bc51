// FuzzBytes: reads the fuzz input as a sequence of small decisions, for the
// targets that build objects from the bytes instead of parsing them. Past
// the end every read gives zeros, so any input builds something.
#ifndef KQDQL_FUZZ_FUZZ_BYTES_H
#define KQDQL_FUZZ_FUZZ_BYTES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kqdql::fuzz {

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  int32_t int32() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | byte();
    int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // Up to maxLength raw bytes: a length byte, then the bytes themselves.
  std::string raw(std::size_t maxLength) {
    const std::size_t wanted = byte() % (maxLength + 1);
    const std::size_t count = std::min(wanted, size_ - std::min(pos_, size_));
    std::string text(reinterpret_cast<const char*>(data_) + pos_, count);
    pos_ += count;
    return text;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace kqdql::fuzz

#endif
