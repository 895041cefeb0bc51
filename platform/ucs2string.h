// ucs2string: a text of UTF-16 code units, for searching and converting.
//
// A thin value type over std::u16string. Conversion from UTF-8 never fails:
// each byte sequence that is not valid UTF-8 becomes one U+FFFD.
#ifndef KQDQL_PLATFORM_UCS2STRING_H
#define KQDQL_PLATFORM_UCS2STRING_H

#include <cstddef>
#include <string>

#include "KQExport.h"

class kq_utf8string;

class KQDQL_API ucs2string {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  ucs2string() = default;
  explicit ucs2string(const kq_utf8string& text);
  explicit ucs2string(const char16_t* text);
  ucs2string(const char16_t* units, std::size_t count);
  explicit ucs2string(std::u16string units) noexcept : units_(std::move(units)) {}

  // Assigns NUL-terminated UTF-8 bytes, converting them; null gives empty.
  ucs2string& operator=(const char* utf8);

  std::size_t length() const noexcept { return units_.size(); }
  bool empty() const noexcept { return units_.empty(); }
  char16_t operator[](std::size_t pos) const noexcept { return units_[pos]; }
  // Raises KQException(KQException::OutOfRange) when pos >= length().
  char16_t at(std::size_t pos) const;

  std::size_t find(const ucs2string& what, std::size_t pos = 0) const noexcept {
    return units_.find(what.units_, pos);
  }
  std::size_t find(const char16_t* what, std::size_t pos, std::size_t count) const noexcept {
    return units_.find(what, pos, count);
  }
  std::size_t find_first_of(const ucs2string& set, std::size_t pos = 0) const noexcept {
    return units_.find_first_of(set.units_, pos);
  }

  ucs2string& append(const ucs2string& other) {
    units_ += other.units_;
    return *this;
  }
  // Raises KQException when pos > other.length().
  ucs2string& append(const ucs2string& other, std::size_t pos, std::size_t count);
  ucs2string& append(const char16_t* units, std::size_t count) {
    units_.append(units, count);
    return *this;
  }
  ucs2string& append(char16_t unit) {
    units_.push_back(unit);
    return *this;
  }
  // Raises KQException when pos > length().
  ucs2string& replace(std::size_t pos, std::size_t count, const ucs2string& with);
  ucs2string substr(std::size_t pos, std::size_t count = npos) const;
  void resize(std::size_t count) { units_.resize(count); }

  int compare(const ucs2string& other) const noexcept { return units_.compare(other.units_); }
  int compare(const char16_t* text) const;

  const char16_t* c_str() const noexcept { return units_.c_str(); }
  const char16_t* data() const noexcept { return units_.data(); }
  const std::u16string& str() const noexcept { return units_; }

  friend bool operator==(const ucs2string& a, const ucs2string& b) noexcept {
    return a.units_ == b.units_;
  }
  friend bool operator!=(const ucs2string& a, const ucs2string& b) noexcept {
    return a.units_ != b.units_;
  }

 private:
  std::u16string units_;
};

#endif
