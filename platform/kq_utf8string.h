/// @file kq_utf8string.h
/// kq_utf8string: the UTF-8 text of every field, argument and result.
#ifndef KQDQL_PLATFORM_KQ_UTF8STRING_H
#define KQDQL_PLATFORM_KQ_UTF8STRING_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "KQExport.h"

class ucs2string;

/// A text of UTF-8 bytes: a thin value type over std::string. Conversions
/// from UTF-16 never fail: a lone surrogate becomes U+FFFD.
class KQDQL_API kq_utf8string {
 public:
  /// The empty text.
  kq_utf8string() = default;
  /// The bytes up to the first NUL; a null pointer gives the empty text.
  kq_utf8string(const char* text);  // NOLINT: implicit, like std::string
  /// The first count bytes, NUL bytes included.
  kq_utf8string(const char* bytes, std::size_t count);
  /// Takes over the bytes.
  kq_utf8string(std::string bytes) noexcept : bytes_(std::move(bytes)) {}
  /// Converting from UTF-16.
  kq_utf8string(const ucs2string& text);  // NOLINT
  /// Converting NUL-terminated UTF-16.
  explicit kq_utf8string(const char16_t* text);

  /// Replaces the text by the UTF-8 form of text.
  kq_utf8string& operator=(const ucs2string& text);
  /// Replaces the text by the first count bytes.
  kq_utf8string& assign(const char* bytes, std::size_t count);

  /// The bytes, NUL-terminated.
  const char* c_str() const noexcept { return bytes_.c_str(); }
  /// The bytes; length() of them.
  const char* data() const noexcept { return bytes_.data(); }
  /// The number of bytes.
  std::size_t length() const noexcept { return bytes_.size(); }
  /// The number of bytes.
  std::size_t size() const noexcept { return bytes_.size(); }
  /// True when there are no bytes.
  bool empty() const noexcept { return bytes_.empty(); }
  /// Empties the text.
  void clear() noexcept { bytes_.clear(); }

  /// Appends other's bytes.
  kq_utf8string& operator+=(const kq_utf8string& other) {
    bytes_ += other.bytes_;
    return *this;
  }
  /// Appends count bytes.
  kq_utf8string& append(const char* bytes, std::size_t count) {
    bytes_.append(bytes, count);
    return *this;
  }

  /// 0 exactly when both hold the same bytes; otherwise the sign of the
  /// first differing byte, taken as unsigned.
  int compare(const kq_utf8string& other) const noexcept { return bytes_.compare(other.bytes_); }

  /// The underlying bytes, for code that works with the standard library.
  const std::string& str() const noexcept { return bytes_; }
  /// The underlying bytes, to edit in place.
  std::string& str() noexcept { return bytes_; }

  /// True when both hold the same bytes.
  friend bool operator==(const kq_utf8string& a, const kq_utf8string& b) noexcept {
    return a.bytes_ == b.bytes_;
  }
  /// True when the bytes differ.
  friend bool operator!=(const kq_utf8string& a, const kq_utf8string& b) noexcept {
    return a.bytes_ != b.bytes_;
  }
  /// Byte-wise order.
  friend bool operator<(const kq_utf8string& a, const kq_utf8string& b) noexcept {
    return a.bytes_ < b.bytes_;
  }

 private:
  std::string bytes_;
};

/// Writes the bytes unchanged.
KQDQL_API std::ostream& operator<<(std::ostream& os, const kq_utf8string& text);

#endif
