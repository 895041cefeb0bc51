/// @file ucs2string.h
/// ucs2string: a text of UTF-16 code units, for searching and converting.
#ifndef KQDQL_PLATFORM_UCS2STRING_H
#define KQDQL_PLATFORM_UCS2STRING_H

#include <cstddef>
#include <string>

#include "KQExport.h"

class kq_utf8string;

/// A text of UTF-16 code units: a thin value type over std::u16string.
/// Conversion from UTF-8 never fails: each byte sequence that is not valid
/// UTF-8 becomes one U+FFFD.
class KQDQL_API ucs2string {
 public:
  /// "Not found", and "to the end" as a count.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  /// The empty text.
  ucs2string() = default;
  /// Converting from UTF-8.
  explicit ucs2string(const kq_utf8string& text);
  /// The units up to the first NUL.
  explicit ucs2string(const char16_t* text);
  /// The first count units.
  ucs2string(const char16_t* units, std::size_t count);
  /// Takes over the units.
  explicit ucs2string(std::u16string units) noexcept : units_(std::move(units)) {}

  /// Assigns NUL-terminated UTF-8 bytes, converting them; null gives empty.
  ucs2string& operator=(const char* utf8);

  /// The number of code units.
  std::size_t length() const noexcept { return units_.size(); }
  /// True when there are no units.
  bool empty() const noexcept { return units_.empty(); }
  /// The unit at pos, unchecked.
  char16_t operator[](std::size_t pos) const noexcept { return units_[pos]; }
  /// Raises KQException(KQException::OutOfRange) when pos >= length().
  char16_t at(std::size_t pos) const;

  /// The first place of what at or after pos, or npos.
  std::size_t find(const ucs2string& what, std::size_t pos = 0) const noexcept {
    return units_.find(what.units_, pos);
  }
  /// The first place of the count units of what at or after pos, or npos.
  std::size_t find(const char16_t* what, std::size_t pos, std::size_t count) const noexcept {
    return units_.find(what, pos, count);
  }
  /// The first place at or after pos of any unit of set, or npos.
  std::size_t find_first_of(const ucs2string& set, std::size_t pos = 0) const noexcept {
    return units_.find_first_of(set.units_, pos);
  }

  /// Appends other's units.
  ucs2string& append(const ucs2string& other) {
    units_ += other.units_;
    return *this;
  }
  /// Appends up to count units of other from pos. Raises KQException when
  /// pos > other.length().
  ucs2string& append(const ucs2string& other, std::size_t pos, std::size_t count);
  /// Appends count units.
  ucs2string& append(const char16_t* units, std::size_t count) {
    units_.append(units, count);
    return *this;
  }
  /// Appends one unit.
  ucs2string& append(char16_t unit) {
    units_.push_back(unit);
    return *this;
  }
  /// Replaces up to count units from pos by with. Raises KQException when
  /// pos > length().
  ucs2string& replace(std::size_t pos, std::size_t count, const ucs2string& with);
  /// Up to count units from pos.
  ucs2string substr(std::size_t pos, std::size_t count = npos) const;
  /// Cuts or pads (with NUL units) to count units.
  void resize(std::size_t count) { units_.resize(count); }

  /// 0 when equal, otherwise the sign of the first differing unit.
  int compare(const ucs2string& other) const noexcept { return units_.compare(other.units_); }
  /// As above, against NUL-terminated units.
  int compare(const char16_t* text) const;

  /// The units, NUL-terminated.
  const char16_t* c_str() const noexcept { return units_.c_str(); }
  /// The units; length() of them.
  const char16_t* data() const noexcept { return units_.data(); }
  /// The underlying units.
  const std::u16string& str() const noexcept { return units_; }

  /// True when both hold the same units.
  friend bool operator==(const ucs2string& a, const ucs2string& b) noexcept {
    return a.units_ == b.units_;
  }
  /// True when the units differ.
  friend bool operator!=(const ucs2string& a, const ucs2string& b) noexcept {
    return a.units_ != b.units_;
  }

 private:
  std::u16string units_;
};

#endif
