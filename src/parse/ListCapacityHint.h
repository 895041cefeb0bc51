// listCapacityHint: how many items a select or FROM list may still hold.
//
// The parser sizes a list once, at its first item, from this hint, so that
// a statement of many columns is neither moved from storage to ever larger
// storage while it is read nor held twice while it moves (Q4 with 100,000
// columns stays below the statement plus twice its text). It is a hint, not
// a bound: when it falls short the list grows step by step as usual.
#ifndef KQDQL_PARSE_LISTCAPACITYHINT_H
#define KQDQL_PARSE_LISTCAPACITYHINT_H

#include <cstddef>

namespace kqdql {

// The items of a list behind one of its commas. rest is the NUL-terminated
// text from just behind the first byte that follows the comma and its
// blanks (the scanner holds that byte aside). Counts the item of that byte
// and one more for every comma followed by the start of a name, up to a
// keyword that ends the list (FROM, WHERE, GROUP, HAVING, ORDER) behind a
// blank. Commas inside quoted texts and comments, and those of numbers, do
// not count. Each counted item takes at least two bytes of rest, so the
// room reserved never exceeds what a valid list of that many bytes needs.
std::size_t listCapacityHint(const char* rest) noexcept;

}  // namespace kqdql

#endif
