// A condition chain one million conditions deep, built by a host: deeper
// than any stack could follow by recursion. Validating, rendering, copying,
// moving, clearing and destroying it must neither recurse nor crash.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "samples.h"

namespace kqdql::test {
namespace {

constexpr std::size_t kDepth = 1000000;

// Each condition holds the predicate a = 1 and the next one as its nested
// condition; lastRight is the right operand of the deepest predicate.
void buildChain(Query::Condition& head, std::size_t depth, const char* lastRight = "1") {
  Query::Condition* link = &head;
  for (std::size_t level = 1; level <= depth; ++level) {
    link->expressions.emplace_back("a", Query::OpEqual, level == depth ? lastRight : "1");
    if (level < depth) {
      link->subCondition = new Query::Condition;
      link = link->subCondition;
    }
  }
}

// "( a = 1 )AND( " for every level but the last, "( a = 1 )", then " )"
// for every level but the last.
std::string chainText(std::size_t depth) {
  std::string text;
  text.reserve(depth * 16);
  for (std::size_t i = 1; i < depth; ++i) text += "( a = 1 )AND( ";
  text += "( a = 1 )";
  for (std::size_t i = 1; i < depth; ++i) text += " )";
  return text;
}

std::size_t chainDepth(const Query::Condition& head) {
  std::size_t depth = 0;
  for (const Query::Condition* c = &head; c != nullptr; c = c->subCondition) ++depth;
  return depth;
}

TEST(ConditionChain, MillionDeepConditionRendersCopiesMovesAndClears) {
  Query::Condition root;
  buildChain(root, kDepth);
  EXPECT_TRUE(root.isValid());

  kq_utf8string text;
  ASSERT_TRUE(root.toString(text));
  EXPECT_TRUE(text.str() == chainText(kDepth));

  Query::Condition copy(root);
  EXPECT_EQ(chainDepth(copy), kDepth);
  EXPECT_NE(copy.subCondition, root.subCondition);

  // An invalid predicate at the very bottom is found.
  Query::Condition* last = &copy;
  while (last->subCondition != nullptr) last = last->subCondition;
  last->expressions[0].rightOperand.clear();
  EXPECT_FALSE(copy.isValid());
  EXPECT_TRUE(root.isValid());

  Query::Condition assigned;
  assigned = copy;
  EXPECT_EQ(chainDepth(assigned), kDepth);
  Query::Condition moved(std::move(assigned));
  assigned = std::move(moved);
  EXPECT_FALSE(assigned.isValid());

  copy.clear();
  EXPECT_EQ(copy.subCondition, nullptr);
  EXPECT_EQ(chainDepth(root), kDepth);

  // One destroyed without a clear, on the heap; root and assigned are
  // destroyed on leaving, a million levels each.
  auto* onHeap = new Query::Condition(root);
  delete onHeap;
}

TEST(ConditionChain, MillionDeepStatementRendersCopiesAndClears) {
  Query q;
  q.allColumns(true);
  q.tables().emplace_back("t");
  buildChain(q.condition(), kDepth);
  buildChain(q.havingCondition(), 3);
  ASSERT_TRUE(q.isValid());

  const std::string expected = "SELECT \r\n  * \r\nFROM \r\n  t\r\nWHERE \r\n  ( " +
                               chainText(kDepth) + " )\r\nHAVING \r\n  ( " + chainText(3) +
                               " )\r\n";
  kq_utf8string text;
  ASSERT_TRUE(Query::toString(q, text));
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_TRUE(text.str() == expected);

  {
    const Query copy(q);
    EXPECT_EQ(chainDepth(copy.condition()), kDepth);
    EXPECT_NE(copy.condition().subCondition, q.condition().subCondition);
    kq_utf8string copied;
    ASSERT_TRUE(Query::toString(copy, copied));
    EXPECT_TRUE(copied == text);
  }

  Query assigned;
  assigned = q;
  EXPECT_EQ(chainDepth(assigned.condition()), kDepth);

  q.clear();
  EXPECT_EQ(q.condition().subCondition, nullptr);
  EXPECT_TRUE(q.condition().empty());
  EXPECT_EQ(chainDepth(assigned.condition()), kDepth);
}

TEST(ConditionChain, MillionDeepWithAnInvalidLastPredicateIsInvalid) {
  Query q;
  q.allColumns(true);
  q.tables().emplace_back("t");
  buildChain(q.havingCondition(), kDepth, "");
  EXPECT_FALSE(q.havingCondition().isValid());
  EXPECT_FALSE(q.isValid());
  kq_utf8string text("stale");
  EXPECT_FALSE(Query::toString(q, text));
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(q.toString().empty());
}

}  // namespace
}  // namespace kqdql::test
