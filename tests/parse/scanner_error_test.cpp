// A byte the scanner cannot use, or a quoted text or comment left open,
// fails the parse even when the tokens before it form a complete query:
// the rest of the text was never read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "ParseResult.h"

namespace kqdql::test {
namespace {

using namespace std::string_literals;
using Query = KQDataQueryLanguage;

struct ScannerErrorRow {
  const char* name;
  std::string text;
  std::string errors;
};

void PrintTo(const ScannerErrorRow& row, std::ostream* os) { *os << row.name; }

class ScannerError : public ::testing::TestWithParam<ScannerErrorRow> {};

TEST_P(ScannerError, FailsTheParseWithTheScannersLines) {
  Query out("SELECT old FROM before");
  kq_utf8string error("left over");
  EXPECT_FALSE(Query::parse(kq_utf8string(GetParam().text), out, &error));
  EXPECT_EQ(error.str(), GetParam().errors);
  EXPECT_EQ(describe(out), describe(Query()));
}

TEST_P(ScannerError, FailsTheStoredProcedureQueryTheSameWay) {
  // The same text with the table t as a procedure document.
  std::string text = GetParam().text;
  const std::size_t table = text.find(" t");
  ASSERT_NE(table, std::string::npos);
  text.replace(table + 1, 1, "<Procedure name=\"P\"/>");
  std::vector<Query::Column> columns{Query::Column("stale")};
  KQStoredProcedure procedure(kq_utf8string("Stale"));
  kq_utf8string error("left over");
  EXPECT_FALSE(Query::getStoredProcedureDQLSpec(kq_utf8string(text), columns, procedure, &error));
  EXPECT_EQ(error.str(), GetParam().errors);
  EXPECT_TRUE(columns.empty());
  EXPECT_TRUE(procedure.name().empty());
}

const ScannerErrorRow kScannerErrorRows[] = {
    // Complete queries before the error: they used to parse.
    {"byte_not_utf8_then_a_second_table", "SELECT a FROM t \x80, u",
     "parse error (line 1): Invalid character in input '\x80'\n"},
    {"exclamation_then_more_text", "SELECT a FROM t ! DROP TABLE x",
     "parse error (line 1): Invalid character in input '!'\n"},
    {"question_mark_at_the_end", "SELECT a FROM t ?",
     "parse error (line 1): Invalid character in input '?'\n"},
    {"unterminated_quoted_text", "SELECT a FROM t 'open",
     "parse error (line 1): Missing the end of literal string ''\n"},
    {"unterminated_backquoted_text", "SELECT a FROM t `x",
     "parse error (line 1): Missing the end of literal string ''\n"},
    {"unterminated_comment", "SELECT a FROM t /* x",
     "parse error (line 1): Missing the end of comment string ''\n"},
    {"error_on_a_later_line", "SELECT a\nFROM t;\n\n?",
     "parse error (line 4): Invalid character in input '?'\n"},
    {"bracket", "SELECT a FROM t [x]", "parse error (line 1): Invalid character in input '['\n"},
    // Incomplete queries before the error: the parser's lines follow, as
    // before.
    {"byte_inside_the_select_list", "SELECT a ? FROM t",
     "parse error (line 1): Invalid character in input '?'\n"
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in SELECT clause\n"},
    {"open_text_inside_the_from_list", "SELECT a FROM t, 'u",
     "parse error (line 1): Missing the end of literal string ''\n"
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ScannerError, ::testing::ValuesIn(kScannerErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes that start no token outside quotes and comments are content inside
// them and inside a document: no scanner error, the parse succeeds.
struct NoErrorRow {
  const char* name;
  std::string text;
  ParsedStatement statement;
};

void PrintTo(const NoErrorRow& row, std::ostream* os) { *os << row.name; }

class NoScannerError : public ::testing::TestWithParam<NoErrorRow> {};

TEST_P(NoScannerError, ParsesAsBefore) {
  Query out;
  kq_utf8string error("left over");
  ASSERT_TRUE(Query::parse(kq_utf8string(GetParam().text), out, &error)) << error;
  EXPECT_EQ(describe(out), GetParam().statement);
  EXPECT_EQ(error.str(), "");
}

const NoErrorRow kNoErrorRows[] = {
    {"bytes_inside_quotes",
     "SELECT '?!\x80' FROM `[t]`",
     {Query::SelectAll, false, {{"?!\x80", ""}}, {{"[t]", ""}}}},
    {"bytes_inside_a_comment",
     "SELECT a FROM t /* ? ! \x80 */",
     {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
    {"bytes_inside_a_document",
     "SELECT a FROM <Procedure name=\"?!\"/>",
     {Query::SelectAll, false, {{"a", ""}}, {{"<Procedure name=\"?!\"/>", ""}}}},
    // The scanner reads up to the first NUL only.
    {"bytes_behind_a_nul",
     "SELECT a FROM t\0 ?"s,
     {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
};
INSTANTIATE_TEST_SUITE_P(Texts, NoScannerError, ::testing::ValuesIn(kNoErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kqdql::test
