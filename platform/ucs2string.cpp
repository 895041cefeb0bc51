/*
 * Converts UTF-8 into UTF-16 units through appendUtf8AsUtf16 and offers bounds-checked access and
 * editing over std::u16string.
 */
#include "ucs2string.h"

#include <cstring>

#include "KQException.h"
#include "kq_utf8string.h"
#include "utf.h"

ucs2string::ucs2string(const kq_utf8string& text) {
  kqdql::utf::appendUtf8AsUtf16(units_, text.data(), text.length());
}

ucs2string::ucs2string(const char16_t* text) {
  if (text != nullptr) units_.assign(text);
}

ucs2string::ucs2string(const char16_t* units, std::size_t count) {
  if (units != nullptr) units_.assign(units, count);
}

ucs2string& ucs2string::operator=(const char* utf8) {
  // Built aside so that an allocation failure leaves units_ unchanged.
  std::u16string units;
  if (utf8 != nullptr) kqdql::utf::appendUtf8AsUtf16(units, utf8, std::strlen(utf8));
  units_ = std::move(units);
  return *this;
}

char16_t ucs2string::at(std::size_t pos) const {
  if (pos >= units_.size()) throw KQException(KQException::OutOfRange);
  return units_[pos];
}

ucs2string& ucs2string::append(const ucs2string& other, std::size_t pos, std::size_t count) {
  // Checked before the library call, which would raise std::out_of_range instead of KQException. A
  // pos equal to the length passes and appends nothing; a count running past the end is cut there.
  if (pos > other.units_.size()) throw KQException(KQException::OutOfRange);
  units_.append(other.units_, pos, count);
  return *this;
}

ucs2string& ucs2string::replace(std::size_t pos, std::size_t count, const ucs2string& with) {
  // A pos equal to the length is valid and makes this an append.
  if (pos > units_.size()) throw KQException(KQException::OutOfRange);
  units_.replace(pos, count, with.units_);
  return *this;
}

ucs2string ucs2string::substr(std::size_t pos, std::size_t count) const {
  if (pos > units_.size()) throw KQException(KQException::OutOfRange);
  return ucs2string(units_.substr(pos, count));
}

int ucs2string::compare(const char16_t* text) const {
  // A null text compares as the empty one, so it equals only an empty string.
  return units_.compare(text != nullptr ? text : u"");
}
