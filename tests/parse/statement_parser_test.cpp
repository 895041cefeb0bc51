// parseStatement: every clause read back, texts as written, conditions laid
// out as chains, and refusals with their reasons and places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../query/QueryBuilders.h"
#include "KQDataQueryLanguage.h"
#include "worked_example.h"

namespace kqdql::test {
namespace {

// Feeds texts to Query::parseStatement and flattens what comes back into one string, so that a
// single assertion covers a whole statement. The table suites compare that string with the one in
// their row. The round-trip tests start from statements built in code, render them with toString,
// parse the result and compare the two flattened forms. Refused texts are checked through the
// error string, the one diagnostic with its place, and the tokens it lists as expected.
std::string operatorText(Query::Operator op) {
  // Indexed by the enumerator's value, so the entries must keep the order of Query::Operator; a
  // swapped pair would make correct reads look wrong.
  static const char* const kTexts[] = {"=",  "<>",   ">",       ">=",          "<",
                                       "<=", "LIKE", "IS NULL", "IS NOT NULL", "IN"};
  // A value outside 0 to 9 gives "?" rather than a read beyond the table.
  return op >= 0 && op <= 9 ? kTexts[op] : "?";
}

// Every field of a condition chain, one level after another.
std::string describe(const Condition& condition) {
  // Each level has at most one subCondition, so a loop along the pointers reaches everything
  // without recursion. An AND level with two predicates above an OR level comes out as "AND [a =
  // 1; b = 2] > OR [c > 2; d = 3]".
  std::string text;
  for (const Condition* level = &condition; level != nullptr; level = level->subCondition) {
    if (level != &condition) text += " > ";
    text += level->conditionOperator == Query::CondOr ? "OR [" : "AND [";
    for (std::size_t i = 0; i < level->expressions.size(); ++i) {
      const Expression& e = level->expressions[i];
      if (i > 0) text += "; ";
      if (e.negated) text += "NOT ";
      // The parentheses make a std::string first; without them the pointer from c_str() would be
      // added to a literal, which does not compile. The right operand follows IS NULL too, giving
      // "x IS NULL y".
      text += e.leftOperand.c_str() + (" " + operatorText(e.op) + " ") + e.rightOperand.c_str();
    }
    text += "]";
  }
  return text;
}

// Every field of a statement, the cached text aside.
std::string describe(const Query& q) {
  // A plain SELECT and SELECT ALL both come out as "ALL", so this text cannot tell them apart.
  std::string text = q.distinctType() == Query::SelectDistinct ? "DISTINCT" : "ALL";
  if (q.allColumns()) text += " *";
  for (const Query::Column& c : q.columns()) {
    text += std::string(" | ") + c.name.c_str() + (c.alias.empty() ? "" : " AS ") + c.alias.c_str();
  }
  // Written even without tables, so "SELECT *" alone gives "ALL * FROM"; the clauses after it
  // appear only when they hold something.
  text += " FROM";
  for (const Query::Table& t : q.tables()) {
    text += std::string(" | ") + t.name.c_str() + (t.alias.empty() ? "" : " AS ") + t.alias.c_str();
  }
  // Either part is enough to print the clause, so a chain whose first level has no predicates
  // still shows up in a comparison.
  if (!q.condition().empty() || q.condition().subCondition != nullptr) {
    text += " WHERE " + describe(q.condition());
  }
  if (!q.groupBy().empty()) text += " GROUP BY";
  for (const Query::GroupBy& g : q.groupBy()) text += std::string(" | ") + g.column.c_str();
  if (!q.havingCondition().empty() || q.havingCondition().subCondition != nullptr) {
    text += " HAVING " + describe(q.havingCondition());
  }
  if (!q.orderBy().empty()) text += " ORDER BY";
  for (const Query::OrderBy& o : q.orderBy()) {
    text += std::string(" | ") + o.column.c_str();
    // Any other sort order adds nothing, which keeps a column without ASC or DESC distinct from
    // one with an explicit ASC.
    if (o.sortOrder == Query::SortAscending) text += " ASC";
    if (o.sortOrder == Query::SortDescending) text += " DESC";
  }
  return text;
}

// One row: a text that must parse, and the flattened statement it must give.
struct Read {
  const char* text;
  const char* statement;  // as describe() gives it
};

// The table's cases run in the suite Texts/StatementRead. The plain TESTs named StatementRead
// further down form a suite of their own and do not use this fixture.
class StatementRead : public testing::TestWithParam<Read> {};

TEST_P(StatementRead, GivesEveryField) {
  Query q;
  // Filled beforehand, so the check below shows that success empties the string instead of leaving
  // it alone.
  kq_utf8string error("old");
  ASSERT_TRUE(Query::parseStatement(GetParam().text, q, &error)) << error.c_str();
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(describe(q), GetParam().statement);
  // What was read renders and reads back to the same statement.
  kq_utf8string rendered;
  ASSERT_TRUE(Query::toString(q, rendered));
  Query again;
  ASSERT_TRUE(Query::parseStatement(rendered, again, nullptr)) << rendered.c_str();
  // Compared field by field, not as text, because rendering may lay a statement out differently:
  // "( b ) AS y" is already read as plain b.
  EXPECT_EQ(describe(again), describe(q)) << rendered.c_str();
}

// Blanks matter in lists of numbers: "1, 2,3" is two columns, 1 and "2,3". Parentheses around a
// whole term or table are dropped, but stay inside a larger one, as in F(a, (b)). In conditions, a
// leading group with the operator of its surroundings joins that level, while a group in last
// place becomes the next level: "((a = 1)) AND (b = 2 AND c = 3) AND ((d = 4))" gives three
// predicates and then one below them.
const Read kReads[] = {
    // What parse reads, texts as written.
    {"SELECT a FROM t", "ALL | a FROM | t"},
    {"select distinct C.NAME as n, `x` \"y\" from S.T, 'u' v;;",
     "DISTINCT | C.NAME AS n | `x` AS \"y\" FROM | S.T | 'u' AS v"},
    {"SELECT ALL * FROM t", "ALL * FROM | t"},
    {"(SELECT ((a)) b, ((c d)) FROM (t) x)", "ALL | a AS b | c AS d FROM | t AS x"},
    {"S.t", "ALL * FROM | S.t"},
    {"((t));", "ALL * FROM | t"},
    {"SELECT /* c */ a /* inside */ + b /* after */ FROM t", "ALL | a /* inside */ + b FROM | t"},
    // Terms: calls, sums, signs, numbers, the generator's parentheses.
    {"SELECT COUNT(*), SUM(O.AMOUNT) AS TOTAL, -1.5 * +x - F(a, (b)) FROM t",
     "ALL | COUNT(*) | SUM(O.AMOUNT) AS TOTAL | -1.5 * +x - F(a, (b)) FROM | t"},
    {"SELECT ( b ) AS y, (b) AS y, ( a + 1 ) AS z FROM t",
     "ALL | b AS y | b AS y | a + 1 AS z FROM | t"},
    {"SELECT CAST(x AS INT) FROM f(1, 'a')", "ALL | CAST(x AS INT) FROM | f(1, 'a')"},
    {"SELECT \r\n  * \r\n", "ALL * FROM"},
    {"SELECT 1, 2,3 FROM t ORDER BY 1, 2 DESC", "ALL | 1 | 2,3 FROM | t ORDER BY | 1 | 2 DESC"},
    {"SELECT \r\n  12, \r\n  a\r\nFROM \r\n  t\r\n", "ALL | 12 | a FROM | t"},
    // Conditions.
    {"SELECT a FROM t WHERE a = 1", "ALL | a FROM | t WHERE AND [a = 1]"},
    {"SELECT a FROM t WHERE a = 1 AND NOT b LIKE 'x%' AND (c > 2 OR d IN (1, 2))",
     "ALL | a FROM | t WHERE AND [a = 1; NOT b LIKE 'x%'] > OR [c > 2; d IN (1, 2)]"},
    {"SELECT a FROM t WHERE a <> 1 OR b >= 2 OR c < 3 OR d <= 4 OR e > 5",
     "ALL | a FROM | t WHERE OR [a <> 1; b >= 2; c < 3; d <= 4; e > 5]"},
    {"SELECT a FROM t WHERE x IS NULL y AND z IS NOT NULL w AND NOT(NOT_A LIKE 'q')",
     "ALL | a FROM | t WHERE AND [x IS NULL y; z IS NOT NULL w; NOT NOT_A LIKE 'q']"},
    {"SELECT a FROM t WHERE a NOT LIKE 'x' AND b NOT IN ( SELECT c FROM d )",
     "ALL | a FROM | t WHERE AND [NOT a LIKE 'x'; NOT b IN ( SELECT c FROM d )]"},
    {"SELECT a FROM t WHERE ((a = 1)) AND (b = 2 AND c = 3) AND ((d = 4))",
     "ALL | a FROM | t WHERE AND [a = 1; b = 2; c = 3] > AND [d = 4]"},
    {"SELECT a FROM t WHERE (a = 1 OR (b = 2 AND (c = 3)))",
     "ALL | a FROM | t WHERE OR [a = 1] > AND [b = 2] > AND [c = 3]"},
    // GROUP BY, HAVING and ORDER BY.
    {"SELECT a FROM t GROUP BY a, T.b HAVING SUM(x) >= 5 ORDER BY 1 DESC, name",
     "ALL | a FROM | t GROUP BY | a | T.b HAVING AND [SUM(x) >= 5] ORDER BY | 1 DESC | name"},
    {"SELECT a FROM t HAVING a = 1", "ALL | a FROM | t HAVING AND [a = 1]"},
    // Minus signs apart, and "--" inside quotes, comments and documents.
    {"SELECT a - -b, a -/**/-b, '--', \"--\" FROM t WHERE x = - -1 /* -- */",
     "ALL | a - -b | a -/**/-b | '--' | \"--\" FROM | t WHERE AND [x = - -1]"},
    {"SELECT a FROM <Procedure name='--'/>", "ALL | a FROM | <Procedure name='--'/>"},
};

// The cases are named by their index, so a row inserted in the middle renumbers those after it;
// add new rows with that in mind when filtering by name.
INSTANTIATE_TEST_SUITE_P(Texts, StatementRead, testing::ValuesIn(kReads));

// Ties the example's text to the statement built in code. Parsing must give the same fields, and
// rendering the parsed statement must give the text back byte for byte, which is stricter than the
// field comparison of the other round trips.
TEST(StatementRoundTrip, TheWorkedExampleReadsBackEqual) {
  Query q;
  kq_utf8string error;
  ASSERT_TRUE(Query::parseStatement(kExampleText, q, &error)) << error.c_str();
  EXPECT_EQ(describe(q), describe(exampleStatement()));
  kq_utf8string rendered;
  ASSERT_TRUE(Query::toString(q, rendered));
  EXPECT_STREQ(rendered.c_str(), kExampleText);
}

// Operands are passed as the text they have in a statement, so a number is "1" and a list is "(1,
// 'x')".
Expression predicate(const char* left, Query::Operator op, const char* right,
                     bool negated = false) {
  Expression e;
  e.leftOperand = left;
  e.op = op;
  e.rightOperand = right;
  e.negated = negated;
  return e;
}

// Chains of every shape the generator writes read back level by level.
TEST(StatementRoundTrip, ConditionChainsReadBackEqual) {
  const Expression a = predicate("a", Query::OpEqual, "1");
  const Expression b = predicate("T.b", Query::OpIn, "(1, 'x')", true);
  // IS NOT NULL needs its right operand here: the parser refuses the predicate without one, and
  // the round trip would fail.
  const Expression c = predicate("F(c)", Query::OpIsNotNull, "-2");
  // Outermost level first. A last level with a single predicate has no operator in its text and
  // reads back as AND, so such levels are CondAnd here; CondOr there would not survive the trip.
  // Higher up, a single predicate is joined to the level below it, which shows the operator. The
  // last chain repeats OR and then AND, so levels with equal operators must stay separate.
  const std::vector<std::vector<Level>> chains = {
      {{Query::CondAnd, {a}}},
      {{Query::CondOr, {a, b, c}}},
      {{Query::CondAnd, {a}}, {Query::CondOr, {b, c}}},
      {{Query::CondOr, {a, b}}, {Query::CondAnd, {c}}},
      {{Query::CondAnd, {a, b}}, {Query::CondOr, {c}}, {Query::CondAnd, {a, b}}},
      {{Query::CondOr, {a}}, {Query::CondOr, {b}}, {Query::CondAnd, {c}}, {Query::CondAnd, {a}}},
  };
  for (const std::vector<Level>& levels : chains) {
    // A new statement for each chain, so no level of the previous round remains.
    Query q = exampleStatement();
    buildChain(q.condition(), levels);
    // The same chain goes into both clauses, so WHERE and HAVING must read levels alike.
    buildChain(q.havingCondition(), levels);
    kq_utf8string text;
    ASSERT_TRUE(Query::toString(q, text));
    Query read;
    kq_utf8string error;
    ASSERT_TRUE(Query::parseStatement(text, read, &error)) << text.c_str() << error.c_str();
    EXPECT_EQ(describe(read), describe(q)) << text.c_str();
  }
}

// The generator's worked elements, each in a statement of its own.
TEST(StatementRoundTrip, TheWorkedElementsReadBackEqual) {
  // push_back stores a copy, so a statement can be changed and pushed again without touching the
  // earlier entry.
  std::vector<Query> statements;
  Query columns;
  columns.columns() = {Query::Column("C.NAME", ""), Query::Column("SUM(O.AMOUNT)", "TOTAL")};
  columns.tables() = {Query::Table("CUSTOMER", "")};
  statements.push_back(columns);
  Query allColumns;
  allColumns.allColumns(true);
  // Pushed before it has tables, which covers "SELECT *" with an empty FROM; the next push has one
  // table.
  statements.push_back(allColumns);
  allColumns.tables() = {Query::Table("CUSTOMER", "")};
  statements.push_back(allColumns);
  Query predicates = allColumns;
  buildChain(predicates.condition(), {{Query::CondAnd,
                                       {predicate("C.NAME", Query::OpLike, "'A%'", true),
                                        predicate("C.FAX", Query::OpIsNull, "X")}}});
  buildChain(predicates.havingCondition(),
             {{Query::CondOr,
               {predicate("A", Query::OpEqual, "1"), predicate("B", Query::OpNotEqual, "2")}}});
  statements.push_back(predicates);
  Query nested = allColumns;
  // Each operator change gets a level of its own, since AND and OR side by side on one level are
  // refused.
  buildChain(nested.condition(), {{Query::CondAnd, {predicate("A", Query::OpEqual, "1")}},
                                  {Query::CondOr, {predicate("B", Query::OpLess, "2")}},
                                  {Query::CondAnd, {predicate("C", Query::OpLike, "'X%'", true)}}});
  // The same column twice, once descending and once with the default order, so the order of one
  // must not pass to the other.
  nested.orderBy() = {Query::OrderBy("TOTAL", Query::SortDescending), Query::OrderBy("TOTAL")};
  statements.push_back(nested);
  for (const Query& q : statements) {
    kq_utf8string text;
    ASSERT_TRUE(Query::toString(q, text));
    Query read;
    ASSERT_TRUE(Query::parseStatement(text, read, nullptr)) << text.c_str();
    EXPECT_EQ(describe(read), describe(q)) << text.c_str();
  }
}

// A nested condition without predicates is not written, and so not read.
TEST(StatementRoundTrip, AnEmptyNestedConditionIsAbsent) {
  Query q = exampleStatement();
  // Two empty levels in a row, so leaving out only the last one would not be enough.
  buildChain(q.condition(), {{Query::CondAnd, {predicate("a", Query::OpEqual, "1")}},
                             {Query::CondOr, {}},
                             {Query::CondOr, {}}});
  kq_utf8string text;
  ASSERT_TRUE(Query::toString(q, text));
  Query read;
  ASSERT_TRUE(Query::parseStatement(text, read, nullptr));
  // Compared with a fixed text and not with describe(q), which would still show the levels without
  // predicates.
  EXPECT_EQ(describe(read.condition()), "AND [a = 1]");
}

TEST(StatementRead, DocumentsComeBackAsWritten) {
  const std::string document = workedExampleDocument();
  // An alias and a second table follow the document, so the text behind it must be read correctly
  // as well.
  const std::string text = "SELECT a FROM " + document + " p, t WHERE x = 1";
  Query q;
  kq_utf8string error;
  ASSERT_TRUE(Query::parseStatement(text.c_str(), q, &error)) << error.c_str();
  ASSERT_EQ(q.tables().size(), 2u);
  // The full document must come back as the table's name, not the placeholder that the scanner
  // reads in its place.
  EXPECT_EQ(q.tables()[0].name.c_str(), document);
  EXPECT_STREQ(q.tables()[0].alias.c_str(), "p");
  // A placeholder name the caller wrote stays the caller's.
  ASSERT_TRUE(Query::parseStatement("SELECT __Stored_Procedure_Table_0__ FROM t", q, nullptr));
  EXPECT_STREQ(q.columns()[0].name.c_str(), "__Stored_Procedure_Table_0__");
}

constexpr const char* kLineComment = "`--` comments are not part of DQL: use /* ... */";

// One row: a refused text and its bare message, to which the test adds the "parse error (line N):
// " frame. An empty "at" stands for a diagnostic of length zero, as at the end of the text.
struct Refusal {
  const char* text;
  const char* message;
  const char* at;  // the text the diagnostic covers
  int line;
};

class StatementRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(StatementRefusal, SaysWhyAndWhere) {
  const Refusal& row = GetParam();
  Query q;
  // Makes the target differ from a new Query, so a failure that left it untouched would be
  // noticed.
  q.allColumns(true);
  kq_utf8string error("old");
  std::vector<KQDiagnostic> diagnostics;
  EXPECT_FALSE(Query::parseStatement(row.text, q, &error, &diagnostics));
  // A refused text leaves neither the old content nor the part already read.
  EXPECT_EQ(describe(q), describe(Query()));
  EXPECT_EQ(error.c_str(),
            "parse error (line " + std::to_string(row.line) + "): " + row.message + "\n");
  // One refusal gives one diagnostic, even where the text has a second error further on, as in the
  // row with mixed operators and a stray parenthesis.
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_STREQ(diagnostics[0].message.c_str(), row.message);
  EXPECT_EQ(diagnostics[0].line, row.line);
  // substr accepts an offset equal to the text's size and gives an empty string, but throws for
  // anything beyond it.
  EXPECT_EQ(std::string(row.text).substr(diagnostics[0].offset, diagnostics[0].length), row.at);
}

// A group whose operator differs from its surroundings must come last, because a level can hold
// only one nested condition. With mixed operators the diagnostic covers the operator that departs
// from the earlier one. A token shown in a message is cut at a line break or after 40 characters
// and gets "...", while the diagnostic still covers all of it: the name of 50 letters is shown
// with 40.
const Refusal kRefusals[] = {
    {"SELECT a FROM t WHERE a = 1 OR b = 2 AND c = 3", "AND and OR are mixed without parentheses",
     "AND", 1},
    {"SELECT a FROM t WHERE (a = 1 OR b = 2) AND (c = 3 OR d = 4)",
     "A condition in parentheses must be the last operand of its AND or OR", "(a = 1 OR b = 2)", 1},
    {"SELECT a FROM t\nWHERE a = 1 AND\n  a IS NULL",
     "IS NULL and IS NOT NULL need a right operand after them, as in 'a IS NULL x'", "a IS NULL",
     3},
    {"SELECT a FROM t WHERE a IS NOT NULL OR b = 1",
     "IS NULL and IS NOT NULL need a right operand after them, as in 'a IS NULL x'",
     "a IS NOT NULL", 1},
    {"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2",
     "BETWEEN is not supported: write two comparisons joined by AND", "BETWEEN", 1},
    {"SELECT a FROM t WHERE NOT (a = 1 AND b = 2)", "NOT applies to one predicate only",
     "NOT (a = 1 AND b = 2)", 1},
    {"SELECT a FROM t WHERE NOT a NOT LIKE 'x'", "A predicate can be negated only once",
     "NOT a NOT LIKE 'x'", 1},
    // The reductions the offending token brings about come first, and
    // what they refuse is the message.
    {"SELECT a FROM t WHERE a = 1 OR b = 2 AND c = 3 )", "AND and OR are mixed without parentheses",
     "AND", 1},
    {"SELECT a FROM t WHERE a IS NULL FROM",
     "IS NULL and IS NOT NULL need a right operand after them, as in 'a IS NULL x'", "a IS NULL",
     1},
    {"SELECT a b c FROM t", "syntax error detected on 'c'", "c", 1},
    {"SELECT a FROM t ORDER BY 1,", "Unexpected end of text", "", 1},
    {"SELECT a FROM t WHERE a = 1,", "syntax error detected on ','", ",", 1},
    {"SELECT (a + b) * c FROM t", "syntax error detected on '*'", "*", 1},
    {"SELECT a FROM t WHERE (a) = 1", "syntax error detected on ')'", ")", 1},
    {"SELECT a FROM t ?", "Invalid character in input '?'", "?", 1},
    // The token shown keeps the error on one line, and short.
    {"SELECT * 'a\nb'", "syntax error detected on ''a...'", "'a\nb'", 1},
    {"SELECT a b abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij",
     "syntax error detected on 'abcdefghijabcdefghijabcdefghijabcdefghij...'",
     "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij", 1},
    {"SELECT 'a FROM t", "Missing the end of literal string ''", "'a FROM t", 1},
    // Two minus signs side by side: any SQL reader of the rendered text
    // takes them for a comment to the end of the line.
    {"SELECT a -- first column\r\nFROM t WHERE b = 1 -- note", kLineComment, "--", 1},
    {"SELECT a FROM t WHERE b = 1\n--", kLineComment, "--", 2},
    {"SELECT a FROM t -- note", kLineComment, "--", 1},
    {"SELECT a---b FROM t", kLineComment, "--", 1},
    {"SELECT a FROM <Procedure name='--'/> WHERE x = --1", kLineComment, "--", 1},
};

INSTANTIATE_TEST_SUITE_P(Texts, StatementRefusal, testing::ValuesIn(kRefusals));

// One row: a refused text and the tokens that could have stood where it went wrong.
struct ExpectedAtError {
  const char* text;
  const char* expected;  // the spellings, each followed by a blank
};

class StatementExpectedTokens : public testing::TestWithParam<ExpectedAtError> {};

TEST_P(StatementExpectedTokens, NameWhatTheGrammarTakesThere) {
  Query q;
  std::vector<KQDiagnostic> diagnostics;
  // No error string is passed, so the diagnostics must be filled without one.
  ASSERT_FALSE(Query::parseStatement(GetParam().text, q, nullptr, &diagnostics));
  ASSERT_EQ(diagnostics.size(), 1u);
  // Joined in the order given, so the comparison covers the order of the tokens as well as the
  // set.
  std::string expected;
  for (const kq_utf8string& token : diagnostics[0].expected)
    expected += std::string(token.c_str()) + " ";
  EXPECT_EQ(expected, GetParam().expected);
}

// The list belongs to the place of the offending token. In "SELECT a b c FROM t" the b is already
// the alias of a, so only a comma, a later clause or the end can follow, and c is refused.
const ExpectedAtError kExpectedAtErrors[] = {
    {"SELECT a FROM t WHERE a =", "name quoted text number + - "},
    // BETWEEN is offered: written there, it gets its own message.
    {"SELECT a FROM t WHERE a x", "( . * + - = <> < <= > >= BETWEEN IN IS LIKE NOT "},
    // Inside a call's parentheses any token goes on.
    {"SELECT f(a",
     "name quoted text number ( ) , . ; * + - = <> < <= > >= ALL AND AS ASC "
     "BETWEEN BY DESC DISTINCT FROM GROUP HAVING IN IS LIKE NOT NULL OR ORDER "
     "SELECT WHERE "},
    // What the grammar takes, though NOT before the parentheses is refused
    // once they close.
    {"SELECT a FROM t WHERE NOT (a = 1 AND b = 2 x", ") * + - AND OR "},
    {"SELECT a b c FROM t", ", ; FROM GROUP HAVING ORDER WHERE end of text "},
};

INSTANTIATE_TEST_SUITE_P(Texts, StatementExpectedTokens, testing::ValuesIn(kExpectedAtErrors));

TEST(StatementRefusal, LinesCountTheCallersTextWithItsDocuments) {
  const std::string text = "SELECT a\nFROM <Procedure name=\"P\">\n</Procedure>\nWHERE a ==";
  Query q;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(Query::parseStatement(text.c_str(), q, &error, &diagnostics));
  EXPECT_STREQ(error.c_str(), "parse error (line 4): syntax error detected on '='\n");
  // The second "=" is the last byte, so its offset is the size less one, counted in the caller's
  // text and not in the one with the placeholder.
  EXPECT_EQ(diagnostics[0].offset, text.size() - 1);
}

// Arguments that are texts of the target, or the error text, are read as
// if copied first.
TEST(StatementRead, ReadsItsOwnTargetsTexts) {
  Query q;
  ASSERT_TRUE(Query::parseStatement("SELECT a FROM tab", q, nullptr));
  // The argument lies inside the statement being overwritten, so its text must outlast the reset
  // of q. A bare name reads as "SELECT *" from that table.
  ASSERT_TRUE(Query::parseStatement(q.tables()[0].name, q, nullptr));
  EXPECT_EQ(describe(q), "ALL * FROM | tab");
  kq_utf8string text("SELECT b FROM t WHERE b = 1");
  // One string is both input and error output: it has to be read before success empties it.
  ASSERT_TRUE(Query::parseStatement(text, q, &text));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(describe(q), "ALL | b FROM | t WHERE AND [b = 1]");
  ASSERT_TRUE(Query::parseStatement(q.toString(), q, nullptr));
  EXPECT_EQ(describe(q), "ALL | b FROM | t WHERE AND [b = 1]");
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(Query::parseStatement("SELECT", q, nullptr, &diagnostics));
  // The message comes from the vector that this call refills. It reads "Unexpected end of text",
  // whose first word passes as a bare table name, so the second is the one refused.
  ASSERT_FALSE(Query::parseStatement(diagnostics[0].message, q, nullptr, &diagnostics));
  EXPECT_STREQ(diagnostics[0].message.c_str(), "syntax error detected on 'end'");
}

// Nesting is bounded by the parser's stack, and a chain as deep as the
// stack allows reads in full.
TEST(StatementRead, DeepNestingOverflowsCleanlyAndDeepChainsRead) {
  Query q;
  kq_utf8string error;
  // Far more parentheses than the stack holds; the parser must report that as an ordinary refusal.
  const std::string deep =
      "SELECT a FROM t WHERE " + std::string(20000, '(') + "a = 1" + std::string(20000, ')');
  ASSERT_FALSE(Query::parseStatement(deep.c_str(), q, &error));
  EXPECT_STREQ(error.c_str(), "parse error (line 1): parser stack overflow\n");

  std::string chain = "SELECT a FROM t WHERE a = 1";
  const int levels = 2000;
  // Each round opens one parenthesis, closed after the loop. Three levels would give "a = 1 AND (a
  // = 1 AND (a = 1))". Each group stands last, so it becomes a new level instead of joining the
  // one above.
  for (int i = 1; i < levels; ++i) chain += " AND (a = 1";
  chain += std::string(levels - 1, ')');
  ASSERT_TRUE(Query::parseStatement(chain.c_str(), q, &error)) << error.c_str();
  // The first level is not counted, so 2000 levels give 1999.
  EXPECT_EQ(depthBelow(q.condition()), static_cast<std::size_t>(levels - 1));
}

}  // namespace
}  // namespace kqdql::test
