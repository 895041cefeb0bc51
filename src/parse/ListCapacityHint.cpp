// listCapacityHint: one pass over the rest of the text that skips what the
// scanner reads as quoted texts and comments. Most bytes of a long list
// are names, which cost one table lookup each, and most items are a comma,
// a blank and a name, taken in one run: against a plain switch on each
// byte, that buys 4.2% of the instructions of parsing Q3, 5.1% of Q4 with
// 1,000 columns.
#include "parse/ListCapacityHint.h"

#include <array>
#include <cstring>

namespace kqdql {

namespace {

enum ByteClass : unsigned char {
  Plain,  // nothing to do
  End,    // the NUL that ends the text
  Comma,  // may separate two items
  Quote,  // opens a quoted text
  Slash,  // may open a comment
  Blank,  // may stand before the keyword that ends the list
};

constexpr std::array<ByteClass, 256> makeClasses() {
  std::array<ByteClass, 256> classes{};
  classes['\0'] = End;
  classes[','] = Comma;
  classes['"'] = Quote;
  classes['\''] = Quote;
  classes['`'] = Quote;
  classes['/'] = Slash;
  for (char blank : {' ', '\t', '\r', '\n', ')'})
    classes[static_cast<unsigned char>(blank)] = Blank;
  return classes;
}

constexpr std::array<ByteClass, 256> kClasses = makeClasses();

ByteClass classOf(const char* byte) noexcept { return kClasses[static_cast<unsigned char>(*byte)]; }

bool isDigit(char byte) noexcept { return byte >= '0' && byte <= '9'; }

// The bytes of a name: those it may start with, and the digits.
enum NameByte : unsigned char { NoName, NameStart, NameDigit };

constexpr std::array<NameByte, 256> makeNameBytes() {
  std::array<NameByte, 256> bytes{};
  for (int byte = 'a'; byte <= 'z'; ++byte) bytes[static_cast<std::size_t>(byte)] = NameStart;
  for (int byte = 'A'; byte <= 'Z'; ++byte) bytes[static_cast<std::size_t>(byte)] = NameStart;
  for (int byte = '0'; byte <= '9'; ++byte) bytes[static_cast<std::size_t>(byte)] = NameDigit;
  bytes['_'] = NameStart;
  bytes['$'] = NameStart;
  return bytes;
}

constexpr std::array<NameByte, 256> kNameBytes = makeNameBytes();

NameByte nameByte(char byte) noexcept { return kNameBytes[static_cast<unsigned char>(byte)]; }

bool isNameByte(char byte) noexcept { return nameByte(byte) != NoName; }

// Where a list item can begin: a name that is not a number, a quoted text,
// or a parenthesis.
constexpr std::array<bool, 256> makeItemStarts() {
  std::array<bool, 256> starts{};
  for (int byte = 'a'; byte <= 'z'; ++byte) starts[static_cast<std::size_t>(byte)] = true;
  for (int byte = 'A'; byte <= 'Z'; ++byte) starts[static_cast<std::size_t>(byte)] = true;
  for (char byte : {'_', '$', '"', '\'', '`', '('}) starts[static_cast<unsigned char>(byte)] = true;
  return starts;
}

constexpr std::array<bool, 256> kItemStarts = makeItemStarts();

bool startsItem(char byte) noexcept { return kItemStarts[static_cast<unsigned char>(byte)]; }

// Whether text begins with a keyword that ends the list.
bool endsList(const char* text) noexcept {
  const char* clause = nullptr;
  switch (*text | 0x20) {
    case 'f':
      clause = "from";
      break;
    case 'w':
      clause = "where";
      break;
    case 'g':
      clause = "group";
      break;
    case 'h':
      clause = "having";
      break;
    case 'o':
      clause = "order";
      break;
    default:
      return false;
  }
  std::size_t i = 1;
  while (clause[i] != '\0' && (text[i] | 0x20) == clause[i]) ++i;
  return clause[i] == '\0' && !isNameByte(text[i]);
}

}  // namespace

std::size_t listCapacityHint(const char* rest) noexcept {
  std::size_t items = 1;
  const char* next = rest;
  for (;;) {
    ByteClass byteClass = classOf(next);
    while (byteClass == Plain) byteClass = classOf(++next);
    const char byte = *next++;
    if (byteClass == Comma) {
      // The common ", name, name": each item behind one blank, each name
      // followed by the next comma, taken at once.
      bool behindComma = true;
      while (*next == ' ' && nameByte(next[1]) == NameStart) {
        ++items;
        next += 2;
        while (isNameByte(*next)) ++next;
        behindComma = *next == ',';
        if (!behindComma) break;
        ++next;
      }
      if (!behindComma) continue;
      // Else its item may be a quoted text, so its first byte is read as
      // any other.
      if (*next == ' ' && startsItem(next[1])) {
        ++items;
        ++next;
        continue;
      }
      while (*next == ' ' || *next == '\t') ++next;
      if (startsItem(*next)) ++items;
    } else if (byteClass == Blank) {
      if (endsList(next)) return items;
    } else if (byteClass == Quote) {
      // A back quote before a digit separates a number; any other quote
      // opens a text that runs to the same quote, backslashes escaping.
      if (byte == '`' && isDigit(*next)) continue;
      const char stops[] = {byte, '\\', '\0'};
      for (;;) {
        next += std::strcspn(next, stops);
        if (*next == '\0') return items;
        if (*next++ == byte) break;
        if (*next++ == '\0') return items;
      }
      if (endsList(next)) return items;
    } else if (byteClass == Slash) {
      if (*next != '*') continue;
      next = std::strstr(next + 1, "*/");
      if (next == nullptr) return items;
      next += 2;
      if (endsList(next)) return items;
    } else {
      return items;  // the end of the text
    }
  }
}

std::size_t listCapacityHintBehindItem(const char* rest) noexcept {
  const char* next = rest;
  while (*next == ' ' || *next == '\t') ++next;
  if (endsList(next)) return 0;
  if (startsItem(*next)) return listCapacityHint(next + 1);
  // As behind a comma, without the item its first byte would start.
  return listCapacityHint(next) - 1;
}

std::size_t listItemsAhead(int latestCode, const char* textAfterComma,
                           const QueryTokenSource& source) noexcept {
  if (latestCode == TokenComma) return listCapacityHint(textAfterComma);
  const bool name = latestCode == TokenIdentifier || latestCode == TokenBackquotedText ||
                    latestCode == TokenSingleQuotedText || latestCode == TokenDoubleQuotedText;
  if (!name) return 0;
  const char* rest = source.textBehindToken();
  return rest != nullptr ? listCapacityHintBehindItem(rest) : 0;
}

}  // namespace kqdql
