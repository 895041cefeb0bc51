// kqdql._native: the library's public operations for the kqdql package.
// Each takes and gives the classes of kqdql._model; texts cross as str.
// The interpreter lock is released while the library works, so threads
// parse in parallel.
#include <pybind11/pybind11.h>

#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "kqdql/version.h"
#include "names.h"
#include "procedure.h"
#include "statement.h"
#include "text.h"

namespace kqdql::python {

namespace {

using Query = KQDataQueryLanguage;
using Release = py::gil_scoped_release;

// One parse entry of the library: parse or parseStatement.
using ParseEntry = bool (*)(const kq_utf8string&, Query&, kq_utf8string*,
                            std::vector<KQDiagnostic>*);

// Runs work, which reads text, without the lock; raises ParseError with
// what it reported when it refused.
template <typename Work>
void runOrRaise(const kq_utf8string& text, Work work) {
  // Both outlive the unlocked block below because raiseParseError builds Python objects from them,
  // which needs the lock held again.
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  bool accepted = false;
  {
    // The lock is held again when this scope ends, also when work throws, so work itself must not
    // touch a Python object. The refusal is tested after the scope for the same reason.
    Release release;
    accepted = work(error, diagnostics);
  }
  if (!accepted) raiseParseError(text, diagnostics, error);
}

// The str is copied to UTF-8 while the lock is held, so the library reads bytes that belong to
// this call while other threads run. The statement becomes Python objects after runOrRaise
// returns, which it does only for accepted text; a refusal leaves by exception and the partly
// filled statement is dropped.
py::object parseWith(ParseEntry entry, py::handle object) {
  const kq_utf8string text = utf8Of(object, "text");
  Query statement;
  runOrRaise(text, [&](kq_utf8string& error, std::vector<KQDiagnostic>& diagnostics) {
    return entry(text, statement, &error, &diagnostics);
  });
  return toPython(statement);
}

py::object parseStatement(py::handle text) { return parseWith(&Query::parseStatement, text); }

py::object parse(py::handle text) {
  // The cast fixes which signature of parse is taken: the one ParseEntry describes, with both
  // error and diagnostics.
  return parseWith(static_cast<ParseEntry>(&Query::parse), text);
}

// The text write gives of a Model filled from object, written without the
// lock; None when write refuses.
template <typename Model, typename Write>
py::object writtenOrNone(py::handle object, Write write) {
  // The model starts fresh on each call, which matters because fromPython appends to its lists and
  // does not clear them.
  Model model;
  // This reads Python attributes and so runs before the lock is released. A field of the wrong
  // type or spelling raises here; None is left for a model that could be filled but that write
  // refuses.
  fromPython(object, model);
  kq_utf8string out;
  bool written = false;
  {
    Release release;
    written = write(model, out);
  }
  if (!written) return py::none();
  return strOf(out);
}

py::object render(py::handle object) {
  return writtenOrNone<Query>(object, [](const Query& statement, kq_utf8string& out) {
    return Query::toString(statement, out);
  });
}

// The result is a plain bool, so no Python object is made while the lock is away. The release is
// declared after text and therefore ends before text is destroyed.
bool isProcedureDocument(py::handle object) {
  const kq_utf8string text = utf8Of(object, "text");
  Release release;
  return Query::isStoredProcedureDQL(text);
}

// Tokens come from the library with byte offsets, while Python slices by character. In "é = 1" the
// "=" lies at byte 3 with length 1, since "é" takes two bytes; the token gets start 2 and end 3,
// so text[2:3] is "=".
py::list tokenize(py::handle object) {
  const kq_utf8string text = utf8Of(object, "text");
  std::vector<KQToken> tokens;
  {
    Release release;
    Query::tokenize(text, tokens);
  }
  const py::object tokenClass = modelClass("Token");
  // This keeps a reference to the bytes of text and no copy, so text must stay alive and unchanged
  // for the whole loop.
  StrIndices indices(text);
  py::list list;
  for (const KQToken& token : tokens) {
    const std::size_t start = indices.start(token.offset);
    const std::size_t end = indices.end(token.offset, token.length);
    list.append(tokenClass(tokenKindName(token.kind), token.line, token.column, start, end));
  }
  return list;
}

py::object procedureFromXml(py::handle object) {
  const kq_utf8string text = utf8Of(object, "text");
  KQStoredProcedure procedure;
  runOrRaise(text, [&](kq_utf8string& error, std::vector<KQDiagnostic>& diagnostics) {
    return KQStoredProcedure::parse(text, procedure, &error, &diagnostics);
  });
  return toPython(procedure);
}

py::object procedureToXml(py::handle object) {
  return writtenOrNone<KQStoredProcedure>(
      object, [](const KQStoredProcedure& procedure, kq_utf8string& out) {
        return KQStoredProcedure::toString(procedure, out);
      });
}

// One library call fills both results. When it refuses, runOrRaise throws before the tuple is
// made, so a caller does not see columns without their procedure.
py::tuple storedProcedureQuery(py::handle object) {
  const kq_utf8string text = utf8Of(object, "text");
  std::vector<Query::Column> columns;
  KQStoredProcedure procedure;
  runOrRaise(text, [&](kq_utf8string& error, std::vector<KQDiagnostic>& diagnostics) {
    return Query::getStoredProcedureDQLSpec(text, columns, procedure, &error, &diagnostics);
  });
  return py::make_tuple(toPython(columns), toPython(procedure));
}

// The spelling is checked first: an unknown one raises ValueError naming Parameter.type before the
// library is asked.
py::str defaultFormat(py::handle type) {
  kq_utf8string format;
  KQStoredProcedure::Parameter::defaultFormatString(paramTypeNamed(type, "Parameter.type"), format);
  return strOf(format);
}

}  // namespace

}  // namespace kqdql::python

// The bound functions take py::handle, which lets pybind11 pass an object of any type through. The
// checks in utf8Of and the fromPython functions then decide, so a wrong argument gets an error
// that names the argument or field.
PYBIND11_MODULE(_native, module) {
  using namespace kqdql::python;
  module.doc() = "The kqdql library's operations; use the kqdql package, not this module.";
  module.def(
      "version", [] { return py::str(kqdqlVersion()); },
      "The version of the library the module is built with.");
  module.def("parse_statement", &parseStatement, py::arg("text"),
             "The whole statement of text; raises kqdql.ParseError.");
  module.def("parse", &parse, py::arg("text"),
             "The select list and FROM list of text; raises kqdql.ParseError.");
  module.def("render", &render, py::arg("statement"),
             "The DQL text of a kqdql.Statement, None when it is not valid.");
  module.def("is_procedure_document", &isProcedureDocument, py::arg("text"),
             "True when text holds a complete stored-procedure document and no unterminated one.");
  module.def("tokenize", &tokenize, py::arg("text"), "The kqdql.Token list of text.");
  module.def("procedure_from_xml", &procedureFromXml, py::arg("text"),
             "The kqdql.Procedure of a procedure document; raises kqdql.ParseError.");
  module.def("procedure_to_xml", &procedureToXml, py::arg("procedure"),
             "The document of a kqdql.Procedure, None when it cannot be written.");
  module.def("stored_procedure_query", &storedProcedureQuery, py::arg("text"),
             "The columns and the procedure of a stored-procedure query; raises "
             "kqdql.ParseError.");
  module.def("default_format", &defaultFormat, py::arg("type"),
             "The format a parameter of the type starts with.");
}
