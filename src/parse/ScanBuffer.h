// ScanBuffer: the bytes a QueryScanner matches, in one block of memory.
//
// The scanner works in place on the block, which ends with the two NUL
// bytes that mark the end of its input; nothing is read through a stream
// and nothing is copied again while scanning.
#ifndef KQDQL_PARSE_SCANBUFFER_H
#define KQDQL_PARSE_SCANBUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>

namespace kqdql {

class ScanBuffer {
 public:
  // Room for length bytes of text, to be filled through data().
  explicit ScanBuffer(std::size_t length) : bytes_(new char[length + 2]), length_(length) {
    bytes_[length] = '\0';
    bytes_[length + 1] = '\0';
  }
  ScanBuffer(const char* text, std::size_t length) : ScanBuffer(length) {
    if (length != 0) std::memcpy(bytes_.get(), text, length);
  }

  char* data() noexcept { return bytes_.get(); }
  const char* data() const noexcept { return bytes_.get(); }
  // The text's length, without the two end markers.
  std::size_t length() const noexcept { return length_; }
  // Shortens the text; the end markers move with it.
  void truncate(std::size_t length) noexcept {
    if (length >= length_) return;
    length_ = length;
    bytes_[length] = '\0';
    bytes_[length + 1] = '\0';
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t length_;
};

}  // namespace kqdql

#endif
