/*
 * Copies a stored procedure field by field between the library's model and the Python classes.
 * Outward, the parameters are converted first and then handed to the Procedure class with the
 * other fields. Inward, each value is checked and converted before a setter gets it, so an error
 * can name the field at fault. Both directions touch Python objects and need the interpreter lock.
 */
#include "procedure.h"

#include <cstdint>
#include <limits>
#include <string>

#include "names.h"
#include "text.h"

namespace kqdql::python {

namespace {

using Procedure = KQStoredProcedure;

int32_t int32Of(py::handle value, const char* what) {
  // Python's bool is a subclass of int and passes PyLong_Check, so it is excluded by name;
  // otherwise True would be stored as 1.
  if (!PyLong_Check(value.ptr()) || PyBool_Check(value.ptr()))
    throw py::type_error(std::string(what) + " must be int, not " + Py_TYPE(value.ptr())->tp_name);
  int overflow = 0;
  // A number beyond long long makes this return -1 and set overflow without raising. The flag must
  // be tested too, since -1 alone is within range: 2**70 is caught by the flag, 2147483648 by the
  // comparison with the maximum.
  const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (overflow != 0 || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    throw py::value_error(std::string(what) + " must fit in 32 bits");
  return static_cast<int32_t>(number);
}

Procedure::Parameter parameterFromPython(py::handle object) {
  // The type comes first because the constructor presets the format from it.
  Procedure::Parameter parameter(paramTypeNamed(object.attr("type"), "Parameter.type"));
  parameter.name(utf8Of(object.attr("name"), "Parameter.name"));
  parameter.mode(paramModeNamed(object.attr("mode"), "Parameter.mode"));
  parameter.value(utf8Of(object.attr("value"), "Parameter.value"));
  // None keeps the type's own format, which the constructor preset.
  const py::object format = object.attr("format");
  // An empty str is not None, so it does replace the preset format.
  if (!format.is_none()) parameter.formatString(utf8Of(format, "Parameter.format"));
  parameter.prompt(utf8Of(object.attr("prompt"), "Parameter.prompt"));
  return parameter;
}

}  // namespace

py::object toPython(const Procedure& procedure) {
  const py::object parameterClass = modelClass("Parameter");
  py::list parameters;
  for (const auto& parameter : procedure.parameters()) {
    // The arguments go by keyword, so they depend on the names of the Python class's parameters
    // and not on their order.
    parameters.append(parameterClass(py::arg("name") = strOf(parameter.name()),
                                     py::arg("type") = paramTypeName(parameter.type()),
                                     py::arg("mode") = paramModeName(parameter.mode()),
                                     py::arg("value") = strOf(parameter.value()),
                                     py::arg("format") = strOf(parameter.formatString()),
                                     py::arg("prompt") = strOf(parameter.prompt())));
  }
  return modelClass("Procedure")(
      py::arg("name") = strOf(procedure.name()), py::arg("uid") = strOf(procedure.uid()),
      py::arg("qualifier") = strOf(procedure.qualifier()),
      py::arg("owner") = strOf(procedure.owner()), py::arg("type") = strOf(procedure.type()),
      py::arg("active_flux") = procedure.activeFlux(), py::arg("parameters") = parameters);
}

// The parameters are appended to those procedure already holds, so callers pass a fresh one. An
// exception midway leaves it partly filled, fit only to be dropped.
void fromPython(py::handle object, Procedure& procedure) {
  procedure.name(utf8Of(object.attr("name"), "Procedure.name"));
  procedure.uid(utf8Of(object.attr("uid"), "Procedure.uid"));
  procedure.qualifier(utf8Of(object.attr("qualifier"), "Procedure.qualifier"));
  procedure.owner(utf8Of(object.attr("owner"), "Procedure.owner"));
  procedure.type(utf8Of(object.attr("type"), "Procedure.type"));
  procedure.activeFlux(int32Of(object.attr("active_flux"), "Procedure.active_flux"));
  for (const py::handle parameter : listOf(object.attr("parameters"), "Procedure.parameters"))
    procedure.parameters().push_back(parameterFromPython(parameter));
}

}  // namespace kqdql::python
