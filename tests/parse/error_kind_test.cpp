// The kind of each error of a parse, recorded where it arose, and the
// keyword of a refused clause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/QueryParser.h"
#include "parse/QueryScanner.h"

namespace kqdql::test {
namespace {

// Each row is a query text and the kinds of error its parse must record. The test runs a
// QueryParser over a QueryScanner without looking at what the parse returns, then reads the lines
// from the scanner, where scanning and parsing errors stand in one list. For a refused clause, the
// line also gives the offset and length of its keyword in the text.
struct KindCase {
  const char* name;
  std::string text;
  std::vector<ErrorKind> kinds;  // of the lines in order
  // For a refused clause: where its keyword stands.
  std::size_t keywordOffset;
  std::size_t keywordLength;
};

class ErrorKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ErrorKinds, AreRecordedWithTheLine) {
  const KindCase& row = GetParam();
  QueryScanner scanner(row.text.data(), row.text.size());
  KQDataQueryLanguage statement;
  QueryParser parser(&scanner, &statement);
  parser.parse();
  const std::vector<ErrorLines::Line>& lines = scanner.errorLines().lines();
  std::vector<ErrorKind> kinds;
  for (const ErrorLines::Line& line : lines) {
    kinds.push_back(line.kind);
    // Rows without a refused clause give the keyword as 0, 0, and those zeros are never compared.
    if (line.kind != ErrorKind::RefusedClause) continue;
    EXPECT_EQ(line.keyword.offset, row.keywordOffset) << row.text;
    EXPECT_EQ(line.keyword.length, row.keywordLength) << row.text;
  }
  // Comparing whole lists also catches a missing, extra or misplaced line; the one open quote, for
  // instance, must yield three.
  EXPECT_EQ(kinds, row.kinds) << row.text;
}

// Offsets count from 0: in "SELECT a FROM t WHERE" the keyword starts at 16 and is 5 long. In the
// row with a comment in its text, the ORDER inside that comment, at 19, must be passed over for
// the real one at 28.
INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorKinds,
    ::testing::Values(
        KindCase{"invalid_byte", "SELECT a FROM t #", {ErrorKind::Scanner}, 0, 0},
        KindCase{"open_quote",
                 "SELECT 'a FROM t",
                 {ErrorKind::Scanner, ErrorKind::Syntax, ErrorKind::Rule},
                 0,
                 0},
        KindCase{"syntax", "SELECT a FROM t x y", {ErrorKind::Syntax, ErrorKind::Rule}, 0, 0},
        KindCase{"rule", "SELECT a FROM", {ErrorKind::Syntax, ErrorKind::Rule}, 0, 0},
        KindCase{"where", "SELECT a FROM t WHERE x = 1", {ErrorKind::RefusedClause}, 16, 5},
        // The lookahead that completes a clause may be its own keyword.
        KindCase{"where_before_where",
                 "SELECT a FROM t where x = 1 WHERE",
                 {ErrorKind::RefusedClause},
                 16,
                 5},
        KindCase{"group_before_order",
                 "SELECT a FROM t GROUP BY a ORDER BY a",
                 {ErrorKind::RefusedClause},
                 16,
                 5},
        KindCase{"having", "SELECT a FROM t HAVING a > 1", {ErrorKind::RefusedClause}, 16, 6},
        KindCase{"order_after_comment",
                 "SELECT a FROM t /* ORDER */ Order BY b",
                 {ErrorKind::RefusedClause},
                 28,
                 5}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(ErrorKinds, AStackOverflowIsItsOwnKind) {
  const std::string text = "SELECT a FROM " + std::string(20000, '(') + "t";
  QueryScanner scanner(text.data(), text.size());
  KQDataQueryLanguage statement;
  QueryParser parser(&scanner, &statement);
  parser.parse();
  // front() needs a line to be there, so an empty list ends the test here.
  ASSERT_FALSE(scanner.errorLines().lines().empty());
  EXPECT_EQ(scanner.errorLines().lines().front().kind, ErrorKind::StackOverflow);
}

}  // namespace
}  // namespace kqdql::test
