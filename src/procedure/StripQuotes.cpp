#include "procedure/StripQuotes.h"

#include <string>

#include "procedure/Utf8Bytes.h"
#include "utf.h"

namespace kqdql {

void stripQuotes(kq_utf8string& text) {
  std::string& bytes = text.str();
  if (bytes.empty()) return;

  // An ASCII text has one unit per byte: strip the bytes in place.
  if (isAscii(bytes.data(), bytes.size())) {
    if (bytes.back() == '\'') bytes.pop_back();
    if (!bytes.empty() && bytes.front() == '\'') bytes.erase(0, 1);
    return;
  }

  // Otherwise go through UTF-16, which also settles bytes that are not
  // valid UTF-8 the way every other conversion of the library does.
  const std::u16string units = utf::toUtf16(bytes);
  std::size_t begin = units.front() == u'\'' ? 1 : 0;
  std::size_t end = units.size();
  if (end > begin && units.back() == u'\'') --end;
  bytes.clear();
  utf::appendUtf16AsUtf8(bytes, units.data() + begin, end - begin);
}

}  // namespace kqdql
