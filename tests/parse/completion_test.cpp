// completeAt: the tokens expected at a cursor, its clause and the names of
// the text that fit there. The cursor is written into each text as "|".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "failing_allocator.h"

namespace kqdql::test {
namespace {

using Names = std::vector<std::string>;  // "table t", "alias x", "column c"

// offset and length mark the stretch of the text, with the bar taken out, that a chosen completion
// would replace. It runs from the start of the word up to the cursor and leaves out the rest of
// the word: "SELECT am|ount FROM t" gives offset 7 and length 2. With no word before the cursor,
// length is 0 and offset is the cursor itself.
struct CompletionRow {
  const char* name;
  std::string text;  // with "|" at the cursor
  std::size_t offset;
  std::size_t length;
  KQCompletion::Clause clause;
  std::vector<std::string> expected;
  Names names;
};

// The suite below has no name generator, so gtest numbers its tests; the row name printed here
// tells which text failed. gtest finds the function by argument lookup, so it has to stay in the
// namespace of CompletionRow.
void PrintTo(const CompletionRow& row, std::ostream* out) { *out << row.name; }

struct Cursor {
  kq_utf8string text;
  std::size_t at;
};

// The bar's own position is the cursor once the bar is gone: "SELECT i.| FROM" has it at 9, and 9
// is then the place right after the dot. The text must hold a bar, because erase throws
// std::out_of_range for the npos that find gives without one.
Cursor cursorIn(std::string text) {
  const std::size_t at = text.find('|');
  text.erase(at, 1);
  return {kq_utf8string(text), at};
}

// Keeps the order of the list, so comparing the result also checks the order in which the tokens
// are offered.
std::vector<std::string> spellings(const KQCompletion& completion) {
  std::vector<std::string> texts;
  for (const kq_utf8string& token : completion.expected) texts.push_back(token.str());
  return texts;
}

Names names(const KQCompletion& completion) {
  // Indexed by the value of the name's kind, so the entries must stand in the order of the
  // enumerators: table, alias, column. A new kind needs its word here as well, or the lookup reads
  // past the end.
  static const char* const kKinds[] = {"table ", "alias ", "column "};
  Names texts;
  for (const KQCompletion::Name& name : completion.names) {
    texts.push_back(kKinds[name.kind] + name.text.str());
  }
  return texts;
}

// What may begin a column after a comma. The first place of the select list, below, takes these
// and also "*", ALL and DISTINCT. The lists are compared in order: kinds of token first, then
// signs, then keywords by alphabet, with the end of text last.
const std::vector<std::string> kColumnStart = {"name", "quoted text", "number", "(", "+", "-"};
const std::vector<std::string> kSelectListStart = {"name", "quoted text", "number", "(",       "*",
                                                   "+",    "-",           "ALL",    "DISTINCT"};
const std::vector<std::string> kAfterFromItem = {
    "name", "quoted text", "(",     ",",      ".",     ";",     "*",          "+",
    "-",    "AS",          "GROUP", "HAVING", "ORDER", "WHERE", "end of text"};

// The plain tests further down use the same suite word without a clash, since gtest registers the
// tests of this fixture under the prefix Cursors.
class CompleteAt : public ::testing::TestWithParam<CompletionRow> {};

TEST_P(CompleteAt, GivesTheTokensClauseAndNamesAtTheCursor) {
  const CompletionRow& row = GetParam();
  const Cursor cursor = cursorIn(row.text);
  KQCompletion completion;
  // Entries from an earlier use must be gone afterwards. Rows that expect empty lists would fail
  // if completeAt merely appended to what it finds.
  completion.expected.emplace_back("left over");
  completion.names.push_back({KQCompletion::Name::Alias, "left over"});
  // The call must succeed for rows with nothing to offer too: a text refused before the cursor, or
  // a cursor inside a comment, gives empty lists and not a failure.
  ASSERT_TRUE(KQDataQueryLanguage::completeAt(cursor.text, cursor.at, completion));
  EXPECT_EQ(completion.offset, row.offset);
  EXPECT_EQ(completion.length, row.length);
  EXPECT_EQ(completion.clause, row.clause);
  EXPECT_EQ(spellings(completion), row.expected);
  EXPECT_EQ(names(completion), row.names);
}

// Names are drawn from the whole text, so a FROM list behind the cursor already serves the select
// list. After a qualifier they are the columns used with it elsewhere: "i." gives price and qty
// from the WHERE clause. Where an alias would be written, no names are offered though the tokens
// are. Inside quoted text, a comment or a document both lists are empty, offset is the cursor and
// length 0, yet the clause is still reported. In "SELECT 'ab|c' FROM t" that means offset 10 and
// SelectList.
INSTANTIATE_TEST_SUITE_P(
    Cursors, CompleteAt,
    ::testing::Values(
        CompletionRow{"empty_text",
                      "|",
                      0,
                      0,
                      KQCompletion::NoClause,
                      {"name", "quoted text", "(", "SELECT"},
                      {}},
        CompletionRow{"keyword_being_typed",
                      "sel|",
                      0,
                      3,
                      KQCompletion::NoClause,
                      {"name", "quoted text", "(", "SELECT"},
                      {}},
        CompletionRow{"inside_a_word_completes_from_its_start",
                      "SELECT am|ount FROM t",
                      7,
                      2,
                      KQCompletion::SelectList,
                      kSelectListStart,
                      {"table t"}},
        CompletionRow{
            "select_list_with_the_from_list_behind",
            "SELECT | FROM shop.items i, stock AS s, (orders) o",
            7,
            0,
            KQCompletion::SelectList,
            kSelectListStart,
            {"table shop.items", "alias i", "table stock", "alias s", "table orders", "alias o"}},
        CompletionRow{"second_column",
                      "SELECT a, | FROM t x",
                      10,
                      0,
                      KQCompletion::SelectList,
                      kColumnStart,
                      {"table t", "alias x"}},
        CompletionRow{"alias_place_offers_no_names",
                      "SELECT a | FROM t",
                      9,
                      0,
                      KQCompletion::SelectList,
                      {"name", "quoted text", "(", ",", ".", ";", "*", "+", "-", "AS", "FROM",
                       "GROUP", "HAVING", "ORDER", "WHERE", "end of text"},
                      {}},
        CompletionRow{"after_a_qualifier",
                      "SELECT i.| FROM items i WHERE i.price > i.qty",
                      9,
                      0,
                      KQCompletion::SelectList,
                      {"name", "quoted text"},
                      {"column price", "column qty"}},
        CompletionRow{"after_a_from_item",
                      "SELECT a FROM t |",
                      16,
                      0,
                      KQCompletion::From,
                      kAfterFromItem,
                      {}},
        CompletionRow{"where_condition",
                      "SELECT a FROM t AS x WHERE |",
                      27,
                      0,
                      KQCompletion::Where,
                      {"name", "quoted text", "number", "(", "+", "-", "NOT"},
                      {"table t", "alias x"}},
        CompletionRow{"right_operand",
                      "SELECT a FROM t WHERE a = | ORDER BY b",
                      26,
                      0,
                      KQCompletion::Where,
                      {"name", "quoted text", "number", "+", "-"},
                      {"table t"}},
        CompletionRow{
            "group_needs_by", "SELECT a FROM t GROUP |", 22, 0, KQCompletion::GroupBy, {"BY"}, {}},
        CompletionRow{"having",
                      "SELECT a FROM t GROUP BY a HAVING |",
                      34,
                      0,
                      KQCompletion::Having,
                      {"name", "quoted text", "number", "(", "+", "-", "NOT"},
                      {"table t"}},
        CompletionRow{"order_by",
                      "SELECT a FROM t ORDER BY |",
                      25,
                      0,
                      KQCompletion::OrderBy,
                      {"name", "quoted text", "number", "+", "-"},
                      {"table t"}},
        CompletionRow{
            "a_call_takes_any_token_but_the_end",
            "SELECT count(|",
            13,
            0,
            KQCompletion::SelectList,
            {"name",     "quoted text", "number", "(",      ")",    ",",       ".",    ";",
             "*",        "+",           "-",      "=",      "<>",   "<",       "<=",   ">",
             ">=",       "ALL",         "AND",    "AS",     "ASC",  "BETWEEN", "BY",   "DESC",
             "DISTINCT", "FROM",        "GROUP",  "HAVING", "IN",   "IS",      "LIKE", "NOT",
             "NULL",     "OR",          "ORDER",  "SELECT", "WHERE"},
            {}},
        CompletionRow{"after_the_parenthesised_statement",
                      "(SELECT a FROM t) |",
                      18,
                      0,
                      KQCompletion::NoClause,
                      {";", "end of text"},
                      {}},
        CompletionRow{"refused_before_the_cursor",
                      "SELECT a FROM t t2 t3 |",
                      22,
                      0,
                      KQCompletion::From,
                      {},
                      {}},
        CompletionRow{"a_second_statement_is_refused",
                      "SELECT a FROM t; SELECT |",
                      24,
                      0,
                      KQCompletion::SelectList,
                      {},
                      {}},
        CompletionRow{"inside_a_quoted_text",
                      "SELECT 'ab|c' FROM t",
                      10,
                      0,
                      KQCompletion::SelectList,
                      {},
                      {}},
        CompletionRow{"inside_an_unterminated_text",
                      "SELECT a FROM t WHERE a = 'x|",
                      28,
                      0,
                      KQCompletion::Where,
                      {},
                      {}},
        CompletionRow{"inside_a_comment",
                      "SELECT /* a| */ b FROM t",
                      11,
                      0,
                      KQCompletion::SelectList,
                      {},
                      {}},
        CompletionRow{"behind_a_comment",
                      "SELECT /* a */| b FROM t",
                      14,
                      0,
                      KQCompletion::SelectList,
                      kSelectListStart,
                      {"table t"}},
        CompletionRow{"inside_a_document",
                      "SELECT a FROM <Procedure na|me=\"p\"/> AS p",
                      27,
                      0,
                      KQCompletion::From,
                      {},
                      {}},
        CompletionRow{"a_document_gives_its_alias",
                      "SELECT | FROM <Procedure name=\"p\"/> AS p",
                      7,
                      0,
                      KQCompletion::SelectList,
                      kSelectListStart,
                      {"alias p"}},
        CompletionRow{"a_keyword_inside_a_call_opens_no_clause",
                      "SELECT cast(a AS int), | FROM t",
                      23,
                      0,
                      KQCompletion::SelectList,
                      kColumnStart,
                      {"table t"}}));

// The cursor stays at 10, the length of "SELECT a, ", while the endings put a FROM list, stray
// words, open parentheses, an unterminated quoted text and an open comment behind it. Names are
// left out of the comparison because they do depend on what follows.
TEST(CompleteAt, TextAfterThePlaceChangesNeitherTokensNorClause) {
  const char* const kEndings[] = {"", " FROM t", " b c d ( ( 'open", " WHERE ; /* open"};
  std::vector<std::string> first;
  for (const char* ending : kEndings) {
    SCOPED_TRACE(ending);
    const std::string text = std::string("SELECT a, ") + ending;
    KQCompletion completion;
    ASSERT_TRUE(KQDataQueryLanguage::completeAt(kq_utf8string(text), 10, completion));
    EXPECT_EQ(completion.clause, KQCompletion::SelectList);
    // The empty ending comes first and sets the measure for the others.
    if (first.empty()) first = spellings(completion);
    EXPECT_EQ(spellings(completion), first);
  }
  // Agreement alone would also hold if each ending gave an empty list, so the shared result is
  // checked against the real one.
  EXPECT_EQ(first, kColumnStart);
}

// The text is 16 bytes long, so a cursor of 1000 is taken as 16. The blank at its end matters:
// without it the cursor would touch the t and complete that word, instead of standing behind a
// finished FROM item.
TEST(CompleteAt, ACursorBeyondTheTextStandsAtItsEnd) {
  KQCompletion completion;
  ASSERT_TRUE(KQDataQueryLanguage::completeAt(kq_utf8string("SELECT a FROM t "), 1000, completion));
  EXPECT_EQ(completion.offset, 16u);
  EXPECT_EQ(spellings(completion), kAfterFromItem);
}

// As every entry does, completion reads up to the first NUL: what lies
// behind it neither fails the call nor names a table.
TEST(CompleteAt, ReadsTheTextUpToItsFirstNul) {
  // The length is given because a string made from the literal alone would end at the NUL. The NUL
  // lies at 10, so the three cursors stand before it, right behind it and before the last letter;
  // each of them is brought back to 10.
  const std::string text("SELECT a, \0 FROM t", 18);
  for (const std::size_t cursor : {std::size_t{10}, std::size_t{11}, std::size_t{17}}) {
    SCOPED_TRACE(cursor);
    KQCompletion completion;
    ASSERT_TRUE(KQDataQueryLanguage::completeAt(kq_utf8string(text), cursor, completion));
    EXPECT_EQ(completion.offset, 10u);
    EXPECT_EQ(spellings(completion), kColumnStart);
    EXPECT_TRUE(completion.names.empty());
  }
}

TEST(CompleteAt, ReadsATextThatLiesInTheCompletion) {
  KQCompletion completion;
  // The text to read is itself an entry of the list that the call replaces. The right answer comes
  // out only if that entry is not lost before it has been read.
  completion.expected.emplace_back("SELECT a, ");
  ASSERT_TRUE(KQDataQueryLanguage::completeAt(completion.expected.front(), 10, completion));
  EXPECT_EQ(spellings(completion), kColumnStart);
}

// Every allocation refused in turn: completeAt either fails with the
// completion emptied or gives what it gives without refusals.
TEST(CompleteAt, FailsCleanlyWhenMemoryRunsOut) {
  // Text and reference are made before any refusal is set up, so their own allocations cannot fail
  // and are not counted.
  const Cursor cursor = cursorIn("SELECT x.| FROM t x WHERE x.a = 1 /* c */");
  KQCompletion reference;
  ASSERT_TRUE(KQDataQueryLanguage::completeAt(cursor.text, cursor.at, reference));
  // The number of the allocation to refuse. The loop ends with the first round that reaches no
  // refusal: if a call makes five allocations, rounds 1 to 5 each meet one and round 6 stops with
  // nth at 6.
  long nth = 1;
  for (;; ++nth) {
    // New in each round, so that neither entries nor storage left by the round before can change
    // the result or the count of allocations.
    KQCompletion completion;
    bool completed = false;
    bool refused = false;
    {
      // The scope covers the call alone, because the gtest macros below allocate too and must not
      // be refused. Whether a refusal took place is read into a local while the scope still
      // stands.
      AllocationFailureScope scope(nth, false);
      completed = KQDataQueryLanguage::completeAt(cursor.text, cursor.at, completion);
      refused = allocationWasRefused();
    }
    SCOPED_TRACE(nth);
    if (!refused) {
      EXPECT_TRUE(completed);
      break;
    }
    // A call may get over a refusal, but then its result has to be the full one; a shortened list
    // reported as success fails here.
    if (completed) {
      EXPECT_EQ(spellings(completion), spellings(reference));
      EXPECT_EQ(names(completion), names(reference));
    } else {
      EXPECT_TRUE(completion.expected.empty());
      EXPECT_TRUE(completion.names.empty());
    }
  }
  // At least one round met a refusal. Without this check the test would also pass if the scope had
  // no effect and the first round ended the loop.
  EXPECT_GT(nth, 1);
}

}  // namespace
}  // namespace kqdql::test
