// The text of a condition: "( p1 AND p2 )", then the connective and the
// nested condition in its own parentheses, down the chain.
#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "query/QueryText.h"
#include "query/StatementTexts.h"

using Condition = KQDataQueryLanguage::Condition;

namespace kqdql {

// Written as a loop over the chain: each nested level opens "( " after the
// connective, and all the levels are closed together at the end.
void appendCondition(std::string& out, const Condition& condition) {
  if (condition.expressions.empty()) return;
  std::size_t openLevels = 0;
  const Condition* node = &condition;
  for (;;) {
    const std::string_view connective = connectiveText(node->conditionOperator);
    appendLiteral(out, "( ");
    bool first = true;
    for (const Query::ConditionExpression& expression : node->expressions) {
      if (!first) {
        out.push_back(' ');
        appendText(out, connective);
        out.push_back(' ');
      }
      first = false;
      appendExpression(out, expression);
    }
    appendLiteral(out, " )");
    // A nested condition without predicates ends the text, together with
    // everything below it.
    const Condition* nested = node->subCondition;
    if (nested == nullptr || nested->expressions.empty()) break;
    appendText(out, connective);
    appendLiteral(out, "( ");
    ++openLevels;
    node = nested;
  }
  for (; openLevels > 0; --openLevels) appendLiteral(out, " )");
}

}  // namespace kqdql

bool Condition::toString(kq_utf8string& out) const {
  if (kqdql::holdsText(*this, &out)) {
    return kqdql::writeAside(out, [this](kq_utf8string& text) { return toString(text); });
  }
  out.clear();
  if (!isValid()) return false;
  kqdql::appendCondition(out.str(), *this);
  return true;
}

const char* Condition::ConditionOperator2String(ConditionOperator value) const {
  return kqdql::connectiveText(value).data();
}
