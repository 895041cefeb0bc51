// Builders shared by the query model tests.
#ifndef KQDQL_TESTS_QUERY_QUERYBUILDERS_H
#define KQDQL_TESTS_QUERY_QUERYBUILDERS_H

#include <cstddef>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql::test {

using Query = KQDataQueryLanguage;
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

// The full statement of the documented 14-line example.
inline Query exampleStatement() {
  Query q;
  q.distinctType(Query::SelectDistinct);
  q.columns() = {Query::Column("C.NAME"), Query::Column("SUM(O.AMOUNT)", "TOTAL")};
  q.tables() = {Query::Table("CUSTOMER", "C"), Query::Table("ORDERS", "O")};
  buildChain(q.condition(), {{Query::CondAnd,
                              {Expression("C.ID", Query::OpEqual, "O.CUSTOMER_ID"),
                               Expression("C.NAME", Query::OpLike, "'A%'", true)}},
                             {Query::CondOr,
                              {Expression("O.AMOUNT", Query::OpGreater, "100"),
                               Expression("O.STATUS", Query::OpIn, "('OPEN','HELD')")}}});
  q.groupBy() = {Query::GroupBy("C.NAME"), Query::GroupBy("C.CITY")};
  buildChain(q.havingCondition(),
             {{Query::CondAnd, {Expression("SUM(O.AMOUNT)", Query::OpGreaterOrEqual, "500")}}});
  q.orderBy() = {Query::OrderBy("TOTAL", Query::SortDescending), Query::OrderBy("C.NAME"),
                 Query::OrderBy("C.CITY", Query::SortAscending)};
  return q;
}

inline const char* const kExampleText =
    "SELECT DISTINCT \r\n"
    "  C.NAME, \r\n"
    "  ( SUM(O.AMOUNT) ) AS TOTAL\r\n"
    "FROM \r\n"
    "  ( CUSTOMER ) AS C, \r\n"
    "  ( ORDERS ) AS O\r\n"
    "WHERE \r\n"
    "  ( ( C.ID = O.CUSTOMER_ID AND NOT( C.NAME LIKE 'A%' ) )AND( ( O.AMOUNT > 100 OR O.STATUS "
    "IN ('OPEN','HELD') ) ) )\r\n"
    "GROUP BY \r\n"
    "  C.NAME,   C.CITY\r\n"
    "HAVING \r\n"
    "  ( ( SUM(O.AMOUNT) >= 500 ) )\r\n"
    "ORDER BY \r\n"
    "  TOTAL DESC,   C.NAME,   C.CITY ASC\r\n";

}  // namespace kqdql::test

#endif
