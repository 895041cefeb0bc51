// Whether a string is one of the texts a statement or condition holds:
// what its clear() releases and its writers read.
#ifndef KQDQL_QUERY_STATEMENTTEXTS_H
#define KQDQL_QUERY_STATEMENTTEXTS_H

#include "KQDataQueryLanguage.h"

namespace kqdql {

// An operand of a predicate anywhere along the chain that starts at
// condition.
bool holdsText(const KQDataQueryLanguage::Condition& condition, const void* text) noexcept;
// A text of any list item or condition of statement, or its cached text.
bool holdsText(const KQDataQueryLanguage& statement, const void* text) noexcept;

}  // namespace kqdql

#endif
