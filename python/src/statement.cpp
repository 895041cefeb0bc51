/*
 * Converts a whole query statement between the library's model and the Python classes. Plain lists
 * such as columns and tables are copied item by item, while WHERE and HAVING share a pair of
 * helpers that turn a linked chain of conditions into nested Python objects and back. Inward,
 * values are checked as they are read, and the first bad one ends the conversion by exception. All
 * of it needs the interpreter lock.
 */
#include "statement.h"

#include <unordered_set>

#include "names.h"
#include "text.h"

namespace kqdql::python {

namespace {

using Query = KQDataQueryLanguage;

// The classes of kqdql._model, looked up once per conversion.
struct Classes {
  py::object column = modelClass("Column");
  py::object table = modelClass("Table");
  py::object predicate = modelClass("Predicate");
  py::object condition = modelClass("Condition");
  py::object orderBy = modelClass("OrderBy");
};

// None for a clause that is absent: no predicates and no nested condition.
py::object conditionToPython(const Classes& classes, const Query::Condition& condition) {
  // Both tests are needed: a level without predicates that still has a nested condition is kept,
  // as a Condition with an empty list.
  if (condition.expressions.empty() && condition.subCondition == nullptr) return py::none();
  // The pointers are borrowed from the chain, which must not change until the loop below is done.
  std::vector<const Query::Condition*> levels;
  for (const auto* level = &condition; level != nullptr; level = level->subCondition)
    levels.push_back(level);
  // Built from the innermost level outwards, each holding the one after it.
  py::object nested = py::none();
  // A Python Condition takes its nested one when it is made, so the inner one must exist first.
  // For a chain A, B, C the levels are walked backwards: C is made with None, B with C, then A
  // with B, and A is returned.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    py::list expressions;
    for (const auto& predicate : (*level)->expressions) {
      expressions.append(classes.predicate(strOf(predicate.leftOperand), operatorName(predicate.op),
                                           strOf(predicate.rightOperand), predicate.negated));
    }
    nested = classes.condition(connectiveName((*level)->conditionOperator), expressions, nested);
  }
  return nested;
}

py::list columnsToPython(const Classes& classes, const std::vector<Query::Column>& columns) {
  py::list list;
  for (const auto& column : columns)
    list.append(classes.column(strOf(column.name), strOf(column.alias)));
  return list;
}

// None as object leaves condition untouched; a fresh one then stays empty, which conditionToPython
// shows as None again. Otherwise the first Python level fills condition itself and each nested one
// fills a new level below it.
void conditionFromPython(py::handle object, Query::Condition& condition, const char* what) {
  // Objects are compared by identity, not equality, so two equal conditions in one chain are fine.
  // Each level has a single successor, so meeting the same object again means the walk would not
  // end: a condition nested in itself is caught on the second round.
  std::unordered_set<PyObject*> seen;
  Query::Condition* level = &condition;
  for (py::object current = py::reinterpret_borrow<py::object>(object); !current.is_none();) {
    if (!seen.insert(current.ptr()).second)
      throw py::value_error(std::string(what) + ": the chain of nested conditions loops");
    level->conditionOperator = connectiveNamed(current.attr("operator"), "Condition.operator");
    for (const py::handle predicate :
         listOf(current.attr("expressions"), "Condition.expressions")) {
      level->expressions.emplace_back(utf8Of(predicate.attr("left"), "Predicate.left"),
                                      operatorNamed(predicate.attr("op"), "Predicate.op"),
                                      utf8Of(predicate.attr("right"), "Predicate.right"),
                                      truthOf(predicate.attr("negated")));
    }
    current = current.attr("nested");
    if (!current.is_none()) {
      // The new level is linked in before it is filled, so it can be reached from condition even
      // if reading its fields raises. It is made only when there is something to put in it, so a
      // chain gets no empty level at its end.
      level->subCondition = new Query::Condition;
      level = level->subCondition;
    }
  }
}

}  // namespace

py::list toPython(const std::vector<Query::Column>& columns) {
  // The temporary Classes lasts until the call has returned, which is as long as columnsToPython
  // uses it.
  return columnsToPython(Classes(), columns);
}

py::object toPython(const Query& statement) {
  const Classes classes;
  py::list tables;
  for (const auto& table : statement.tables())
    tables.append(classes.table(strOf(table.name), strOf(table.alias)));
  py::list groupBy;
  for (const auto& item : statement.groupBy()) groupBy.append(strOf(item.column));
  py::list orderBy;
  for (const auto& item : statement.orderBy())
    orderBy.append(classes.orderBy(strOf(item.column), sortOrderName(item.sortOrder)));
  return modelClass("Statement")(
      py::arg("distinct") = statement.distinctType() == Query::SelectDistinct,
      py::arg("all_columns") = statement.allColumns(),
      py::arg("columns") = columnsToPython(classes, statement.columns()),
      py::arg("tables") = tables,
      py::arg("where") = conditionToPython(classes, statement.condition()),
      py::arg("group_by") = groupBy,
      py::arg("having") = conditionToPython(classes, statement.havingCondition()),
      py::arg("order_by") = orderBy);
}

// The lists are appended to and not cleared, so statement must be fresh, as writtenOrNone
// provides. After an exception it holds the fields read so far.
void fromPython(py::handle object, Query& statement) {
  // Flags go by truth and not by type, so 1 or a non-empty str such as "no" counts as true.
  statement.distinctType(truthOf(object.attr("distinct")) ? Query::SelectDistinct
                                                          : Query::SelectAll);
  statement.allColumns(truthOf(object.attr("all_columns")));
  for (const py::handle column : listOf(object.attr("columns"), "Statement.columns")) {
    statement.columns().emplace_back(utf8Of(column.attr("name"), "Column.name"),
                                     utf8Of(column.attr("alias"), "Column.alias"));
  }
  for (const py::handle table : listOf(object.attr("tables"), "Statement.tables")) {
    statement.tables().emplace_back(utf8Of(table.attr("name"), "Table.name"),
                                    utf8Of(table.attr("alias"), "Table.alias"));
  }
  conditionFromPython(object.attr("where"), statement.condition(), "Statement.where");
  // These items are plain str and not objects with attributes, so an int among them raises
  // TypeError naming "Statement.group_by item".
  for (const py::handle column : listOf(object.attr("group_by"), "Statement.group_by"))
    statement.groupBy().emplace_back(utf8Of(column, "Statement.group_by item"));
  conditionFromPython(object.attr("having"), statement.havingCondition(), "Statement.having");
  for (const py::handle item : listOf(object.attr("order_by"), "Statement.order_by")) {
    statement.orderBy().emplace_back(utf8Of(item.attr("column"), "OrderBy.column"),
                                     sortOrderNamed(item.attr("order"), "OrderBy.order"));
  }
}

}  // namespace kqdql::python
