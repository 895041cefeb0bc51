#include "query/StatementTexts.h"

#include "Aliasing.h"

namespace kqdql {

bool holdsText(const KQDataQueryLanguage::Condition& condition, const void* text) noexcept {
  // The nodes hold no text of their own, only their predicate lists.
  for (const auto* node = &condition; node != nullptr; node = node->subCondition) {
    if (isInList(text, node->expressions)) return true;
  }
  return false;
}

bool holdsText(const KQDataQueryLanguage& statement, const void* text) noexcept {
  // The cached text is the statement's only text member.
  return isMemberOf(text, statement) || isInList(text, statement.columns()) ||
         isInList(text, statement.tables()) || isInList(text, statement.groupBy()) ||
         isInList(text, statement.orderBy()) || holdsText(statement.condition(), text) ||
         holdsText(statement.havingCondition(), text);
}

}  // namespace kqdql
