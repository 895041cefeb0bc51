// KQDataQueryLanguage: validity, clear, copying and the statement's text.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "QueryBuilders.h"

namespace {

using namespace kqdql::test;

const Expression kValid("A", Query::OpEqual, "1");
// Fails validation because the right operand is empty, even though IS NULL would need none in SQL.
const Expression kNoRight("C.FAX", Query::OpIsNull, "");

// A statement built by setup, and what it must give.
struct StatementRow {
  // Becomes the test name once all but letters and digits are dropped, so it must stay unique
  // among the rows of its table.
  const char* what;
  // A plain function pointer, so the lambdas in the tables cannot capture anything; they work on
  // the statement they are given.
  void (*setup)(Query&);
  bool valid;
  const char* text;  // "" when invalid
};

// Drops everything that a test name may not hold: "one column, no table" becomes
// "onecolumnnotable".
std::string testName(const char* what) {
  std::string name;
  for (; *what != '\0'; ++what) {
    if (std::isalnum(static_cast<unsigned char>(*what))) name += *what;
  }
  return name;
}

// A statement needs either the all-columns flag or at least one column, but not both; tables are
// optional. Beyond that, each item in each clause must be valid by its own rule. A single bad item
// makes the whole statement invalid, and no partial text is written.
const StatementRow kValidityRows[] = {
    {"default statement", [](Query&) {}, false, ""},
    {"all columns alone, no table", [](Query& q) { q.allColumns(true); }, true,
     "SELECT \r\n  * \r\n"},
    {"all columns together with a column",
     [](Query& q) {
       q.allColumns(true);
       q.columns().emplace_back("A");
     },
     false, ""},
    {"one column, no table", [](Query& q) { q.columns().emplace_back("A"); }, true,
     "SELECT \r\n  A\r\n"},
    {"aliased column without a name",
     [](Query& q) {
       q.columns().emplace_back("A");
       // The bad item comes second, so the check has to go through the whole list and not stop at
       // a good first one.
       q.columns().emplace_back("", "X");
     },
     false, ""},
    {"table without a name",
     [](Query& q) {
       q.allColumns(true);
       q.tables().emplace_back("T");
       q.tables().emplace_back("", "X");
     },
     false, ""},
    {"invalid WHERE predicate",
     [](Query& q) {
       q.allColumns(true);
       q.condition().expressions = {kValid, kNoRight};
     },
     false, ""},
    {"WHERE without predicates over a nested one",
     [](Query& q) {
       q.allColumns(true);
       // The nested predicate could not be written under an outer level without any, so the
       // statement is refused instead of losing its filter.
       buildChain(q.condition(), {{Query::CondAnd, {}}, {Query::CondAnd, {kValid}}});
     },
     false, ""},
    {"empty GROUP BY item",
     [](Query& q) {
       q.allColumns(true);
       q.groupBy().emplace_back("");
     },
     false, ""},
    {"invalid HAVING predicate",
     [](Query& q) {
       q.allColumns(true);
       // The outer HAVING level is valid; the bad predicate sits one level down, so the check must
       // follow the chain.
       buildChain(q.havingCondition(), {{Query::CondAnd, {kValid}}, {Query::CondOr, {kNoRight}}});
     },
     false, ""},
    {"empty ORDER BY item",
     [](Query& q) {
       q.allColumns(true);
       q.orderBy().emplace_back("", Query::SortAscending);
     },
     false, ""},
    {"distinct type is not looked at",
     [](Query& q) {
       q.allColumns(true);
       // A value outside the enumeration neither invalidates the statement nor writes a keyword.
       q.distinctType(static_cast<Query::DistinctType>(7));
     },
     true, "SELECT \r\n  * \r\n"},
};

// A clause is its keyword, a blank and CRLF, then its content indented by two blanks and closed
// with CRLF. A clause without content is left out together with its keyword. The blank before CRLF
// is part of the expected text, so an editor or formatter must not strip it.
const StatementRow kTextRows[] = {
    {"all columns from one table",
     [](Query& q) {
       q.allColumns(true);
       q.tables().emplace_back("CUSTOMER");
     },
     true, "SELECT \r\n  * \r\nFROM \r\n  CUSTOMER\r\n"},
    {"full example", [](Query& q) { q = exampleStatement(); }, true, kExampleText},
    {"distinct writes its keyword",
     [](Query& q) {
       q.distinctType(Query::SelectDistinct);
       q.columns().emplace_back("A");
       q.columns().emplace_back("B");
       // Columns are separated by a comma, a blank, CRLF and the indent, so each stands on its own
       // line; only the aliased one gets brackets.
       q.columns().emplace_back("C", "X");
     },
     true, "SELECT DISTINCT \r\n  A, \r\n  B, \r\n  ( C ) AS X\r\n"},
    {"only the value 1 writes DISTINCT",
     [](Query& q) {
       q.distinctType(static_cast<Query::DistinctType>(2));
       q.allColumns(true);
     },
     true, "SELECT \r\n  * \r\n"},
    {"conditions without predicates write no clause",
     [](Query& q) {
       q.allColumns(true);
       q.tables().emplace_back("T", "X");
       q.condition().conditionOperator = Query::CondOr;
       // Two levels and a connective, but no predicate anywhere: valid, and neither WHERE nor
       // HAVING appears.
       buildChain(q.havingCondition(), {{Query::CondOr, {}}, {Query::CondOr, {}}});
     },
     true, "SELECT \r\n  * \r\nFROM \r\n  ( T ) AS X\r\n"},
    {"HAVING without WHERE",
     [](Query& q) {
       q.columns().emplace_back("A");
       q.groupBy().emplace_back("A");
       // The clause adds one pair of brackets around the condition's own: "( COUNT(*) > 1 )"
       // becomes "( ( COUNT(*) > 1 ) )".
       q.havingCondition().expressions = {Expression("COUNT(*)", Query::OpGreater, "1")};
     },
     true, "SELECT \r\n  A\r\nGROUP BY \r\n  A\r\nHAVING \r\n  ( ( COUNT(*) > 1 ) )\r\n"},
    {"WHERE and HAVING each write their own condition",
     [](Query& q) {
       q.allColumns(true);
       // Different operands in the two clauses show which condition each one was written from.
       q.condition().expressions = {Expression("W", Query::OpEqual, "1")};
       q.havingCondition().expressions = {Expression("H", Query::OpEqual, "2")};
     },
     true, "SELECT \r\n  * \r\nWHERE \r\n  ( ( W = 1 ) )\r\nHAVING \r\n  ( ( H = 2 ) )\r\n"},
    {"nested WHERE without predicates is left out",
     [](Query& q) {
       q.allColumns(true);
       buildChain(q.condition(), {{Query::CondOr, {kValid}}, {Query::CondAnd, {}}});
     },
     true, "SELECT \r\n  * \r\nWHERE \r\n  ( ( A = 1 ) )\r\n"},
    {"WHERE filter below two empty levels makes the statement invalid",
     [](Query& q) {
       q.allColumns(true);
       q.tables().emplace_back("T");
       // The text of a chain ends at its first empty nested level, so OWNER = 'me' would vanish
       // and the query would return every owner's rows. Two empty levels check that the search
       // goes deeper than the direct child.
       buildChain(q.condition(), {{Query::CondAnd, {}},
                                  {Query::CondAnd, {}},
                                  {Query::CondAnd, {Expression("OWNER", Query::OpEqual, "'me'")}}});
     },
     false, ""},
    {"HAVING filter below two empty levels makes the statement invalid",
     [](Query& q) {
       q.columns().emplace_back("A");
       q.tables().emplace_back("T");
       q.groupBy().emplace_back("A");
       // The outermost level has a predicate here, so the clause would look complete although the
       // last level was lost.
       buildChain(q.havingCondition(), {{Query::CondAnd, {kValid}},
                                        {Query::CondAnd, {}},
                                        {Query::CondAnd, {}},
                                        {Query::CondAnd, {kValid}}});
     },
     false, ""},
    {"ORDER BY without and with a direction",
     [](Query& q) {
       q.allColumns(true);
       q.orderBy().emplace_back("A");
       // Sort items stay on one line, separated by a comma and three blanks, unlike the columns.
       q.orderBy().emplace_back("B", Query::SortAscending);
     },
     true, "SELECT \r\n  * \r\nORDER BY \r\n  A,   B ASC\r\n"},
    {"texts are written unchanged",
     [](Query& q) {
       q.columns().emplace_back("\"my col\"", "'a b'");
       // The line break inside the table name appears in the text as it is, so U starts a line
       // without the indent.
       q.tables().emplace_back("T\r\nU");
       q.condition().expressions = {Expression("x", Query::OpIn, "('a,b', \"c\")")};
     },
     true,
     "SELECT \r\n  ( \"my col\" ) AS 'a b'\r\nFROM \r\n  T\r\nU\r\nWHERE \r\n"
     "  ( ( x IN ('a,b', \"c\") ) )\r\n"},
};

class StatementCase : public testing::TestWithParam<StatementRow> {};

// Checks that isValid and the three ways of rendering agree on each row: the static writer with
// and without an error string, and the member that returns the cached text.
TEST_P(StatementCase, ValidityAndText) {
  const StatementRow& row = GetParam();
  Query query;
  row.setup(query);
  EXPECT_EQ(query.isValid(), row.valid);

  kq_utf8string out("stale text");
  kq_utf8string error("untouched");
  EXPECT_EQ(Query::toString(query, out, &error), row.valid);
  EXPECT_EQ(out.str(), row.text);
  // Holds for the invalid rows as well: rendering reports failure by its result alone and writes
  // no error text.
  EXPECT_EQ(error.str(), "untouched");

  kq_utf8string withoutError("stale text");
  EXPECT_EQ(Query::toString(query, withoutError), row.valid);
  EXPECT_EQ(withoutError.str(), row.text);

  // The member has no result flag; an invalid statement shows as an empty string.
  EXPECT_EQ(query.toString().str(), row.text);
}

// Both tables run the same test body. The prefixes Validity and Text keep the two sets of names
// apart.
INSTANTIATE_TEST_SUITE_P(Validity, StatementCase, testing::ValuesIn(kValidityRows),
                         [](const testing::TestParamInfo<StatementRow>& info) {
                           return testName(info.param.what);
                         });
INSTANTIATE_TEST_SUITE_P(Text, StatementCase, testing::ValuesIn(kTextRows),
                         [](const testing::TestParamInfo<StatementRow>& info) {
                           return testName(info.param.what);
                         });

TEST(Statement, ClearingTheAllColumnsFlagMakesItValid) {
  Query query;
  query.allColumns(true);
  query.columns().emplace_back("A");
  EXPECT_FALSE(query.isValid());
  // Only the flag changes; the column added before it is still in the list and now makes the
  // statement valid.
  query.allColumns(false);
  EXPECT_TRUE(query.isValid());
}

void expectDefault(const Query& query) {
  EXPECT_EQ(query.distinctType(), Query::SelectAll);
  EXPECT_FALSE(query.allColumns());
  EXPECT_TRUE(query.columns().empty());
  EXPECT_TRUE(query.tables().empty());
  EXPECT_TRUE(query.groupBy().empty());
  EXPECT_TRUE(query.orderBy().empty());
  // WHERE and HAVING conditions must both be back at AND, with nothing nested and no predicates.
  for (const Condition* condition : {&query.condition(), &query.havingCondition()}) {
    EXPECT_EQ(condition->conditionOperator, Query::CondAnd);
    EXPECT_EQ(condition->subCondition, nullptr);
    EXPECT_TRUE(condition->expressions.empty());
  }
  // Without the flag and without columns there is nothing to select.
  EXPECT_FALSE(query.isValid());
}

TEST(Statement, DefaultAndClearedStatementsMatch) {
  expectDefault(Query());

  Query query = exampleStatement();
  // Set to something other than the default, so that expectDefault can see clear put it back.
  query.condition().conditionOperator = Query::CondOr;
  // A reference into the statement, not a copy, so the check after clear sees the cache itself.
  const kq_utf8string& cached = query.toString();
  // If the cache were empty already, finding it empty after clear would prove nothing.
  ASSERT_FALSE(cached.empty());
  query.clear();
  expectDefault(query);
  EXPECT_TRUE(cached.empty());
  // Zero capacity means the lists gave their memory back, which vector::clear by itself does not
  // do.
  EXPECT_EQ(query.columns().capacity(), 0u);
  EXPECT_EQ(query.tables().capacity(), 0u);
  EXPECT_EQ(query.groupBy().capacity(), 0u);
  EXPECT_EQ(query.orderBy().capacity(), 0u);
}

TEST(Statement, CopyIsDeepAndIndependent) {
  const Query original = exampleStatement();
  Query copy(original);
  // An ASSERT, because the lines below go through this pointer.
  ASSERT_NE(copy.condition().subCondition, nullptr);
  EXPECT_NE(copy.condition().subCondition, original.condition().subCondition);
  // Changes one text deep in the copy's WHERE chain and one in its columns; either would show in
  // the original's text if it were shared.
  copy.condition().subCondition->expressions[0].rightOperand = "999";
  copy.columns()[0].name = "X";

  Query assigned;
  assigned = original;
  // Clearing the assigned statement deletes its nested condition. The original must still be able
  // to render its own afterwards.
  assigned.condition().clear();

  kq_utf8string text;
  ASSERT_TRUE(Query::toString(original, text));
  EXPECT_EQ(text.str(), kExampleText);
}

TEST(Statement, CachedTextStaysUntilTheNextRender) {
  Query query;
  query.allColumns(true);
  const kq_utf8string& cached = query.toString();
  EXPECT_EQ(cached.str(), "SELECT \r\n  * \r\n");

  // Edits do not touch the cache; the next render does.
  query.tables().emplace_back("T");
  EXPECT_EQ(cached.str(), "SELECT \r\n  * \r\n");
  // The same string object is refilled on each render, so a reference taken earlier sees the new
  // text; a caller that needs the old text has to copy it.
  EXPECT_EQ(&query.toString(), &cached);
  EXPECT_EQ(cached.str(), "SELECT \r\n  * \r\nFROM \r\n  T\r\n");

  // A failed render leaves the cache empty, not holding the old text.
  query.columns().emplace_back("A");
  // The all-columns flag together with a column is invalid, so this render fails.
  EXPECT_TRUE(query.toString().empty());
  EXPECT_TRUE(cached.empty());
}

}  // namespace
