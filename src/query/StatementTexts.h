// Whether a string is one of the texts a statement or condition holds:
// what its writers read and its clear() releases. Called on every parse
// and every write, so kept inline: a few comparisons per list.
#ifndef KQDQL_QUERY_STATEMENTTEXTS_H
#define KQDQL_QUERY_STATEMENTTEXTS_H

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"

namespace kqdql {

// An operand of a predicate anywhere along the chain that starts at
// condition.
inline bool holdsText(const KQDataQueryLanguage::Condition& condition, const void* text) noexcept {
  // The nodes hold no text of their own, only their predicate lists.
  for (const auto* node = &condition; node != nullptr; node = node->subCondition) {
    if (isInList(text, node->expressions)) return true;
  }
  return false;
}

// A text of any list item or condition of statement: what its writer
// reads.
inline bool holdsItemText(const KQDataQueryLanguage& statement, const void* text) noexcept {
  return isInList(text, statement.columns()) || isInList(text, statement.tables()) ||
         isInList(text, statement.groupBy()) || isInList(text, statement.orderBy()) ||
         holdsText(statement.condition(), text) || holdsText(statement.havingCondition(), text);
}

// The same or its cached text, the statement's only text member: what its
// clear() empties.
inline bool holdsText(const KQDataQueryLanguage& statement, const void* text) noexcept {
  return isMemberOf(text, statement) || holdsItemText(statement, text);
}

}  // namespace kqdql

#endif
