// KQDataQueryLanguage: clearing and validity of the whole statement.
#include <vector>

#include "KQDataQueryLanguage.h"

namespace {

// True when every item of the list passes its own isValid().
template <typename Item>
bool allValid(const std::vector<Item>& items) {
  for (const Item& item : items) {
    if (!item.isValid()) return false;
  }
  return true;
}

// Empties a list and gives its storage back; most lists of a statement
// that is cleared for a parse hold none.
template <typename Item>
void release(std::vector<Item>& items) {
  if (items.capacity() != 0) std::vector<Item>().swap(items);
}

}  // namespace

void KQDataQueryLanguage::clear() {
  distinctType_ = SelectAll;
  allColumns_ = false;
  release(columns_);
  release(tables_);
  release(orderBy_);
  release(groupBy_);
  condition_.clear();
  havingCondition_.clear();
  cachedText_.clear();
}

bool KQDataQueryLanguage::isValid() const {
  // Exactly one of "*" and an explicit column list.
  if (allColumns_ && !columns_.empty()) return false;
  if (!allColumns_ && columns_.empty()) return false;
  // An empty FROM list is allowed; the distinct type is not looked at.
  return allValid(columns_) && allValid(tables_) && condition_.isValid() && allValid(groupBy_) &&
         havingCondition_.isValid() && allValid(orderBy_);
}
