// The plain element classes of a statement: select and FROM items,
// predicates, GROUP BY and ORDER BY items. Condition has its own files.
#include "KQDataQueryLanguage.h"
#include "query/QueryText.h"

using kqdql::Query;

// Column -------------------------------------------------------------------

Query::Column::Column(const kq_utf8string& name, const kq_utf8string& alias)
    : name(name), alias(alias) {}

void Query::Column::clear() {
  name.clear();
  alias.clear();
}

bool Query::Column::isValid() const { return !name.empty(); }

bool Query::Column::toString(kq_utf8string& out) const {
  out.clear();
  if (!isValid()) return false;
  kqdql::appendNamedItem(out.str(), name, alias);
  return true;
}

// Table --------------------------------------------------------------------

Query::Table::Table(const kq_utf8string& name, const kq_utf8string& alias)
    : name(name), alias(alias) {}

void Query::Table::clear() {
  name.clear();
  alias.clear();
}

bool Query::Table::isValid() const { return !name.empty(); }

bool Query::Table::toString(kq_utf8string& out) const {
  out.clear();
  if (!isValid()) return false;
  kqdql::appendNamedItem(out.str(), name, alias);
  return true;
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

bool Query::ConditionExpression::isValid() const {
  return !leftOperand.empty() && !rightOperand.empty();
}

bool Query::ConditionExpression::toString(kq_utf8string& out) const {
  out.clear();
  if (!isValid()) return false;
  kqdql::appendExpression(out.str(), *this);
  return true;
}

const char* Query::ConditionExpression::Operator2String(Operator value) const {
  return kqdql::operatorText(value).data();
}

// GroupBy ------------------------------------------------------------------

Query::GroupBy::GroupBy(const kq_utf8string& column) : column(column) {}

void Query::GroupBy::clear() { column.clear(); }

bool Query::GroupBy::isValid() const { return !column.empty(); }

bool Query::GroupBy::toString(kq_utf8string& out) const {
  out.clear();
  if (!isValid()) return false;
  kqdql::appendText(out.str(), column);
  return true;
}

// OrderBy ------------------------------------------------------------------

Query::OrderBy::OrderBy(const kq_utf8string& column, SortOrder sortOrder)
    : sortOrder(sortOrder), column(column) {}

void Query::OrderBy::clear() {
  sortOrder = SortNone;
  column.clear();
}

bool Query::OrderBy::isValid() const { return !column.empty(); }

bool Query::OrderBy::toString(kq_utf8string& out) const {
  out.clear();
  if (!isValid()) return false;
  kqdql::appendOrderBy(out.str(), *this);
  return true;
}

const char* Query::OrderBy::SortOrder2String(SortOrder value) const {
  return kqdql::sortOrderText(value).data();
}
