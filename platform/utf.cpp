/*
 * Converts between UTF-8 and UTF-16 in one forward pass, appending to the caller's string and
 * replacing malformed input with U+FFFD instead of failing. UTF-8 lead bytes are classified by
 * leadOf, whose second-byte bounds also drive the decoder. No state survives a call, so a
 * character split across two calls is replaced in both.
 */
#include "utf.h"

#include "Utf8Sequence.h"

namespace kqdql::utf {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void appendCodePointAsUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

void appendUtf8AsUtf16(std::u16string& out, const char* bytes, std::size_t count) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  // Enough for the whole result: no byte yields more than one unit, and four-byte sequences yield
  // two.
  out.reserve(out.size() + count);
  while (i < count) {
    const unsigned char b0 = p[i];
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // For E2 82 AC the length is 3, so the lead keeps its low four bits, 2; the next bytes make it
    // 0x82, then 0x20AC.
    const Lead lead = leadOf(b0);
    if (lead.length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Consume the longest valid prefix; a broken sequence is one U+FFFD.
    char32_t cp = b0 & (0xFF >> (lead.length + 1));
    std::size_t used = 1;
    bool complete = true;
    for (int k = 1; k < lead.length; ++k) {
      if (i + used >= count) {
        complete = false;
        break;
      }
      const unsigned char b = p[i + used];
      // Only the second byte has special bounds; checking them here keeps overlong forms and
      // surrogates out of cp.
      const bool ok = k == 1 ? (b >= lead.low && b <= lead.high) : isContinuation(b);
      if (!ok) {
        // The offending byte is not consumed, as it may start a character: E2 82 41 gives U+FFFD,
        // then A.
        complete = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
      ++used;
    }
    i += used;
    if (!complete) {
      out.push_back(kReplacement);
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600, whose upper and lower ten bits give the pair D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
}

void appendUtf16AsUtf8(std::string& out, const char16_t* units, std::size_t count) {
  // Only a starting size: a single unit can need three bytes, so out may still grow.
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
               units[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      appendCodePointAsUtf8(out, cp);
      // Skips the low surrogate already used, which would otherwise be read again as a lone one.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendCodePointAsUtf8(out, kReplacement);
    } else {
      appendCodePointAsUtf8(out, u);
    }
  }
}

}  // namespace kqdql::utf
