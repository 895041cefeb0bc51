// TextSpan: a stretch of the scanned text, as the statement grammar places
// its tokens and rules.
#ifndef KQDQL_PARSE_TEXTSPAN_H
#define KQDQL_PARSE_TEXTSPAN_H

#include <cstddef>

namespace kqdql {

// The bytes from begin up to end. Plain data: the generated parser keeps
// it in its location stack and in a union.
struct TextSpan {
  std::size_t begin;
  std::size_t end;
};

// An item of the select or FROM list: its name and its alias, which is
// empty (begin == end) when there is none.
struct ItemSpans {
  TextSpan name;
  TextSpan alias;
};

}  // namespace kqdql

#endif
