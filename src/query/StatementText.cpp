// KQDataQueryLanguage::toString: the statement as DQL text, one clause
// keyword per line, items indented by two blanks, CR LF line ends.
#include <string>
#include <string_view>
#include <vector>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "query/QueryText.h"
#include "query/StatementTexts.h"

namespace kqdql {
namespace {

// Select and FROM items: one per line, every line but the last ending in
// ", ".
template <typename Item>
void appendItemLines(std::string& out, const std::vector<Item>& items) {
  bool first = true;
  for (const Item& item : items) {
    if (!first) appendLiteral(out, ", \r\n");
    first = false;
    appendLiteral(out, "  ");
    appendNamedItem(out, item.name, item.alias);
  }
}

// GROUP BY and ORDER BY items stay on one line: ", " then the indent
// before every item but the first.
template <typename Item, typename AppendItem>
void appendItemRun(std::string& out, const std::vector<Item>& items, AppendItem appendItem) {
  bool first = true;
  for (const Item& item : items) {
    if (!first) appendLiteral(out, ", ");
    first = false;
    appendLiteral(out, "  ");
    appendItem(out, item);
  }
}

// WHERE and HAVING: the condition's text inside one more pair of
// parentheses; nothing at all for a condition without predicates.
void appendConditionClause(std::string& out, std::string_view keywordLine,
                           const Query::Condition& condition) {
  if (condition.expressions.empty()) return;
  appendText(out, keywordLine);
  appendLiteral(out, "  ( ");
  appendCondition(out, condition);
  appendLiteral(out, " )");
}

}  // namespace

void appendStatement(std::string& out, const Query& query) {
  if (query.distinctType() == Query::SelectDistinct) {
    appendLiteral(out, "SELECT DISTINCT \r\n");
  } else {
    appendLiteral(out, "SELECT \r\n");
  }
  if (query.allColumns()) {
    appendLiteral(out, "  * ");
  } else {
    appendItemLines(out, query.columns());
  }
  if (!query.tables().empty()) {
    appendLiteral(out, "\r\nFROM \r\n");
    appendItemLines(out, query.tables());
  }
  appendConditionClause(out, "\r\nWHERE \r\n", query.condition());
  if (!query.groupBy().empty()) {
    appendLiteral(out, "\r\nGROUP BY \r\n");
    appendItemRun(out, query.groupBy(), [](std::string& text, const Query::GroupBy& item) {
      appendText(text, item.column);
    });
  }
  appendConditionClause(out, "\r\nHAVING \r\n", query.havingCondition());
  if (!query.orderBy().empty()) {
    appendLiteral(out, "\r\nORDER BY \r\n");
    appendItemRun(out, query.orderBy(), appendOrderBy);
  }
  appendLiteral(out, "\r\n");
}

}  // namespace kqdql

bool KQDataQueryLanguage::toString(const KQDataQueryLanguage& query, kq_utf8string& out,
                                   kq_utf8string* /*error: never written*/) {
  // An out that is one of the texts written gets the text at the end.
  if (kqdql::holdsItemText(query, &out)) {
    return kqdql::writeAside(out, [&query](kq_utf8string& text) { return toString(query, text); });
  }
  out.clear();
  try {
    if (!query.isValid()) return false;
    kqdql::appendStatement(out.str(), query);
    return true;
  } catch (...) {
    // Memory exhausted or any other failure while writing: no partial text.
    out.clear();
    return false;
  }
}

const kq_utf8string& KQDataQueryLanguage::toString() {
  // The static writer empties its output first and leaves it empty on
  // failure, so it can write into the cache directly and reuse its storage
  // (the cache is not one of the texts it reads).
  cachedText_.clear();
  toString(*this, cachedText_);
  return cachedText_;
}
