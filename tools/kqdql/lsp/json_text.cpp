/*
 * Reads and writes the protocol's JSON so that bad text costs a few characters and not the whole
 * message. parseJson() tries the body as it stands and makes a repaired copy only when that fails.
 * The repair walks the body once, treating backslash escapes and raw UTF-8 sequences separately.
 */
#include "lsp/json_text.h"

#include "lsp/positions.h"

namespace kqdql::lsp {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(std::string_view four) {
  unsigned value = 0;
  for (const char c : four) {
    // Digits sort before letters in ASCII, and | 0x20 lowers a letter's case: 00e9 gives 14 * 16 +
    // 9 = 233.
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

// The \uXXXX escape at text[at], or -1.
long escapeAt(std::string_view text, std::size_t at) {
  // The length test comes first because at may lie past the end, as when a high surrogate closes
  // the body.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!isHex(text[i])) return -1;
  }
  return static_cast<long>(hexValue(text.substr(at + 2, 4)));
}

// The body with every byte that is not UTF-8 and every escaped lone
// surrogate replaced by U+FFFD.
std::string repaired(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (std::size_t at = 0; at < body.size();) {
    if (body[at] == '\\' && at + 1 < body.size()) {
      const long unit = escapeAt(body, at);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        const long low = escapeAt(body, at + 6);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          out.append(body.substr(at, 12));
          at += 12;
        } else {
          // Only the high half is dropped; what follows is read afresh, as it may be an escape of
          // its own.
          out.append(kReplacement);
          at += 6;
        }
        continue;
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        out.append(kReplacement);
        at += 6;
        continue;
      }
      // Any other escape, its backslash and the byte after it kept.
      out.append(body.substr(at, 2));
      // Taking both bytes keeps an escaped backslash followed by the letters ud800 from being read
      // as a surrogate.
      at += 2;
      continue;
    }
    const Sequence sequence = sequenceAt(body, at);
    // Well-formed single bytes lie below 0x80, so a length of 1 here means a broken byte.
    if (sequence.bytes == 1 && static_cast<unsigned char>(body[at]) >= 0x80) {
      out.append(kReplacement);
    } else {
      out.append(body.substr(at, sequence.bytes));
    }
    at += sequence.bytes;
  }
  return out;
}

}  // namespace

nlohmann::json parseJson(std::string_view body) {
  // The false turns exceptions off, so bad input comes back as a discarded value.
  nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  if (!value.is_discarded()) return value;
  return nlohmann::json::parse(repaired(body), nullptr, false);
}

std::string dumpJson(const nlohmann::json& value) {
  // The replace handler puts U+FFFD where dump() would otherwise throw on bytes that are not
  // UTF-8.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kqdql::lsp
