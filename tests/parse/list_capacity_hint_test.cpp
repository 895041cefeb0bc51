// listCapacityHint: the items a list may still hold behind one of its
// commas, counted from just behind the first byte after the comma (a row's
// text stands for what follows an item of one byte).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "KQDataQueryLanguage.h"
#include "parse/ListCapacityHint.h"

namespace kqdql::test {
namespace {

struct HintRow {
  const char* name;
  std::string rest;
  std::size_t items;
};

void PrintTo(const HintRow& row, std::ostream* os) { *os << row.name; }

class ListCapacityHint : public ::testing::TestWithParam<HintRow> {};

TEST_P(ListCapacityHint, CountsTheItemsAhead) {
  EXPECT_EQ(listCapacityHint(GetParam().rest.c_str()), GetParam().items) << GetParam().rest;
}

const HintRow kHintRows[] = {
    {"end_of_text", "", 1},
    {"list_ends_at_from", " FROM t, u", 1},
    {"keyword_at_the_start_is_the_item_behind_the_comma", "ROM, u", 2},
    {"keyword_after_a_line_feed", ", b\nFROM t, u", 2},
    {"keyword_after_a_parenthesis", ", (b)FROM t, u", 2},
    {"keyword_after_a_quoted_text", ", 'b'FROM t, u", 2},
    {"keyword_after_a_comment", ", b/**/FROM t, u", 2},
    {"columns_then_tables", ", b, c FROM t, u, v", 3},
    {"commas_without_blanks", ",b,c,d", 4},
    {"tabs_after_comma", ",\t\tb", 2},
    {"from_in_any_case", ", b fRoM c, d", 2},
    {"every_clause_ends_the_list", ", a WHERE b, c", 2},
    {"group_ends_the_list", ", a GROUP BY b, c", 2},
    {"having_ends_the_list", ", a HAVING b, c", 2},
    {"order_ends_the_list", ", a ORDER BY b, c", 2},
    {"keyword_inside_a_name_does_not", ", fromage, b", 3},
    {"keyword_as_a_prefix_does_not", ", b fromage, c", 3},
    {"quoted_items_count", ", 'a', \"b\", `c`", 4},
    {"parenthesised_item_counts", ", (a), b", 3},
    {"commas_in_quoted_texts", ", 'x, y, z', \"p,q\", `r,s`", 4},
    {"escaped_quote_keeps_the_text_open", ", 'a\\', b', c", 3},
    {"commas_in_comments", ", a /* , b, c */, d", 3},
    {"unterminated_comment", ", a /* , b, c", 2},
    {"unterminated_text", ", a ', b, c", 2},
    {"from_in_a_text_does_not_end_the_list", ", 'FROM', b", 3},
    {"numbers_are_no_items", ", 1, 2,3", 1},
    {"back_quote_before_a_digit_is_a_separator", ", a `5, b", 3},
    {"bare_commas_are_no_items", ",,,,,,", 1},
    {"comma_before_a_keyword", ", FROM", 2},
};
INSTANTIATE_TEST_SUITE_P(Rows, ListCapacityHint, ::testing::ValuesIn(kHintRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A text of nothing but commas, inside a quoted text or outside, reserves
// no more than a list without commas.
TEST(ListCapacityHintHostile, ACommaTextReservesNothing) {
  const std::string commas(1 << 20, ',');
  EXPECT_EQ(listCapacityHint(commas.c_str()), 1u);
  EXPECT_EQ(listCapacityHint(("'" + commas + "'").c_str()), 1u);
  EXPECT_EQ(listCapacityHint(("/*" + commas + "*/").c_str()), 1u);
}

// Each item counted takes a comma and a byte of its own.
TEST(ListCapacityHintHostile, NeverMoreThanOneItemPerTwoBytes) {
  std::string items;
  for (int i = 0; i < 1000; ++i) items += ",(";
  EXPECT_EQ(listCapacityHint(items.c_str()), 1001u);
  EXPECT_LE(listCapacityHint(items.c_str()), items.size() / 2 + 1);
}

// Behind an item's last name the scanner holds the next byte aside: a row's
// text starts behind it.
class ListCapacityHintBehindItem : public ::testing::TestWithParam<HintRow> {};

TEST_P(ListCapacityHintBehindItem, CountsTheItemsStillToCome) {
  EXPECT_EQ(listCapacityHintBehindItem(GetParam().rest.c_str()), GetParam().items)
      << GetParam().rest;
}

const HintRow kBehindItemRows[] = {
    {"end_of_text", "", 0},
    {"comma_held_then_a_name", " b, c FROM t, u", 2},
    {"comma_held_then_a_name_without_blank", "b", 1},
    {"blank_held_then_the_keyword", "FROM t, u", 0},
    {"blank_held_then_a_comma", ", b FROM t", 1},
    {"blank_held_then_blanks_and_a_comma", "  ,b,c", 2},
    {"keyword_in_any_case", "wHeRe a, b", 0},
    {"quoted_item_behind_the_comma", " 'x, y', b", 2},
    {"number_is_no_item", " 1, 2", 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, ListCapacityHintBehindItem, ::testing::ValuesIn(kBehindItemRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A list whose first items end in an alias is added to by default
// reductions, before the comma behind them is read: it is still sized
// once, at its first item, for all its items.
TEST(ListCapacityHintInParse, ListsEndingInAliasesAreSizedAtTheirFirstItem) {
  KQDataQueryLanguage statement;
  ASSERT_TRUE(
      KQDataQueryLanguage::parse("SELECT a AS x, b y, c FROM t x, u AS y, v", statement, nullptr));
  EXPECT_EQ(statement.columns().capacity(), 3u);
  EXPECT_EQ(statement.tables().capacity(), 3u);
  KQDataQueryLanguage statementOfParts;
  ASSERT_TRUE(KQDataQueryLanguage::parseStatement("SELECT a AS x, b y, c FROM t x, u AS y, v",
                                                  statementOfParts, nullptr));
  EXPECT_EQ(statementOfParts.columns().capacity(), 3u);
  EXPECT_EQ(statementOfParts.tables().capacity(), 3u);
}

}  // namespace
}  // namespace kqdql::test
