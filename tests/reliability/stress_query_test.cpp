// Stress cases for the query side: DQL texts of ten megabytes, tokens of
// ten megabytes, and nesting far beyond the parser's stack limit.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "samples.h"

namespace kqdql::test {
namespace {

constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;

// Reserves the full length first, so ten megabytes are appended without regrowing the string.
std::string repeat(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// Limits what a failed assertion prints to the first 300 bytes of the error.
std::string clippedError(const kq_utf8string& error) { return error.str().substr(0, 300); }

// The state a failed parse must leave behind: SELECT ALL with no columns and no tables.
bool isCleared(const Query& q) {
  return q.distinctType() == Query::SelectAll && !q.allColumns() && q.columns().empty() &&
         q.tables().empty();
}

TEST(QueryStress, TenMegabyteSelectListParsesAndRendersBack) {
  std::string text = "SELECT ";
  // The expected rendering grows beside the input. After two names it holds "SELECT \r\n
  // column_0, \r\n  column_1", so the separator carries the line break and the indent.
  std::string rendered = "SELECT \r\n";
  std::size_t count = 0;
  while (text.size() < kTenMegabytes) {
    const std::string name = "column_" + std::to_string(count);
    text += (count ? ", " : "") + name;
    rendered += (count ? ", \r\n  " : "  ") + name;
    ++count;
  }
  text += " FROM t";
  rendered += "\r\nFROM \r\n  t\r\n";

  Query q;
  kq_utf8string error;
  ASSERT_TRUE(Query::parse(kq_utf8string(text), q, &error)) << clippedError(error);
  ASSERT_EQ(q.columns().size(), count);
  // Mismatches are counted and checked once, as an expectation for each name could print hundreds
  // of thousands of failures.
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (q.columns()[i].name.str() != "column_" + std::to_string(i)) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  kq_utf8string out;
  ASSERT_TRUE(Query::toString(q, out));
  // The sizes are compared first because they give a short, readable failure; the texts themselves
  // are too long to print.
  EXPECT_EQ(out.size(), rendered.size());
  EXPECT_TRUE(out.str() == rendered);
}

// One token of ten megabytes: the scanner's buffer has to grow for it.
struct LongToken {
  // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* kind;
  const char* open;
  const char* close;
};

class TenMegabyteToken : public ::testing::TestWithParam<LongToken> {};

TEST_P(TenMegabyteToken, IsOneColumnName) {
  // The expected name has no quotes around it: the opening and closing marks belong to the token,
  // not to the name.
  const std::string name(kTenMegabytes, 'n');
  const std::string text =
      std::string("SELECT ") + GetParam().open + name + GetParam().close + " FROM t";
  Query q;
  kq_utf8string error;
  ASSERT_TRUE(Query::parse(kq_utf8string(text), q, &error)) << clippedError(error);
  ASSERT_EQ(q.columns().size(), 1u);
  EXPECT_TRUE(q.columns()[0].name.str() == name);
  ASSERT_EQ(q.tables().size(), 1u);
  EXPECT_EQ(q.tables()[0].name.str(), "t");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TenMegabyteToken,
                         ::testing::Values(LongToken{"Identifier", "", ""},
                                           LongToken{"DoubleQuoted", "\"", "\""},
                                           LongToken{"SingleQuoted", "'", "'"},
                                           LongToken{"BackQuoted", "`", "`"}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(QueryStress, TenMegabyteCommentCountsItsLines) {
  // The repeated line is 15 bytes long, so 655360 copies make a comment of a little under ten
  // megabytes. The lone * in each line must not end the comment.
  const std::size_t lines = kTenMegabytes / 16;
  const std::string text = "SELECT a FROM t /*" + repeat("comment * line\n", lines) + "*/ WHERE";
  Query q;
  kq_utf8string error;
  EXPECT_FALSE(Query::parse(kq_utf8string(text), q, &error));
  EXPECT_EQ(error.str(), "parse error (line " + std::to_string(lines + 1) +
                             "): The WHERE clause is not supported in stored procedure queries\n");
  EXPECT_TRUE(isCleared(q));
}

TEST(QueryStress, TenMegabytesOfBlanksBeforeAnInvalidByteAfterACompleteQuery) {
  const std::string text = "SELECT a FROM t" + repeat(" \t\r\n", kTenMegabytes / 4) + "?";
  Query q;
  kq_utf8string error;
  // The byte is found, on the last line, and fails the parse.
  EXPECT_FALSE(Query::parse(kq_utf8string(text), q, &error));
  EXPECT_EQ(error.str(), "parse error (line " + std::to_string(1 + kTenMegabytes / 4) +
                             "): Invalid character in input '?'\n");
  EXPECT_TRUE(q.columns().empty());
}

// Nesting: the query, a column, a table or a condition inside pairs of
// parentheses. Each open parenthesis holds one stack entry, and the stack
// ends at 10000 entries.
struct Nesting {
  const char* where;
  const char* before;
  const char* inner;
  const char* after;
  // Number of parentheses opened before inner and closed again after it.
  std::size_t depth;
  bool parses;
};

class DeepNesting : public ::testing::TestWithParam<Nesting> {};

TEST_P(DeepNesting, ParsesOrOverflowsTheStack) {
  const Nesting& n = GetParam();
  const std::string text = std::string(n.before) + std::string(n.depth, '(') + n.inner +
                           std::string(n.depth, ')') + n.after;
  Query q;
  // Set beforehand so that isCleared() proves something: a failed parse has to reset the flag, not
  // merely leave a fresh object alone.
  q.allColumns(true);
  kq_utf8string error;
  const bool parsed = Query::parse(kq_utf8string(text), q, &error);
  EXPECT_EQ(parsed, n.parses) << clippedError(error);
  if (n.parses) {
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(q.tables().size(), 1u);
    EXPECT_EQ(q.tables()[0].name.str(), "t");
  } else {
    EXPECT_EQ(error.str(), "parse error (line 1): parser stack overflow\n");
    EXPECT_TRUE(isCleared(q));
  }
}

// The first two rows pin the limit exactly: 9992 parentheses leave 8 of the 10000 entries for the
// rest of the parse, and one more overflows. A grammar change that holds more or fewer entries
// around the query moves this boundary, and both rows must then move with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeepNesting,
    ::testing::Values(Nesting{"QueryAtTheLimit", "", "SELECT a FROM t", "", 9992, true},
                      Nesting{"QueryBeyondTheLimit", "", "SELECT a FROM t", "", 9993, false},
                      Nesting{"Query", "", "SELECT a FROM t", "", 100000, false},
                      Nesting{"Column", "SELECT ", "a", " FROM t", 100000, false},
                      Nesting{"Table", "SELECT a FROM ", "t", "", 100000, false},
                      Nesting{"Condition", "SELECT a FROM t WHERE ", "a = 1", "", 100000, false}),
    [](const auto& info) { return std::string(info.param.where); });

// Nothing closes the parentheses here, yet the overflow must be what is reported, since the stack
// is full long before the text ends.
TEST(QueryStress, HundredThousandOpeningParenthesesOverflow) {
  const std::string text(100000, '(');
  Query q;
  kq_utf8string error;
  EXPECT_FALSE(Query::parse(kq_utf8string(text), q, &error));
  EXPECT_EQ(error.str(), "parse error (line 1): parser stack overflow\n");
  EXPECT_TRUE(isCleared(q));
}

}  // namespace
}  // namespace kqdql::test
