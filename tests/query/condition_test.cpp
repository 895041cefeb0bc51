// Condition: validity and text of chains, ownership of the nested chain.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "QueryBuilders.h"

namespace {

using namespace kqdql::test;

// Operands are given as left, operator, right and an optional negation flag. Many rows and chains
// below share these predicates, so changing one changes several expected texts.
const Expression kA1("A", Query::OpEqual, "1");
const Expression kB2("B", Query::OpNotEqual, "2");
const Expression kBLess2("B", Query::OpLess, "2");
const Expression kNotCLike("C", Query::OpLike, "'X%'", true);
// IS NULL with an empty right operand is invalid, since both operands are required whatever the
// operator. The rows use it as the predicate that fails.
const Expression kNoRight("C.FAX", Query::OpIsNull, "");

// levels[0] is the outermost condition, and each later entry is nested in the one before it.
struct ChainRow {
  const char* what;
  std::vector<Level> levels;
  bool valid;
  const char* text;  // "" when invalid or without predicates
};

// A level without predicates is valid as long as no level below it has any, because the text ends
// at the first empty nested level and would drop what follows. A level writes its predicates
// between "( " and " )", joined by its own connective, then that connective and the nested text in
// a further pair. In the three-level row the nested text is "( B < 2 )OR( ( NOT( C LIKE 'X%' ) )
// )", and the outer level puts "( A = 1 )AND( " before it and " )" after it.
const ChainRow kChainRows[] = {
    {"nothing at all", {{Query::CondAnd, {}}}, true, ""},
    {"no predicates, nested without either", {{Query::CondAnd, {}}, {Query::CondOr, {}}}, true, ""},
    {"no predicates, nested with one", {{Query::CondAnd, {}}, {Query::CondAnd, {kA1}}}, false, ""},
    {"no predicates over an empty level over predicates",
     {{Query::CondAnd, {}}, {Query::CondAnd, {}}, {Query::CondAnd, {kA1}}},
     false,
     ""},
    {"no predicates over an empty level over an invalid predicate",
     {{Query::CondAnd, {}}, {Query::CondAnd, {}}, {Query::CondAnd, {kNoRight}}},
     false,
     ""},
    {"no predicates over empty levels only",
     {{Query::CondAnd, {}}, {Query::CondOr, {}}, {Query::CondAnd, {}}, {Query::CondAnd, {}}},
     true,
     ""},
    {"predicates over two empty levels over predicates",
     {{Query::CondAnd, {kA1}}, {Query::CondAnd, {}}, {Query::CondAnd, {}}, {Query::CondOr, {kB2}}},
     false,
     ""},
    {"one predicate", {{Query::CondAnd, {kA1}}}, true, "( A = 1 )"},
    {"OR between predicates", {{Query::CondOr, {kA1, kB2}}}, true, "( A = 1 OR B <> 2 )"},
    {"unknown connective writes AND",
     {{static_cast<Query::ConditionOperator>(5), {kA1, kB2}},
      {static_cast<Query::ConditionOperator>(-3), {kA1}}},
     true,
     "( A = 1 AND B <> 2 )AND( ( A = 1 ) )"},
    {"three levels, each with its own connective",
     {{Query::CondAnd, {kA1}}, {Query::CondOr, {kBLess2}}, {Query::CondAnd, {kNotCLike}}},
     true,
     "( A = 1 )AND( ( B < 2 )OR( ( NOT( C LIKE 'X%' ) ) ) )"},
    {"nested without predicates is left out with all below it",
     {{Query::CondOr, {kA1}}, {Query::CondAnd, {}}, {Query::CondAnd, {}}},
     true,
     "( A = 1 )"},
    {"a nested level without predicates ends the text",
     {{Query::CondOr, {kA1}}, {Query::CondAnd, {kB2}}, {Query::CondAnd, {}}},
     true,
     "( A = 1 )OR( ( B <> 2 ) )"},
    {"invalid predicate", {{Query::CondAnd, {kA1, kNoRight}}}, false, ""},
    {"invalid nested predicate",
     {{Query::CondAnd, {kA1}}, {Query::CondAnd, {kNoRight}}},
     false,
     ""},
    {"invalid predicate three levels down",
     {{Query::CondAnd, {kA1}}, {Query::CondOr, {kB2}}, {Query::CondAnd, {kNoRight}}},
     false,
     ""},
    {"nested without predicates over one with predicates",
     {{Query::CondAnd, {kA1}}, {Query::CondAnd, {}}, {Query::CondAnd, {kB2}}},
     false,
     ""},
};

class ConditionChain : public testing::TestWithParam<ChainRow> {};

TEST_P(ConditionChain, ValidityAndText) {
  const ChainRow& row = GetParam();
  const Condition condition = chain(row.levels);
  EXPECT_EQ(condition.isValid(), row.valid);
  // empty() looks at the outermost level alone: the row with no predicates over a nested A = 1 is
  // empty and still invalid.
  EXPECT_EQ(condition.empty(), row.levels.front().expressions.empty());
  // The old content shows that a failed write empties the output and a successful one replaces it
  // instead of appending.
  kq_utf8string out("stale text");
  EXPECT_EQ(condition.toString(out), row.valid);
  EXPECT_EQ(out.str(), row.text);
}

INSTANTIATE_TEST_SUITE_P(Condition, ConditionChain, testing::ValuesIn(kChainRows),
                         [](const testing::TestParamInfo<ChainRow>& info) {
                           // A parameter name may hold only letters, digits and underscores and
                           // must be unique in its suite, so two rows must differ in more than
                           // blanks and commas.
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c) {
                             // isalnum is undefined for a negative char, hence the cast.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST(Condition, DefaultIsAndWithNothing) {
  const Condition condition;
  EXPECT_EQ(condition.conditionOperator, Query::CondAnd);
  EXPECT_EQ(condition.subCondition, nullptr);
  EXPECT_TRUE(condition.expressions.empty());
  EXPECT_TRUE(condition.empty());
  EXPECT_TRUE(condition.isValid());
}

// All levels start with OR, so the reset to AND is visible.
TEST(Condition, ClearDeletesTheChainAndReleasesStorage) {
  Condition condition =
      chain({{Query::CondOr, {kA1, kB2}}, {Query::CondOr, {kA1}}, {Query::CondOr, {kB2}}});
  condition.clear();
  EXPECT_EQ(condition.conditionOperator, Query::CondAnd);
  EXPECT_EQ(condition.subCondition, nullptr);
  EXPECT_TRUE(condition.expressions.empty());
  // vector::clear alone would keep the capacity; zero here means the storage itself was given up.
  EXPECT_EQ(condition.expressions.capacity(), 0u);
}

// Every level of the copy is its own object with the same content.
void expectIndependentCopy(const Condition& original, const Condition& copy) {
  const Condition* a = &original;
  const Condition* b = &copy;
  // Walks both chains in step and stops at the end of the shorter one. The two null checks after
  // the loop then fail if the depths differ.
  for (; a != nullptr && b != nullptr; a = a->subCondition, b = b->subCondition) {
    EXPECT_NE(a, b);
    EXPECT_EQ(a->conditionOperator, b->conditionOperator);
    // Must be an ASSERT, since the loop below indexes both vectors by the size of the first. It
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(a->expressions.size(), b->expressions.size());
    for (std::size_t i = 0; i < a->expressions.size(); ++i) {
      EXPECT_EQ(a->expressions[i].leftOperand, b->expressions[i].leftOperand);
    }
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

// The result of toString is dropped, so an invalid condition and a valid one without predicates
// both give "".
std::string textOf(const Condition& condition) {
  kq_utf8string out;
  condition.toString(out);
  return out.str();
}

// Each level has a different predicate, so a lost or swapped level changes the text. The
// connective of the last level is not written, as it has one predicate and nothing nested.
const std::vector<Level> kThreeLevels = {
    {Query::CondAnd, {kA1}}, {Query::CondOr, {kBLess2}}, {Query::CondAnd, {kNotCLike}}};
const char* const kThreeLevelsText = "( A = 1 )AND( ( B < 2 )OR( ( NOT( C LIKE 'X%' ) ) ) )";

TEST(Condition, CopyConstructionIsDeepAndIndependent) {
  const Condition original = chain(kThreeLevels);
  Condition copy(original);
  expectIndependentCopy(original, copy);
  // Edits the deepest and the middle level of the copy; a node shared with the original would show
  // up in the original's text.
  copy.subCondition->subCondition->expressions[0].leftOperand = "Z";
  copy.subCondition->conditionOperator = Query::CondAnd;
  EXPECT_EQ(textOf(original), kThreeLevelsText);
  // Deletes the copy's chain. The original must still have its two nested levels afterwards, which
  // fails if any node had two owners.
  copy.clear();
  EXPECT_EQ(depthBelow(original), 2u);
  EXPECT_EQ(textOf(original), kThreeLevelsText);
}

TEST(Condition, CopyAssignmentReplacesTheOldChain) {
  const Condition original = chain(kThreeLevels);
  // Four levels against the three of the original, so a leftover fourth level would be found by
  // the depth check.
  Condition target = chain({{Query::CondOr, {kB2}},
                            {Query::CondOr, {kB2}},
                            {Query::CondOr, {kB2}},
                            {Query::CondOr, {kB2}}});
  target = original;
  expectIndependentCopy(original, target);
  EXPECT_EQ(textOf(target), kThreeLevelsText);
}

TEST(Condition, SelfAssignmentKeepsEverything) {
  Condition condition = chain(kThreeLevels);
  Condition& alias = condition;
  // Both sides are the same object, so an assignment that cleared its target first would have
  // nothing left to copy.
  condition = alias;
  EXPECT_EQ(textOf(condition), kThreeLevelsText);
  // Moving onto itself must keep the content too, a promise the standard containers do not make.
  condition = std::move(alias);
  EXPECT_EQ(textOf(condition), kThreeLevelsText);
}

TEST(Condition, AssignmentFromItsOwnNestedCondition) {
  Condition copied = chain(kThreeLevels);
  // The source is owned by the target. It has to be copied before the old chain is deleted, or the
  // copy would read freed memory.
  copied = *copied.subCondition;
  EXPECT_EQ(textOf(copied), "( B < 2 )OR( ( NOT( C LIKE 'X%' ) ) )");

  Condition moved = chain(kThreeLevels);
  // Same overlap for a move: the nested content must be taken out before the node that held it is
  // destroyed. Levels two and three of the chain remain.
  moved = std::move(*moved.subCondition);
  EXPECT_EQ(textOf(moved), "( B < 2 )OR( ( NOT( C LIKE 'X%' ) ) )");
}

TEST(Condition, AssignmentIntoItsOwnNestedCondition) {
  // A condition copied below itself owns a copy of its old chain.
  Condition copied = chain({{Query::CondAnd, {kA1}}, {Query::CondOr, {kB2}}});
  *copied.subCondition = copied;
  // The nested level receives the chain as it was before the assignment, "( A = 1 )AND( ( B <> 2 )
  // )", so the result is three levels deep and not endless.
  EXPECT_EQ(textOf(copied), "( A = 1 )AND( ( A = 1 )AND( ( B <> 2 ) ) )");

  // Moved below itself it cannot own its own chain: only the predicates move.
  Condition moved = chain({{Query::CondAnd, {kA1}}, {Query::CondOr, {kB2}}});
  // Kept before the move so that the checks can tell whether the same node is still in place.
  Condition* nested = moved.subCondition;
  *nested = std::move(moved);
  // The outer condition stays the owner of the nested one. Handing the pointer over would make the
  // nested condition own itself.
  EXPECT_EQ(moved.subCondition, nested);
  EXPECT_EQ(nested->subCondition, nullptr);
  EXPECT_TRUE(moved.expressions.empty());
  EXPECT_EQ(textOf(*nested), "( A = 1 )");
}

TEST(Condition, MoveTakesTheChainAndLeavesTheSourceEmpty) {
  Condition source = chain(kThreeLevels);
  // The address is compared after each move: an equal pointer means the node was handed over, not
  // copied.
  const Condition* nested = source.subCondition;
  Condition moved(std::move(source));
  EXPECT_EQ(moved.subCondition, nested);
  EXPECT_EQ(source.subCondition, nullptr);  // NOLINT: moved-from state is specified here
  EXPECT_TRUE(source.expressions.empty());
  EXPECT_EQ(textOf(moved), kThreeLevelsText);

  // This target has a nested level of its own, which the move assignment must replace with the
  // node taken over.
  Condition target = chain({{Query::CondOr, {kB2}}, {Query::CondOr, {kB2}}});
  target = std::move(moved);
  EXPECT_EQ(target.subCondition, nested);
  EXPECT_EQ(moved.subCondition, nullptr);  // NOLINT
  EXPECT_EQ(textOf(target), kThreeLevelsText);
}

}  // namespace
