// The stored procedure between the library's model and kqdql._model's
// Procedure and Parameter classes.
#ifndef KQDQL_PYTHON_PROCEDURE_H
#define KQDQL_PYTHON_PROCEDURE_H

#include <pybind11/pybind11.h>

#include "KQStoredProcedure.h"

namespace kqdql::python {

namespace py = pybind11;

// A kqdql.Procedure holding the procedure's fields and parameters.
py::object toPython(const KQStoredProcedure& procedure);

// Fills procedure from a kqdql.Procedure, or any object with its
// attributes, through the library's setters. TypeError or ValueError,
// naming the field, for a field the library cannot hold.
void fromPython(py::handle object, KQStoredProcedure& procedure);

}  // namespace kqdql::python

#endif
