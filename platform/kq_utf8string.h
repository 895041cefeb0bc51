// kq_utf8string: the UTF-8 text of every field, argument and result.
//
// A thin value type over std::string. Conversions from UTF-16 never fail:
// a lone surrogate becomes U+FFFD.
#ifndef KQDQL_PLATFORM_KQ_UTF8STRING_H
#define KQDQL_PLATFORM_KQ_UTF8STRING_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "KQExport.h"

class ucs2string;

class KQDQL_API kq_utf8string {
 public:
  kq_utf8string() = default;
  // A null pointer gives the empty text.
  kq_utf8string(const char* text);  // NOLINT: implicit, like std::string
  kq_utf8string(const char* bytes, std::size_t count);
  kq_utf8string(std::string bytes) noexcept : bytes_(std::move(bytes)) {}
  // Converting from UTF-16.
  kq_utf8string(const ucs2string& text);  // NOLINT
  explicit kq_utf8string(const char16_t* text);

  kq_utf8string& operator=(const ucs2string& text);
  kq_utf8string& assign(const char* bytes, std::size_t count);

  const char* c_str() const noexcept { return bytes_.c_str(); }
  const char* data() const noexcept { return bytes_.data(); }
  std::size_t length() const noexcept { return bytes_.size(); }
  std::size_t size() const noexcept { return bytes_.size(); }
  bool empty() const noexcept { return bytes_.empty(); }
  void clear() noexcept { bytes_.clear(); }

  kq_utf8string& operator+=(const kq_utf8string& other) {
    bytes_ += other.bytes_;
    return *this;
  }
  kq_utf8string& append(const char* bytes, std::size_t count) {
    bytes_.append(bytes, count);
    return *this;
  }

  // 0 exactly when both hold the same bytes; otherwise the sign of the
  // first differing byte, taken as unsigned.
  int compare(const kq_utf8string& other) const noexcept { return bytes_.compare(other.bytes_); }

  // The underlying bytes, for code that works with the standard library.
  const std::string& str() const noexcept { return bytes_; }
  std::string& str() noexcept { return bytes_; }

  friend bool operator==(const kq_utf8string& a, const kq_utf8string& b) noexcept {
    return a.bytes_ == b.bytes_;
  }
  friend bool operator!=(const kq_utf8string& a, const kq_utf8string& b) noexcept {
    return a.bytes_ != b.bytes_;
  }
  friend bool operator<(const kq_utf8string& a, const kq_utf8string& b) noexcept {
    return a.bytes_ < b.bytes_;
  }

 private:
  std::string bytes_;
};

KQDQL_API std::ostream& operator<<(std::ostream& os, const kq_utf8string& text);

#endif
