// The spellings the binding gives the library's enumerations: those of the
// kqdql tool's output (DQL's own for operators, connectives and sort
// orders, the XML form's for parameter types and modes), both ways.
#ifndef KQDQL_PYTHON_NAMES_H
#define KQDQL_PYTHON_NAMES_H

#include <pybind11/pybind11.h>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "KQToken.h"

namespace kqdql::python {

namespace py = pybind11;

py::str operatorName(KQDataQueryLanguage::Operator op);
py::str connectiveName(KQDataQueryLanguage::ConditionOperator connective);
// None for SortNone.
py::object sortOrderName(KQDataQueryLanguage::SortOrder order);
py::str paramTypeName(KQStoredProcedure::ParamType type);
py::str paramModeName(KQStoredProcedure::ParamMode mode);
py::str tokenKindName(KQToken::Kind kind);

// The enumerator a spelling names; ValueError, naming what and the
// spellings there are, for any other object.
KQDataQueryLanguage::Operator operatorNamed(py::handle name, const char* what);
KQDataQueryLanguage::ConditionOperator connectiveNamed(py::handle name, const char* what);
KQDataQueryLanguage::SortOrder sortOrderNamed(py::handle name, const char* what);
KQStoredProcedure::ParamType paramTypeNamed(py::handle name, const char* what);
KQStoredProcedure::ParamMode paramModeNamed(py::handle name, const char* what);

}  // namespace kqdql::python

#endif
