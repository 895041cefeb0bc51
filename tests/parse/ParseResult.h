// What a parse puts into a statement, as plain values that tests compare
// and print.
#ifndef KQDQL_TESTS_PARSE_PARSERESULT_H
#define KQDQL_TESTS_PARSE_PARSERESULT_H

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql::test {

using NamePairs = std::vector<std::pair<std::string, std::string>>;  // (name, alias)

struct ParsedStatement {
  KQDataQueryLanguage::DistinctType distinct = KQDataQueryLanguage::SelectAll;
  bool allColumns = false;
  NamePairs columns;
  NamePairs tables;

  friend bool operator==(const ParsedStatement& a, const ParsedStatement& b) {
    return a.distinct == b.distinct && a.allColumns == b.allColumns && a.columns == b.columns &&
           a.tables == b.tables;
  }
};

inline void PrintTo(const ParsedStatement& statement, std::ostream* os) {
  *os << "{distinct " << statement.distinct << ", all " << statement.allColumns << ", columns";
  for (const auto& [name, alias] : statement.columns) *os << " (" << name << ", " << alias << ")";
  *os << ", tables";
  for (const auto& [name, alias] : statement.tables) *os << " (" << name << ", " << alias << ")";
  *os << "}";
}

// The parts of a statement that parsing fills; a cleared statement also
// has no conditions, GROUP BY or ORDER BY items and no cached text, which
// describe() checks by giving an impossible distinct type otherwise.
inline ParsedStatement describe(const KQDataQueryLanguage& statement) {
  ParsedStatement out;
  out.distinct = statement.distinctType();
  out.allColumns = statement.allColumns();
  for (const auto& column : statement.columns())
    out.columns.emplace_back(column.name.str(), column.alias.str());
  for (const auto& table : statement.tables())
    out.tables.emplace_back(table.name.str(), table.alias.str());
  const bool restCleared = statement.condition().expressions.empty() &&
                           statement.condition().subCondition == nullptr &&
                           statement.havingCondition().expressions.empty() &&
                           statement.havingCondition().subCondition == nullptr &&
                           statement.groupBy().empty() && statement.orderBy().empty();
  if (!restCleared) out.distinct = static_cast<KQDataQueryLanguage::DistinctType>(-1);
  return out;
}

}  // namespace kqdql::test

#endif
