// The grammar and its actions: what texts give, and every message.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "ParseResult.h"

namespace kqdql::test {
namespace {

using Query = KQDataQueryLanguage;

// The expected statement lists the quantifier, whether the columns are a star, then columns and
// tables as pairs of name and alias, with "" for no alias.
struct AcceptRow {
  const char* name;
  std::string text;
  ParsedStatement statement;
};

void PrintTo(const AcceptRow& row, std::ostream* os) { *os << row.name; }

class TextsThatParse : public ::testing::TestWithParam<AcceptRow> {};

TEST_P(TextsThatParse, GiveTheirStatement) {
  Query out;
  kq_utf8string error;
  // An assertion, as comparing the statement of a failed parse would only add noise; the parser's
  // own messages are printed instead.
  ASSERT_TRUE(Query::parse(kq_utf8string(GetParam().text), out, &error)) << GetParam().text << "\n"
                                                                         << error;
  EXPECT_EQ(describe(out), GetParam().statement);
  EXPECT_TRUE(error.empty());
}

// Shows what is dropped on the way to the statement: qualifiers, parentheses, quotes, comments and
// closing semicolons. "shop.items s" gives table items with alias s, and "((d))" gives column d. A
// bare table such as "stock;" gives the same statement as "SELECT * FROM stock": star set and no
// columns. Keywords match whole words in any case, so selecta and from1 stay names.
const AcceptRow kAcceptRows[] = {
    {"distinct_qualified_aliased",
     "SELECT DISTINCT s.id AS ident, 'unit price' FROM shop.items s, stock",
     {Query::SelectDistinct,
      false,
      {{"id", "ident"}, {"unit price", ""}},
      {{"items", "s"}, {"stock", ""}}}},
    {"bare_table_with_semicolon", "stock;", {Query::SelectAll, true, {}, {{"stock", ""}}}},
    {"parenthesised_query",
     "( SELECT ALL * FROM (items) AS i )",
     {Query::SelectAll, true, {}, {{"items", "i"}}}},
    {"parenthesised_columns",
     "SELECT a, (b) c, ((d)) FROM __Stored_Procedure_Table_0__ x",
     {Query::SelectAll,
      false,
      {{"a", ""}, {"b", "c"}, {"d", ""}},
      {{"__Stored_Procedure_Table_0__", "x"}}}},
    {"distinct_star", "SELECT DISTINCT * FROM t", {Query::SelectDistinct, true, {}, {{"t", ""}}}},
    {"two_semicolons", "SELECT a FROM t ;;", {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
    {"parenthesised_bare_table", "(t)", {Query::SelectAll, true, {}, {{"t", ""}}}},
    {"qualified_bare_table", "owner.t", {Query::SelectAll, true, {}, {{"t", ""}}}},
    {"doubly_parenthesised_bare_table", "((owner.t));", {Query::SelectAll, true, {}, {{"t", ""}}}},
    {"quoted_names_of_each_kind",
     "SELECT `a b`, \"c\" AS 'd', 'e' `f` FROM \"t 1\" `x`, 'u'",
     {Query::SelectAll, false, {{"a b", ""}, {"c", "d"}, {"e", "f"}}, {{"t 1", "x"}, {"u", ""}}}},
    {"quoted_qualified_names",
     "SELECT 'x'.\"y\" FROM `o`.'t' AS a",
     {Query::SelectAll, false, {{"y", ""}}, {{"t", "a"}}}},
    {"keywords_in_lower_case",
     "select all a as b from t as c",
     {Query::SelectAll, false, {{"a", "b"}}, {{"t", "c"}}}},
    {"parenthesised_item_and_reference",
     "SELECT ((a) b), (c.d) AS e FROM ((t) u), (v)",
     {Query::SelectAll, false, {{"a", "b"}, {"d", "e"}}, {{"t", "u"}, {"v", ""}}}},
    {"nested_parentheses_and_semicolons",
     "((SELECT a FROM t));;;",
     {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
    {"star_with_tables",
     "SELECT * FROM t, u v",
     {Query::SelectAll, true, {}, {{"t", ""}, {"u", "v"}}}},
    {"blanks_comments_and_lines",
     "SELECT /* the\ncolumns */ a\r\n\tFROM\n t",
     {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
    {"keyword_prefixed_names",
     "SELECT selecta, from1 FROM wheret",
     {Query::SelectAll, false, {{"selecta", ""}, {"from1", ""}}, {{"wheret", ""}}}},
};
// The row's name becomes part of the test's name, so it must be unique within its table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Grammar, TextsThatParse, ::testing::ValuesIn(kAcceptRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailRow {
  const char* name;
  std::string text;
  std::vector<std::string> messages;  // each on line 1
};

void PrintTo(const FailRow& row, std::ostream* os) { *os << row.name; }

class TextsThatFail : public ::testing::TestWithParam<FailRow> {};

TEST_P(TextsThatFail, ReportTheirMessagesAndLeaveTheStatementCleared) {
  Query out;
  // The column and the error text set here must both be gone afterwards: a failure clears the
  // statement it was given and replaces the error text.
  out.columns().emplace_back(kq_utf8string("before"));
  kq_utf8string error("left over");
  EXPECT_FALSE(Query::parse(kq_utf8string(GetParam().text), out, &error));
  std::string expected;
  for (const std::string& message : GetParam().messages) {
    expected += "parse error (line 1): " + message + "\n";
  }
  EXPECT_EQ(error.str(), expected) << GetParam().text;
  EXPECT_EQ(describe(out), describe(Query()));
}

// The general message, reported first for a syntax error; one of the next five follows it and
// names the part of the query that was being read.
const char kParseError[] = "parse error";
const char kNotSupported[] = "Data query syntax not supported";
const char kSelectClause[] = "Invalid syntax in SELECT clause";
const char kColumn[] = "Invalid syntax in column expression";
const char kTable[] = "Invalid syntax in table expression";
const char kCondition[] = "Invalid syntax in search condition";
// A refused clause gives its message alone, without kParseError in front, since the grammar does
// accept the clause.
const char kWhere[] = "The WHERE clause is not supported in stored procedure queries";
const char kGroupBy[] = "The GROUP BY clause is not supported in stored procedure queries";
const char kHaving[] = "The HAVING clause is not supported in stored procedure queries";
const char kOrderBy[] = "The ORDER BY clause is not supported in stored procedure queries";

// The second message depends on how far the parser had come. "SELECT FROM t" fails before any
// column and gives kSelectClause, while in "SELECT a, FROM t" a column is due after the comma and
// gives kColumn. "SELECT a FROM t AS" still lacks its alias and gives kTable, but in "SELECT a
// FROM t x y" the query is complete at x, so y gives kNotSupported. A grammar change can move a
// text from one message to another even if it still fails.
const FailRow kSyntaxErrorRows[] = {
    {"empty_text", "", {kParseError, kNotSupported}},
    {"other_statement", "DELETE FROM t", {kParseError, kNotSupported}},
    {"bare_table_with_alias", "t x", {kParseError, kNotSupported}},
    {"two_queries", "SELECT a FROM t; SELECT b FROM u", {kParseError, kNotSupported}},
    {"unclosed_parenthesis", "(SELECT a FROM t", {kParseError, kNotSupported}},
    {"no_select_list", "SELECT FROM t", {kParseError, kSelectClause}},
    {"two_aliases", "SELECT a b c FROM t", {kParseError, kSelectClause}},
    {"function_call", "SELECT count(a) FROM t", {kParseError, kSelectClause}},
    {"three_part_column", "SELECT a.b.c FROM t", {kParseError, kSelectClause}},
    {"two_quantifiers", "SELECT DISTINCT ALL a FROM t", {kParseError, kSelectClause}},
    {"no_from_clause", "SELECT a", {kParseError, kSelectClause}},
    {"empty_order_by", "SELECT a FROM t ORDER BY", {kParseError, kSelectClause}},
    {"order_by_trailing_comma", "SELECT a FROM t ORDER BY a,", {kParseError, kSelectClause}},
    {"leading_comma", "SELECT , a FROM t", {kParseError, kColumn}},
    {"trailing_comma", "SELECT a, FROM t", {kParseError, kColumn}},
    {"star_and_column", "SELECT * , a FROM t", {kParseError, kColumn}},
    {"unclosed_column_parenthesis", "SELECT (a FROM t", {kParseError, kColumn}},
    {"empty_from_list", "SELECT a FROM", {kParseError, kTable}},
    {"number_as_table", "SELECT a FROM t, 5", {kParseError, kTable}},
    {"as_without_alias", "SELECT a FROM t AS", {kParseError, kTable}},
    {"comparison_without_operand", "SELECT a FROM t WHERE a =", {kParseError, kCondition}},
    {"sign_before_column", "SELECT a FROM t WHERE -a = 1", {kParseError, kCondition}},
    {"is_null_on_constant", "SELECT a FROM t WHERE 1 IS NULL", {kParseError, kCondition}},
    {"in_list_of_decimals", "SELECT a FROM t WHERE a IN (1, 2)", {kParseError, kCondition}},
    // The query is complete before the offending token.
    {"three_part_table", "SELECT a FROM s.t.u", {kParseError, kNotSupported}},
    {"two_table_aliases", "SELECT a FROM t x y", {kParseError, kNotSupported}},
    {"table_after_comma_then_number", "SELECT a FROM t, u 5", {kParseError, kNotSupported}},
    {"number_as_column", "SELECT 5 FROM t", {kParseError, kSelectClause}},
    {"keyword_as_name", "SELECT select FROM t", {kParseError, kSelectClause}},
};
INSTANTIATE_TEST_SUITE_P(SyntaxErrors, TextsThatFail, ::testing::ValuesIn(kSyntaxErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The first clause refused ends the parse, so WHERE followed by ORDER BY reports WHERE alone. It
// also hides later mistakes: in "WHERE a = b = c" the condition is complete at b, and the second
// "=" is never complained about, whereas "WHERE a =" is incomplete and gives kCondition. Empty
// WHERE, GROUP BY and HAVING clauses are refused like full ones, but an empty ORDER BY is a syntax
// error and stands in kSyntaxErrorRows. The blank before the comma in "IN (1 , 2)" matters: "IN
// (1, 2)" is a syntax error.
const FailRow kClauseRows[] = {
    {"where", "SELECT a FROM t WHERE a = 1", {kWhere}},
    {"empty_where", "SELECT a FROM t WHERE", {kWhere}},
    {"where_then_order_by", "SELECT a FROM t WHERE a = 1 ORDER BY a", {kWhere}},
    {"where_reduced_before_second_comparison", "SELECT a FROM t WHERE a = b = c", {kWhere}},
    {"where_reduced_before_escape", "SELECT a FROM t WHERE a LIKE 'x' ESCAPE", {kWhere}},
    {"quoted_text_is_a_column_reference", "SELECT a FROM t WHERE 'x' IS NULL", {kWhere}},
    {"in_list_with_blanks", "SELECT a FROM t WHERE a IN (1 , 2)", {kWhere}},
    {"every_predicate_form",
     "SELECT a FROM t WHERE NOT (a <> 1 OR b BETWEEN 1 AND 2) AND c NOT LIKE -'x' AND d IS NOT "
     "NULL OR e NOT IN (+1 , 'y') AND (f) >= (g.h)",
     {kWhere}},
    {"group_by", "SELECT a FROM t GROUP BY a, b", {kGroupBy}},
    {"empty_group_by", "SELECT a FROM t GROUP BY", {kGroupBy}},
    {"group_by_comma", "SELECT a FROM t GROUP BY ,", {kGroupBy}},
    {"group_by_then_having", "SELECT a FROM t GROUP BY a HAVING a > 1", {kGroupBy}},
    {"having", "SELECT a FROM t HAVING a > 1", {kHaving}},
    {"empty_having", "SELECT a FROM t HAVING", {kHaving}},
    {"order_by", "SELECT a FROM t ORDER BY a DESC, 2", {kOrderBy}},
    {"order_by_ascending", "SELECT * FROM t ORDER BY t.a ASC", {kOrderBy}},
};
INSTANTIATE_TEST_SUITE_P(RefusedClauses, TextsThatFail, ::testing::ValuesIn(kClauseRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds the complete error text, prefixes included, because here the line numbers are what is
// tested.
struct LinesRow {
  const char* name;
  std::string text;
  std::string errors;
};

void PrintTo(const LinesRow& row, std::ostream* os) { *os << row.name; }

class ErrorLines : public ::testing::TestWithParam<LinesRow> {};

TEST_P(ErrorLines, CarryTheLineOfTheLastToken) {
  Query out;
  kq_utf8string error;
  EXPECT_FALSE(Query::parse(kq_utf8string(GetParam().text), out, &error));
  // The number is the line the scanner has reached when the message is made, which can lie behind
  // the clause or name that caused it.
  EXPECT_EQ(error.str(), GetParam().errors);
}

const LinesRow kLinesRows[] = {
    {"where_on_line_three", "SELECT a\nFROM t\nWHERE a = 1",
     "parse error (line 3): The WHERE clause is not supported in stored procedure queries\n"},
    {"line_feed_at_the_end", "SELECT a\nFROM t\nWHERE a = 1\n",
     "parse error (line 4): The WHERE clause is not supported in stored procedure queries\n"},
    {"invalid_byte_inside_the_query", "SELECT a ? FROM t",
     "parse error (line 1): Invalid character in input '?'\n"
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in SELECT clause\n"},
    {"unterminated_text_inside_the_query", "SELECT a FROM\n't",
     "parse error (line 2): Missing the end of literal string ''\n"
     "parse error (line 2): parse error\n"
     "parse error (line 2): Invalid syntax in table expression\n"},
    {"error_after_lines", "SELECT a,\n\n, b FROM t",
     "parse error (line 3): parse error\n"
     "parse error (line 3): Invalid syntax in column expression\n"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ErrorLines, ::testing::ValuesIn(kLinesRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An open parenthesis stays on the parser's stack until its partner is read, so pairs sets how
// deep the stack must go.
std::string wrapped(const std::string& text, std::size_t pairs) {
  return std::string(pairs, '(') + text + std::string(pairs, ')');
}

// Fixes the limit from below, and the next test from above: 9992 pairs parse and 9993 do not. A
// grammar change that keeps more on the stack inside the parentheses lowers the limit and fails
// here.
TEST(ParserStacks, HoldNineThousandNineHundredNinetyTwoParentheses) {
  Query out;
  kq_utf8string error;
  ASSERT_TRUE(Query::parse(kq_utf8string(wrapped("SELECT a FROM t", 9992)), out, &error)) << error;
  EXPECT_EQ(describe(out), (ParsedStatement{Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}));
}

TEST(ParserStacks, OverflowOneParenthesisLater) {
  // One pair too many and a depth far past the limit must end alike, with a single message and a
  // cleared statement.
  for (const std::size_t pairs : {std::size_t{9993}, std::size_t{100000}}) {
    Query out;
    kq_utf8string error;
    EXPECT_FALSE(Query::parse(kq_utf8string(wrapped("SELECT a FROM t", pairs)), out, &error));
    // Overflow ends the parse at once: neither kParseError nor a message about the syntax comes
    // with it.
    EXPECT_EQ(error.str(), "parse error (line 1): parser stack overflow\n") << pairs;
    EXPECT_EQ(describe(out), describe(Query()));
  }
}

TEST(ParserStacks, OverflowInsideASearchCondition) {
  Query out;
  kq_utf8string error;
  // 20000 pairs overflow before the condition is complete, so the WHERE clause is not yet refused
  // and neither kWhere nor kCondition appears.
  const std::string text = "SELECT a FROM t WHERE " + wrapped("a = 1", 20000);
  EXPECT_FALSE(Query::parse(kq_utf8string(text), out, &error));
  EXPECT_EQ(error.str(), "parse error (line 1): parser stack overflow\n");
}

}  // namespace
}  // namespace kqdql::test
