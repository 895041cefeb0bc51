// ConditionTree: a WHERE or HAVING condition as read, before it becomes
// the chain a statement holds.
//
// The statement grammar reads predicates, NOT, parentheses, AND and OR as
// written; the tree keeps that shape, and build() lays it out as a chain:
// one level's predicates joined by one connective, then at most one nested
// condition joined by the same connective. What a chain cannot hold is
// refused with the place of the construct at fault.
#ifndef KQDQL_PARSE_CONDITIONTREE_H
#define KQDQL_PARSE_CONDITIONTREE_H

#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/TextSpan.h"

namespace kqdql {

class ConditionTree {
 public:
  // Why a condition was refused, and where.
  struct Refusal {
    const char* message = nullptr;
    TextSpan place{};
    explicit operator bool() const noexcept { return message != nullptr; }
  };

  // Each returns the new node's index; a node is given to at most one
  // other node. join and negate may refuse instead (see refusal()) and
  // then return -1.
  int predicate(TextSpan left, KQDataQueryLanguage::Operator op, TextSpan right, bool negated,
                TextSpan place);
  // a, then connective (at connectivePlace), then b.
  int join(int a, KQDataQueryLanguage::ConditionOperator connective, TextSpan connectivePlace,
           int b);
  // NOT operand; place covers both.
  int negate(int operand, TextSpan place);
  // ( inner ); place covers the parentheses.
  int group(int inner, TextSpan place);

  // Where node stands, as written.
  TextSpan placeOf(int node) const noexcept { return nodes_[node].place; }
  // The refusal of the last join or negate that returned -1.
  const Refusal& refusal() const noexcept { return refusal_; }

  // Writes the condition of root into out, a condition in its default
  // state, cutting the operands' texts with cut(span, text). False, with
  // refusal() set, when a chain cannot hold it; out may then hold part of
  // it. Memory exhaustion raises std::bad_alloc.
  template <typename Cut>
  bool build(int root, KQDataQueryLanguage::Condition& out, Cut cut);

 private:
  enum class Kind : unsigned char { Predicate, Chain, Group };
  struct Node {
    Kind kind;
    bool negated = false;                                                              // Predicate
    KQDataQueryLanguage::Operator op = KQDataQueryLanguage::OpEqual;                   // Predicate
    KQDataQueryLanguage::ConditionOperator connective = KQDataQueryLanguage::CondAnd;  // Chain
    TextSpan left{}, right{};                                                          // Predicate
    TextSpan place{};  // the whole node as written
    int first = -1;    // Chain: its first operand; Group: what it holds
    int last = -1;     // Chain: its last operand
    int next = -1;     // the operand after this one in its chain
  };

  int add(const Node& node);
  // What node stands for without the parentheses around it.
  int unwrap(int node) const noexcept;
  // Whether a chain's operand before its last can join the chain's own
  // predicates: a predicate, or a chain of predicates with connective.
  bool isPredicateRun(int node, KQDataQueryLanguage::ConditionOperator connective) const noexcept;
  int refuse(const char* message, TextSpan place) noexcept {
    refusal_ = {message, place};
    return -1;
  }
  template <typename Cut>
  void addExpression(const Node& node, KQDataQueryLanguage::Condition& out, Cut& cut) const;

  std::vector<Node> nodes_;
  Refusal refusal_;
};

template <typename Cut>
bool ConditionTree::build(int root, KQDataQueryLanguage::Condition& out, Cut cut) {
  KQDataQueryLanguage::Condition* level = &out;
  int node = unwrap(root);
  // Each round fills one level of the chain; the nested condition, when
  // there is one, is the next round's.
  for (;;) {
    const Node& current = nodes_[node];
    if (current.kind == Kind::Predicate) {
      addExpression(current, *level, cut);
      return true;
    }
    level->conditionOperator = current.connective;
    int nested = -1;
    for (int operand = current.first; operand != -1; operand = nodes_[operand].next) {
      const Node& item = nodes_[operand];
      if (item.kind == Kind::Predicate) {
        addExpression(item, *level, cut);
      } else if (item.next == -1) {
        nested = unwrap(operand);
      } else if (const int inner = unwrap(operand); isPredicateRun(inner, current.connective)) {
        const Node& run = nodes_[inner];
        if (run.kind == Kind::Predicate) {
          addExpression(run, *level, cut);
        } else {
          for (int p = run.first; p != -1; p = nodes_[p].next)
            addExpression(nodes_[p], *level, cut);
        }
      } else {
        refuse("A condition in parentheses must be the last operand of its AND or OR", item.place);
        return false;
      }
    }
    if (nested == -1) return true;
    level->subCondition = new KQDataQueryLanguage::Condition();
    level = level->subCondition;
    node = nested;
  }
}

template <typename Cut>
void ConditionTree::addExpression(const Node& node, KQDataQueryLanguage::Condition& out,
                                  Cut& cut) const {
  KQDataQueryLanguage::ConditionExpression& expression = out.expressions.emplace_back();
  expression.negated = node.negated;
  expression.op = node.op;
  cut(node.left, expression.leftOperand);
  cut(node.right, expression.rightOperand);
}

}  // namespace kqdql

#endif
