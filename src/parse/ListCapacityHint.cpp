// listCapacityHint: one pass over the rest of the text that skips what the
// scanner reads as quoted texts and comments. Most bytes of a long list
// are names, which cost one table lookup each.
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

bool isNameByte(char byte) noexcept {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || isDigit(byte) ||
         byte == '_' || byte == '$';
}

// Where a list item can begin: a name that is not a number, a quoted text,
// or a parenthesis.
bool startsItem(char byte) noexcept {
  return (isNameByte(byte) && !isDigit(byte)) || byte == '"' || byte == '\'' || byte == '`' ||
         byte == '(';
}

// Whether text begins with a keyword that ends the list.
bool endsList(const char* text) noexcept {
  static constexpr const char* kClauses[] = {"from", "where", "group", "having", "order"};
  for (const char* clause : kClauses) {
    std::size_t i = 0;
    while (clause[i] != '\0' && (text[i] | 0x20) == clause[i]) ++i;
    if (clause[i] == '\0' && !isNameByte(text[i])) return true;
  }
  return false;
}

}  // namespace

std::size_t listCapacityHint(const char* rest) noexcept {
  std::size_t items = 1;
  const char* next = rest;
  for (;;) {
    ByteClass byteClass = classOf(next);
    while (byteClass == Plain) byteClass = classOf(++next);
    const char byte = *next++;
    switch (byteClass) {
      case Plain:
      case End:
        return items;
      case Comma:
        while (*next == ' ' || *next == '\t') ++next;
        if (startsItem(*next)) ++items;
        break;
      case Quote: {
        // A back quote before a digit separates a number; any other quote
        // opens a text that runs to the same quote, backslashes escaping.
        if (byte == '`' && isDigit(*next)) break;
        const char stops[] = {byte, '\\', '\0'};
        for (;;) {
          next += std::strcspn(next, stops);
          if (*next == '\0') return items;
          if (*next++ == byte) break;
          if (*next++ == '\0') return items;
        }
        if (endsList(next)) return items;
        break;
      }
      case Slash:
        if (*next == '*') {
          next = std::strstr(next + 1, "*/");
          if (next == nullptr) return items;
          next += 2;
          if (endsList(next)) return items;
        }
        break;
      case Blank:
        if (endsList(next)) return items;
        break;
    }
  }
}

}  // namespace kqdql
