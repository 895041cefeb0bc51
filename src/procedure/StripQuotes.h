// stripQuotes: drops one apostrophe at each end of a parameter's value or
// prompt text.
#ifndef KQDQL_PROCEDURE_STRIPQUOTES_H
#define KQDQL_PROCEDURE_STRIPQUOTES_H

#include "kq_utf8string.h"

namespace kqdql {

// The text is judged as UTF-16 units: the unit at each end is dropped when
// it is an apostrophe, each end on its own ("'a" gives "a", "'" gives "").
// The result is stored back as UTF-8.
void stripQuotes(kq_utf8string& text);

}  // namespace kqdql

#endif
