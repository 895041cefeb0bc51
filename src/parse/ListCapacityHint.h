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

#include "parse/QueryTokenSource.h"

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

// The items of a list still to come behind one of its items, read before
// the scanner went on to the token after it. rest is the NUL-terminated
// text from just behind the byte that follows the item's last token (which
// the scanner holds aside, so its value is not known here). That byte is
// taken for a comma when an item starts behind it and its blanks; else the
// list goes on only at a comma ahead. A keyword that ends the list stops
// the count there too.
std::size_t listCapacityHintBehindItem(const char* rest) noexcept;

// The items of a list still to come when one of its items is added and
// the token source's latest token has latestCode: behind a COMMA, counted
// from textAfterComma; behind a name, which a default reduction leaves as
// the item's own last one, from the source's textBehindToken; behind any
// other token the list ends.
std::size_t listItemsAhead(int latestCode, const char* textAfterComma,
                           const QueryTokenSource& source) noexcept;

}  // namespace kqdql

#endif
