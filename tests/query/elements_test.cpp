// Column, Table, ConditionExpression, GroupBy, OrderBy: defaults, clear,
// validity and text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "KQDataQueryLanguage.h"

namespace {

using Query = KQDataQueryLanguage;

// Every element toString empties out first; this shows it did.
const char* const kStale = "stale text";

// Columns and tables share one rule.
struct NamedItemRow {
  // The name is required and the alias optional. Without an alias the name is written alone; with
  // one the text is "( name ) AS alias".
  const char* name;
  const char* alias;
  bool valid;
  const char* text;  // "" when invalid
};

// For "T" with alias "X" the name goes into the brackets, giving "( T ) AS X". An alias without a
// name is invalid and writes nothing.
const NamedItemRow kNamedItemRows[] = {
    {"C.NAME", "", true, "C.NAME"},
    {"SUM(O.AMOUNT)", "TOTAL", true, "( SUM(O.AMOUNT) ) AS TOTAL"},
    {"T", "X", true, "( T ) AS X"},
    {"", "X", false, ""},
    {"", "", false, ""},
    // Stored texts are written byte for byte, never quoted.
    {"a b 'c'\r\n", "\"x y\"", true, "( a b 'c'\r\n ) AS \"x y\""},
};

template <typename Item>
class NamedItem : public testing::Test {};
using NamedItemTypes = testing::Types<Query::Column, Query::Table>;
// Gives the typed suites readable names instead of type indexes. Anything that is not a Column is
// called "Table", so a third type in the list needs a branch here.
struct NamedItemName {
  template <typename Item>
  static std::string GetName(int) {
    return std::is_same<Item, Query::Column>::value ? "Column" : "Table";
  }
};
TYPED_TEST_SUITE(NamedItem, NamedItemTypes, NamedItemName);

TYPED_TEST(NamedItem, ValidityAndTextFollowTheRows) {
  for (const NamedItemRow& row : kNamedItemRows) {
    // All rows run inside one test, so the trace is what tells which row a failure belongs to.
    SCOPED_TRACE(testing::Message() << "name=" << row.name << " alias=" << row.alias);
    const TypeParam item(row.name, row.alias);
    EXPECT_EQ(item.isValid(), row.valid);
    // Filled beforehand, so an invalid row passes only if toString empties the output before it
    // returns false.
    kq_utf8string out(kStale);
    EXPECT_EQ(item.toString(out), row.valid);
    EXPECT_EQ(out.str(), row.text);
  }
}

TYPED_TEST(NamedItem, DefaultAndClearedAreEmptyAndInvalid) {
  TypeParam item("N", "A");
  item.clear();
  // The list holds copies of the cleared and the default item, so both must match after copying as
  // well.
  for (const TypeParam& each : {item, TypeParam()}) {
    EXPECT_TRUE(each.name.empty());
    EXPECT_TRUE(each.alias.empty());
    EXPECT_FALSE(each.isValid());
  }
}

struct ExpressionRow {
  bool negated;
  const char* left;
  // A plain integer, so that rows can carry values outside the enumeration; the test casts it
  // back.
  int32_t op;
  const char* right;
  bool valid;
  const char* text;
};

// The text is left operand, blank, operator, blank, right operand, and negation wraps all of it:
// "C.NAME LIKE 'A%'" becomes "NOT( C.NAME LIKE 'A%' )". An unknown operator is no reason for
// invalidity, only an empty operand is.
const ExpressionRow kExpressionRows[] = {
    {true, "C.NAME", Query::OpLike, "'A%'", true, "NOT( C.NAME LIKE 'A%' )"},
    // The right operand follows every operator, IS NULL included.
    {false, "C.FAX", Query::OpIsNull, "X", true, "C.FAX IS NULL X"},
    {false, "A", Query::OpEqual, "B", true, "A = B"},
    {false, "A", Query::OpNotEqual, "B", true, "A <> B"},
    {false, "A", Query::OpGreater, "B", true, "A > B"},
    {false, "A", Query::OpGreaterOrEqual, "B", true, "A >= B"},
    {false, "A", Query::OpLess, "B", true, "A < B"},
    {false, "A", Query::OpLessOrEqual, "B", true, "A <= B"},
    {false, "A", Query::OpLike, "B", true, "A LIKE B"},
    {false, "A", Query::OpIsNotNull, "B", true, "A IS NOT NULL B"},
    {false, "A", Query::OpIn, "(1,2)", true, "A IN (1,2)"},
    // Values outside the enumeration write "=".
    {false, "A", 10, "B", true, "A = B"},
    {false, "A", 42, "B", true, "A = B"},
    {false, "A", -1, "B", true, "A = B"},
    {true, "A", INT32_MIN, "B", true, "NOT( A = B )"},
    // Both operands are required for every operator.
    {false, "C.FAX", Query::OpIsNull, "", false, ""},
    {true, "C.FAX", Query::OpIsNotNull, "", false, ""},
    {false, "", Query::OpEqual, "1", false, ""},
    {false, "", Query::OpEqual, "", false, ""},
    {false, "x = 'it''s'", Query::OpEqual, "\"q\"\n", true, "x = 'it''s' = \"q\"\n"},
};

TEST(ConditionExpression, ValidityAndTextFollowTheRows) {
  for (const ExpressionRow& row : kExpressionRows) {
    SCOPED_TRACE(testing::Message() << row.left << " op " << row.op << " " << row.right);
    // The constructor takes the negation last, while the rows list it first.
    const Query::ConditionExpression expression(row.left, static_cast<Query::Operator>(row.op),
                                                row.right, row.negated);
    EXPECT_EQ(expression.isValid(), row.valid);
    kq_utf8string out(kStale);
    EXPECT_EQ(expression.toString(out), row.valid);
    EXPECT_EQ(out.str(), row.text);
  }
}

TEST(ConditionExpression, DefaultAndClearedAreNotNegatedEqualAndInvalid) {
  // Every field starts with a value other than its default, so a field that clear forgets is
  // noticed.
  Query::ConditionExpression expression("L", Query::OpIn, "R", true);
  expression.clear();
  for (const Query::ConditionExpression& each : {expression, Query::ConditionExpression()}) {
    EXPECT_FALSE(each.negated);
    EXPECT_EQ(each.op, Query::OpEqual);
    EXPECT_TRUE(each.leftOperand.empty());
    EXPECT_TRUE(each.rightOperand.empty());
    EXPECT_FALSE(each.isValid());
  }
}

TEST(GroupBy, ColumnIsRequiredAndWrittenAlone) {
  kq_utf8string out(kStale);
  EXPECT_TRUE(Query::GroupBy("C.NAME").toString(out));
  EXPECT_EQ(out.str(), "C.NAME");

  Query::GroupBy item("C.NAME");
  item.clear();
  EXPECT_TRUE(item.column.empty());
  EXPECT_FALSE(item.isValid());
  // out still holds "C.NAME" from the first write, so the check after this one shows that a failed
  // write empties it.
  EXPECT_FALSE(item.toString(out));
  EXPECT_TRUE(out.empty());
}

struct OrderByRow {
  const char* column;
  // An integer for the same reason as the operator: the rows also try values that are no
  // SortOrder.
  int32_t sortOrder;
  bool valid;
  const char* text;
};

// Only the column decides validity. SortNone ends the text after the column, while 7 and -2 still
// get the blank and then no keyword, which gives "T " with a trailing blank.
const OrderByRow kOrderByRows[] = {
    {"TOTAL", Query::SortDescending, true, "TOTAL DESC"},
    {"TOTAL", Query::SortNone, true, "TOTAL"},
    {"C.CITY", Query::SortAscending, true, "C.CITY ASC"},
    // Any value but SortNone writes the blank; an unknown one no direction.
    {"T", 7, true, "T "},
    {"T", -2, true, "T "},
    {"", Query::SortAscending, false, ""},
    {"", Query::SortNone, false, ""},
};

TEST(OrderBy, ValidityAndTextFollowTheRows) {
  for (const OrderByRow& row : kOrderByRows) {
    SCOPED_TRACE(testing::Message() << row.column << " order " << row.sortOrder);
    // The cast lets unknown values reach toString unchanged, as a host passing a raw integer
    // would.
    const Query::OrderBy item(row.column, static_cast<Query::SortOrder>(row.sortOrder));
    EXPECT_EQ(item.isValid(), row.valid);
    kq_utf8string out(kStale);
    EXPECT_EQ(item.toString(out), row.valid);
    EXPECT_EQ(out.str(), row.text);
  }
}

TEST(OrderBy, DefaultAndClearedHaveNoDirection) {
  Query::OrderBy item("C", Query::SortAscending);
  item.clear();
  for (const Query::OrderBy& each : {item, Query::OrderBy()}) {
    EXPECT_EQ(each.sortOrder, Query::SortNone);
    // Fixes the number itself: code that zero-fills a sort order does not get "no direction".
    EXPECT_EQ(static_cast<int32_t>(each.sortOrder), -1);
    EXPECT_TRUE(each.column.empty());
  }
}

}  // namespace
