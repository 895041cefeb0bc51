// An empty quoted text as a column or table name fails the parse with its
// list's message, reported when the item is added; as an alias it still
// means no alias.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "ParseResult.h"

namespace kqdql::test {
namespace {

using Query = KQDataQueryLanguage;

const std::string kColumn = "Invalid syntax in column expression\n";
const std::string kTable = "Invalid syntax in table expression\n";

std::string line(int number, const std::string& message) {
  return "parse error (line " + std::to_string(number) + "): " + message;
}

struct EmptyNameRow {
  const char* name;
  std::string text;
  std::string errors;
};

void PrintTo(const EmptyNameRow& row, std::ostream* os) { *os << row.name; }

class EmptyName : public ::testing::TestWithParam<EmptyNameRow> {};

TEST_P(EmptyName, FailsWithOneLineAndAClearedStatement) {
  Query out("SELECT old FROM before");
  kq_utf8string error("left over");
  EXPECT_FALSE(Query::parse(kq_utf8string(GetParam().text), out, &error));
  EXPECT_EQ(error.str(), GetParam().errors);
  EXPECT_EQ(describe(out), describe(Query()));
}

const EmptyNameRow kEmptyNameRows[] = {
    {"double_quoted_column", "SELECT \"\" FROM t", line(1, kColumn)},
    {"single_quoted_column", "SELECT '' FROM t", line(1, kColumn)},
    {"backquoted_column", "SELECT `` FROM t", line(1, kColumn)},
    {"second_column_with_alias", "SELECT a, '' AS x FROM t", line(1, kColumn)},
    {"empty_last_part_of_a_qualified_column", "SELECT t.'' FROM t", line(1, kColumn)},
    {"parenthesised_column", "SELECT (('')) FROM t", line(1, kColumn)},
    {"double_quoted_table", "SELECT a FROM \"\"", line(1, kTable)},
    {"backquoted_table", "SELECT a FROM ``", line(1, kTable)},
    {"second_table_with_alias", "SELECT a FROM t, '' u", line(1, kTable)},
    {"bare_text", "''", line(1, kTable)},
    {"bare_text_with_semicolon", "``;", line(1, kTable)},
    // The line is that of the token read last: the one behind the item.
    {"column_then_from_on_the_next_line", "SELECT ''\nFROM t", line(2, kColumn)},
    {"table_then_a_line_feed", "SELECT a FROM ''\n", line(2, kTable)},
    // The parse stops at the item: nothing behind it is reported.
    {"column_before_a_where_clause", "SELECT '' FROM t WHERE a = 1", line(1, kColumn)},
    {"column_before_a_syntax_error", "SELECT '' FROM t t t", line(1, kColumn)},
    // A scanner error behind the item was read first.
    {"table_before_a_bad_byte", "SELECT a FROM '' ?",
     line(1, "Invalid character in input '?'\n") + line(1, kTable)},
};
INSTANTIATE_TEST_SUITE_P(Texts, EmptyName, ::testing::ValuesIn(kEmptyNameRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyName, AnEmptyAliasIsNoAlias) {
  Query out;
  kq_utf8string error;
  ASSERT_TRUE(Query::parse(kq_utf8string("SELECT a AS '', b \"\" FROM t AS ``, u ''"), out, &error))
      << error;
  EXPECT_EQ(
      describe(out),
      (ParsedStatement{Query::SelectAll, false, {{"a", ""}, {"b", ""}}, {{"t", ""}, {"u", ""}}}));
}

TEST(EmptyName, TheStoredProcedureQueryRefusesANamelessColumn) {
  std::vector<Query::Column> columns{Query::Column("stale")};
  KQStoredProcedure procedure;
  kq_utf8string error;
  EXPECT_FALSE(Query::getStoredProcedureDQLSpec(
      kq_utf8string("SELECT a, '' FROM <Procedure name=\"P\"/>"), columns, procedure, &error));
  EXPECT_EQ(error.str(), line(1, kColumn));
  EXPECT_TRUE(columns.empty());
  EXPECT_FALSE(procedure.isValid());
}

}  // namespace
}  // namespace kqdql::test
