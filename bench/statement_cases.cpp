// The statement reader, parseStatement: on the query workloads beside
// parse (texts with only a select list and FROM, where it may cost at
// most 1.2 times as much), on the worked full statement, and in growth
// families of its own: a WHERE condition of 1k, 10k and 100k predicates,
// the long select list of the columns family, and terms of minus signs
// apart.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "cases.h"
#include "growth_workloads.h"
#include "worked_example.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

using Query = KQDataQueryLanguage;

// Every workload here is a statement the reader accepts.
PreparedCase statementCase(const std::string& query) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto out = std::make_shared<Query>();
  if (!Query::parseStatement(*text, *out, nullptr)) {
    throw std::runtime_error("a workload does not read as a statement");
  }
  return {[text, out] { return Query::parseStatement(*text, *out, nullptr); }, query.size()};
}

// SELECT a FROM t WHERE followed by count predicates joined by AND, in
// turn a comparison of a qualified name, a negated LIKE, an IN list and a
// null test with its operand.
std::string conditionQuery(std::size_t count) {
  std::string text = "SELECT a FROM t WHERE ";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string column = "c" + std::to_string(i);
    if (i > 0) text += " AND ";
    switch (i % 4) {
      case 0:
        text += "t." + column + " = " + std::to_string(i);
        break;
      case 1:
        text += "NOT " + column + " LIKE 'x%'";
        break;
      case 2:
        text += column + " IN (1, 2)";
        break;
      default:
        text += column + " IS NOT NULL x";
        break;
    }
  }
  return text;
}

std::string sizeName(std::size_t size) { return std::to_string(size / 1000) + "k"; }

}  // namespace

void addStatementCases(std::vector<Case>& cases) {
  for (const QueryWorkload& workload : queryWorkloads()) {
    const auto text = workload.text;
    cases.push_back(
        {workload.name, "kqdql_parseStatement", [text] { return statementCase(text()); }});
  }
  cases.push_back({"Q5", "kqdql_parseStatement", [] { return statementCase(procedureQuery()); }});
  // parse refuses the worked statement at its WHERE clause: for comparison.
  cases.push_back({"FULL", "kqdql_parse", [] { return parseCase(test::kExampleText); }});
  cases.push_back(
      {"FULL", "kqdql_parseStatement", [] { return statementCase(test::kExampleText); }});

  for (std::size_t size = 1000; size <= 100000; size *= 10) {
    cases.push_back({"G_condition_" + sizeName(size), "kqdql_parseStatement",
                     [size] { return statementCase(conditionQuery(size)); }});
    cases.push_back({"G_columns_" + sizeName(size), "kqdql_parseStatement",
                     [size] { return statementCase(columnsQuery(size)); }});
    cases.push_back({"G_minus_signs_" + sizeName(size), "kqdql_parseStatement",
                     [size] { return statementCase(minusSignsQuery(size)); }});
  }
}

}  // namespace kqdql::bench
