/*
 * Nodes live in one vector and refer to each other by index, so the links stay valid when the
 * vector grows. Operands are added first; join, negate and group then take their indices. A
 * refused step returns -1, which must not be passed back in as a node.
 */
#include "parse/ConditionTree.h"

namespace kqdql {

int ConditionTree::add(const Node& node) {
  nodes_.push_back(node);
  return static_cast<int>(nodes_.size() - 1);
}

int ConditionTree::predicate(TextSpan left, KQDataQueryLanguage::Operator op, TextSpan right,
                             bool negated, TextSpan place) {
  Node node{Kind::Predicate};
  node.negated = negated;
  node.op = op;
  node.left = left;
  node.right = right;
  node.place = place;
  return add(node);
}

int ConditionTree::join(int a, KQDataQueryLanguage::ConditionOperator connective,
                        TextSpan connectivePlace, int b) {
  if (nodes_[a].kind == Kind::Chain) {
    // A chain made by an earlier join at this level, not one in
    // parentheses (that is a group).
    if (nodes_[a].connective != connective) {
      return refuse("AND and OR are mixed without parentheses", connectivePlace);
    }
    // For a AND b AND c, the first join makes chain 2 from nodes 0 and 1; c is node 3, so this
    // links 1 to 3 and returns 2 again.
    nodes_[nodes_[a].last].next = b;
    nodes_[a].last = b;
    nodes_[a].place.end = nodes_[b].place.end;
    return a;
  }
  Node chain{Kind::Chain};
  chain.connective = connective;
  chain.first = a;
  chain.last = b;
  chain.place = {nodes_[a].place.begin, nodes_[b].place.end};
  nodes_[a].next = b;
  return add(chain);
}

int ConditionTree::negate(int operand, TextSpan place) {
  // Parentheses are looked through: NOT ((a = 1)) marks the predicate itself, and the index
  // returned leaves the groups behind.
  const int predicate = unwrap(operand);
  Node& inner = nodes_[predicate];
  if (inner.kind != Kind::Predicate) return refuse("NOT applies to one predicate only", place);
  if (inner.negated) return refuse("A predicate can be negated only once", place);
  inner.negated = true;
  inner.place = place;
  return predicate;
}

int ConditionTree::group(int inner, TextSpan place) {
  Node node{Kind::Group};
  node.first = inner;
  node.place = place;
  return add(node);
}

int ConditionTree::unwrap(int node) const noexcept {
  while (nodes_[node].kind == Kind::Group) node = nodes_[node].first;
  return node;
}

bool ConditionTree::isPredicateRun(
    int node, KQDataQueryLanguage::ConditionOperator connective) const noexcept {
  const Node& run = nodes_[node];
  if (run.kind == Kind::Predicate) return true;
  if (run.connective != connective) return false;
  for (int p = run.first; p != -1; p = nodes_[p].next) {
    // Operands are not unwrapped, because build() passes each one straight to addExpression; a
    // group here therefore ends the run.
    if (nodes_[p].kind != Kind::Predicate) return false;
  }
  return true;
}

}  // namespace kqdql
