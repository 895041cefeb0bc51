// Append helpers shared by the element toString functions and the statement
// writer. Each one appends straight into the caller's buffer, so rendering a
// whole statement builds no temporary text per element or per piece.
//
// None of them checks validity: callers test isValid() first.
#ifndef KQDQL_QUERY_QUERYTEXT_H
#define KQDQL_QUERY_QUERYTEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql {

using Query = KQDataQueryLanguage;

// A fixed piece of DQL; the length is known at compile time.
template <std::size_t N>
inline void appendLiteral(std::string& out, const char (&piece)[N]) {
  out.append(piece, N - 1);
}

inline void appendText(std::string& out, const kq_utf8string& text) { out.append(text.str()); }

inline void appendText(std::string& out, std::string_view text) {
  out.append(text.data(), text.size());
}

// The keyword texts. Each view points at a NUL-terminated literal, so its
// data() serves as a C string too. Values outside an enumeration fall back
// as the language defines: "=" for an operator, "AND" for a connective,
// nothing for a direction.
inline std::string_view operatorText(Query::Operator value) {
  // Indexed by value: OpEqual, OpNotEqual, OpGreater, OpGreaterOrEqual, OpLess,
  // OpLessOrEqual, OpLike, OpIsNull, OpIsNotNull, OpIn.
  static constexpr std::string_view kTexts[] = {"=",  "<>",   ">",       ">=",          "<",
                                                "<=", "LIKE", "IS NULL", "IS NOT NULL", "IN"};
  if (value < Query::OpEqual || value > Query::OpIn) return kTexts[Query::OpEqual];
  return kTexts[value];
}

inline std::string_view connectiveText(Query::ConditionOperator value) {
  return value == Query::CondOr ? std::string_view("OR") : std::string_view("AND");
}

inline std::string_view sortOrderText(Query::SortOrder value) {
  switch (value) {
    case Query::SortAscending:
      return "ASC";
    case Query::SortDescending:
      return "DESC";
    default:
      return "";
  }
}

// "name", or "( name ) AS alias": the one rule for columns and tables.
inline void appendNamedItem(std::string& out, const kq_utf8string& name,
                            const kq_utf8string& alias) {
  if (alias.empty()) {
    appendText(out, name);
    return;
  }
  appendLiteral(out, "( ");
  appendText(out, name);
  appendLiteral(out, " ) AS ");
  appendText(out, alias);
}

// "left op right", inside "NOT( " ... " )" when negated.
inline void appendExpression(std::string& out, const Query::ConditionExpression& expression) {
  if (expression.negated) appendLiteral(out, "NOT( ");
  appendText(out, expression.leftOperand);
  out.push_back(' ');
  appendText(out, operatorText(expression.op));
  out.push_back(' ');
  appendText(out, expression.rightOperand);
  if (expression.negated) appendLiteral(out, " )");
}

// "column", then " " and the direction unless the item has none.
inline void appendOrderBy(std::string& out, const Query::OrderBy& item) {
  appendText(out, item.column);
  if (item.sortOrder != Query::SortNone) {
    out.push_back(' ');
    appendText(out, sortOrderText(item.sortOrder));
  }
}

// The text of a condition and its nested chain, written without recursion;
// nothing for a condition without predicates.
void appendCondition(std::string& out, const Query::Condition& condition);

// The whole statement, line by line; the caller has checked isValid().
void appendStatement(std::string& out, const Query& query);

}  // namespace kqdql

#endif
