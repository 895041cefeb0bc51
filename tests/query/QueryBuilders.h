// Builders shared by the query model tests.
#ifndef KQDQL_TESTS_QUERY_QUERYBUILDERS_H
#define KQDQL_TESTS_QUERY_QUERYBUILDERS_H

#include <cstddef>
#include <vector>

#include "worked_example.h"

namespace kqdql::test {

using Condition = Query::Condition;
using Expression = Query::ConditionExpression;

// One level of a condition chain: its connective and its predicates.
struct Level {
  Query::ConditionOperator connective;
  std::vector<Expression> expressions;
};

// Fills target with the first level and hangs the others below it, each
// nested in the one before.
inline void buildChain(Condition& target, const std::vector<Level>& levels) {
  target.clear();
  Condition* node = nullptr;
  for (const Level& level : levels) {
    if (node == nullptr) {
      node = &target;
    } else {
      node->subCondition = new Condition;
      node = node->subCondition;
    }
    node->conditionOperator = level.connective;
    node->expressions = level.expressions;
  }
}

inline Condition chain(const std::vector<Level>& levels) {
  Condition condition;
  buildChain(condition, levels);
  return condition;
}

// Number of conditions below condition.
inline std::size_t depthBelow(const Condition& condition) {
  std::size_t depth = 0;
  for (const Condition* c = condition.subCondition; c != nullptr; c = c->subCondition) ++depth;
  return depth;
}

}  // namespace kqdql::test

#endif
