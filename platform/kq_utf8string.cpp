/*
 * Builds and replaces UTF-8 byte strings from raw pointers or UTF-16 text, taking null pointers as
 * empty and leaving every UTF-16 conversion to appendUtf16AsUtf8.
 */
#include "kq_utf8string.h"

#include <cstring>
#include <ostream>

#include "ucs2string.h"
#include "utf.h"

kq_utf8string::kq_utf8string(const char* text) {
  if (text != nullptr) bytes_.assign(text, std::strlen(text));
}

kq_utf8string::kq_utf8string(const char* bytes, std::size_t count) {
  if (bytes != nullptr) bytes_.assign(bytes, count);
}

kq_utf8string::kq_utf8string(const ucs2string& text) {
  kqdql::utf::appendUtf16AsUtf8(bytes_, text.data(), text.length());
}

kq_utf8string::kq_utf8string(const char16_t* text) {
  if (text != nullptr) {
    kqdql::utf::appendUtf16AsUtf8(bytes_, text, std::char_traits<char16_t>::length(text));
  }
}

kq_utf8string& kq_utf8string::operator=(const ucs2string& text) {
  // Convert into a local first: if an allocation throws midway, bytes_ still holds its old text,
  // and the move that follows cannot fail.
  std::string bytes;
  kqdql::utf::appendUtf16AsUtf8(bytes, text.data(), text.length());
  bytes_ = std::move(bytes);
  return *this;
}

kq_utf8string& kq_utf8string::assign(const char* bytes, std::size_t count) {
  if (bytes == nullptr) {
    bytes_.clear();
  } else {
    bytes_.assign(bytes, count);
  }
  return *this;
}

std::ostream& operator<<(std::ostream& os, const kq_utf8string& text) {
  // An unformatted write by length, so embedded NUL bytes are output and the stream's width and
  // fill are ignored.
  return os.write(text.data(), static_cast<std::streamsize>(text.length()));
}
