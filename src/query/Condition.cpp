// Condition: ownership of the nested chain, copying, clearing and validity.
//
// A host may build a chain of any depth, so every walk along subCondition is
// a loop; nothing here recurses, and deleting a node never reaches past it.
#include <utility>

#include "KQDataQueryLanguage.h"

using Condition = KQDataQueryLanguage::Condition;

namespace {

// Deletes a detached chain node by node. Each node's link is cut before the
// node goes, so its destructor has nothing left to walk.
void deleteChain(Condition* node) noexcept {
  while (node != nullptr) {
    Condition* next = node->subCondition;
    node->subCondition = nullptr;
    delete node;
    node = next;
  }
}

// A deep copy of the chain that starts at source (null for none). If an
// allocation fails, the part copied so far is freed by the anchor.
Condition* copyChain(const Condition* source) {
  Condition anchor;
  Condition* tail = &anchor;
  for (; source != nullptr; source = source->subCondition) {
    tail->subCondition = new Condition;
    tail = tail->subCondition;
    tail->conditionOperator = source->conditionOperator;
    tail->expressions = source->expressions;
  }
  return std::exchange(anchor.subCondition, nullptr);
}

// True when node is part of the chain below condition.
bool isBelow(const Condition* node, const Condition& condition) noexcept {
  for (const Condition* c = condition.subCondition; c != nullptr; c = c->subCondition) {
    if (c == node) return true;
  }
  return false;
}

}  // namespace

Condition::Condition(const Condition& other)
    : conditionOperator(other.conditionOperator), expressions(other.expressions) {
  subCondition = copyChain(other.subCondition);
}

Condition::Condition(Condition&& other) noexcept
    : conditionOperator(other.conditionOperator),
      subCondition(std::exchange(other.subCondition, nullptr)),
      expressions(std::move(other.expressions)) {
  other.conditionOperator = CondAnd;
  other.expressions.clear();
}

Condition& Condition::operator=(const Condition& other) {
  // Copy first: other may be this condition or lie inside its chain.
  Condition copy(other);
  *this = std::move(copy);
  return *this;
}

Condition& Condition::operator=(Condition&& other) noexcept {
  if (this == &other) return *this;
  conditionOperator = other.conditionOperator;
  expressions = std::move(other.expressions);
  other.expressions.clear();
  other.conditionOperator = CondAnd;
  // When this condition lies in other's chain, taking that chain would make
  // it own itself: such a move takes the predicates only.
  if (isBelow(this, other)) return *this;
  // other may lie in this condition's own chain; it gives up its link
  // before the old chain is deleted, so what it held survives.
  Condition* old = std::exchange(subCondition, std::exchange(other.subCondition, nullptr));
  deleteChain(old);
  return *this;
}

Condition::~Condition() { deleteChain(std::exchange(subCondition, nullptr)); }

void Condition::clear() {
  conditionOperator = CondAnd;
  // A statement clears its two conditions for every parse, mostly empty.
  if (expressions.capacity() != 0) std::vector<ConditionExpression>().swap(expressions);
  if (subCondition != nullptr) deleteChain(std::exchange(subCondition, nullptr));
}

bool Condition::empty() const { return expressions.empty(); }

bool Condition::isValid() const {
  // The text of a chain ends at its first condition without predicates,
  // so nothing below that one may have predicates: they would be dropped
  // from the text without a word.
  const Condition* node = this;
  for (; node != nullptr && !node->expressions.empty(); node = node->subCondition) {
    for (const ConditionExpression& expression : node->expressions) {
      if (!expression.isValid()) return false;
    }
  }
  for (; node != nullptr; node = node->subCondition) {
    if (!node->expressions.empty()) return false;
  }
  return true;
}
