// The plain element classes of a statement: select and FROM items,
// predicates, GROUP BY and ORDER BY items. Condition has its own files.
#include <string>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "query/QueryText.h"

using kqdql::Query;

namespace {

// Empties out, then appends item's text with append unless item is
// invalid. An out that is one of item's own texts gets the text at the end.
template <typename Item, typename Append>
bool writeItem(const Item& item, kq_utf8string& out, Append append) {
  // This test has to come before the clear below: if out were the item's own name, clearing it
  // first would destroy the text that append is about to read.
  if (kqdql::isMemberOf(&out, item)) {
    return kqdql::writeAside(out,
                             [&](kq_utf8string& text) { return writeItem(item, text, append); });
  }
  // Cleared before the validity test, so a false result leaves out empty instead of holding its
  // earlier text.
  out.clear();
  // The append helpers check nothing themselves, so an invalid item has to be stopped here.
  if (!item.isValid()) return false;
  append(out.str());
  return true;
}

}  // namespace

// Column -------------------------------------------------------------------

Query::Column::Column(const kq_utf8string& name, const kq_utf8string& alias)
    : name(name), alias(alias) {}

void Query::Column::clear() {
  name.clear();
  alias.clear();
}

// The alias is optional and plays no part here; a cleared column is invalid until it gets a name.
bool Query::Column::isValid() const { return !name.empty(); }

bool Query::Column::toString(kq_utf8string& out) const {
  return writeItem(*this, out,
                   [this](std::string& text) { kqdql::appendNamedItem(text, name, alias); });
}

// Table --------------------------------------------------------------------

Query::Table::Table(const kq_utf8string& name, const kq_utf8string& alias)
    : name(name), alias(alias) {}

void Query::Table::clear() {
  name.clear();
  alias.clear();
}

bool Query::Table::isValid() const { return !name.empty(); }

// With name "T1" and alias "a" the result is "( T1 ) AS a"; with an empty alias it is just "T1".
bool Query::Table::toString(kq_utf8string& out) const {
  return writeItem(*this, out,
                   [this](std::string& text) { kqdql::appendNamedItem(text, name, alias); });
}

// ConditionExpression ------------------------------------------------------

Query::ConditionExpression::ConditionExpression(const kq_utf8string& left, Operator op,
                                                const kq_utf8string& right, bool negated)
    : negated(negated), leftOperand(left), op(op), rightOperand(right) {}

void Query::ConditionExpression::clear() {
  negated = false;
  leftOperand.clear();
  op = OpEqual;
  rightOperand.clear();
}

// Both operands are required whatever op holds, since appendExpression writes both sides for every
// operator.
bool Query::ConditionExpression::isValid() const {
  return !leftOperand.empty() && !rightOperand.empty();
}

// With operands "a" and "1", OpLess and negated set, this gives "NOT( a < 1 )".
bool Query::ConditionExpression::toString(kq_utf8string& out) const {
  return writeItem(*this, out, [this](std::string& text) { kqdql::appendExpression(text, *this); });
}

// Works on the argument, not on the op member. The pointer refers to a string literal, so it
// outlives this object and must not be freed; a value outside the enumeration gives "=".
const char* Query::ConditionExpression::Operator2String(Operator value) const {
  return kqdql::operatorText(value).data();
}

// GroupBy ------------------------------------------------------------------

Query::GroupBy::GroupBy(const kq_utf8string& column) : column(column) {}

void Query::GroupBy::clear() { column.clear(); }

bool Query::GroupBy::isValid() const { return !column.empty(); }

bool Query::GroupBy::toString(kq_utf8string& out) const {
  return writeItem(*this, out, [this](std::string& text) { kqdql::appendText(text, column); });
}

// OrderBy ------------------------------------------------------------------

Query::OrderBy::OrderBy(const kq_utf8string& column, SortOrder sortOrder)
    : sortOrder(sortOrder), column(column) {}

void Query::OrderBy::clear() {
  sortOrder = SortNone;
  column.clear();
}

bool Query::OrderBy::isValid() const { return !column.empty(); }

// Column "c" with SortDescending gives "c DESC"; with SortNone it gives "c" and no trailing blank.
bool Query::OrderBy::toString(kq_utf8string& out) const {
  return writeItem(*this, out, [this](std::string& text) { kqdql::appendOrderBy(text, *this); });
}

// SortNone and unknown values give an empty string, not a null pointer.
const char* Query::OrderBy::SortOrder2String(SortOrder value) const {
  return kqdql::sortOrderText(value).data();
}
