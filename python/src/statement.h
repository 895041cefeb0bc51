// The statement between the library's model and kqdql._model's classes.
// Condition chains are walked in loops, so any depth is safe.
#ifndef KQDQL_PYTHON_STATEMENT_H
#define KQDQL_PYTHON_STATEMENT_H

#include <pybind11/pybind11.h>

#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql::python {

namespace py = pybind11;

// A kqdql.Statement holding the statement's fields.
py::object toPython(const KQDataQueryLanguage& statement);
// A list of kqdql.Column.
py::list toPython(const std::vector<KQDataQueryLanguage::Column>& columns);

// Fills statement from a kqdql.Statement, or any object with its
// attributes. TypeError or ValueError, naming the field, for a field the
// library cannot hold; ValueError for a chain of conditions that loops.
void fromPython(py::handle object, KQDataQueryLanguage& statement);

}  // namespace kqdql::python

#endif
