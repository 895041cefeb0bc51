/*
 * Translates the library's enumerators to spellings and back through one constant table per
 * enumeration. Outward, nameOf searches a table by value; inward, named searches the same table by
 * text, so a listed value survives the way out and back. Token kinds go outward only. The tables
 * are constant and no state is shared between calls, but results and errors are Python objects, so
 * callers must hold the interpreter lock.
 */
#include "names.h"

#include <string>

#include "text.h"

namespace kqdql::python {

namespace {

// One row of a table. The name points to a string literal, which lasts as long as the program, so
// rows can be constants and own nothing.
template <typename Enum>
struct Spelling {
  Enum value;
  const char* name;
};

using Query = KQDataQueryLanguage;
using Procedure = KQStoredProcedure;

// An enumerator without a row here still converts outward, as its number, but has no spelling that
// operatorNamed accepts. A new operator therefore needs a row before Python code can pass it in.
constexpr Spelling<Query::Operator> kOperators[] = {{Query::OpEqual, "="},
                                                    {Query::OpNotEqual, "<>"},
                                                    {Query::OpGreater, ">"},
                                                    {Query::OpGreaterOrEqual, ">="},
                                                    {Query::OpLess, "<"},
                                                    {Query::OpLessOrEqual, "<="},
                                                    {Query::OpLike, "LIKE"},
                                                    {Query::OpIsNull, "IS NULL"},
                                                    {Query::OpIsNotNull, "IS NOT NULL"},
                                                    {Query::OpIn, "IN"}};
constexpr Spelling<Query::ConditionOperator> kConnectives[] = {{Query::CondAnd, "AND"},
                                                               {Query::CondOr, "OR"}};
// SortNone has no row on purpose of the two sort order functions below, which treat it as None
// before they reach the table.
constexpr Spelling<Query::SortOrder> kSortOrders[] = {{Query::SortAscending, "ASC"},
                                                      {Query::SortDescending, "DESC"}};
// Inward, these are matched byte for byte, so "UInt8" is accepted while "uint8" or "UInt8 " raises
// ValueError.
constexpr Spelling<Procedure::ParamType> kParamTypes[] = {
    {Procedure::Default, "Default"},    {Procedure::String, "String"},
    {Procedure::Binary, "Binary"},      {Procedure::UInt8, "UInt8"},
    {Procedure::SInt8, "SInt8"},        {Procedure::UInt16, "UInt16"},
    {Procedure::SInt16, "SInt16"},      {Procedure::UInt32, "UInt32"},
    {Procedure::SInt32, "SInt32"},      {Procedure::UInt64, "UInt64"},
    {Procedure::SInt64, "SInt64"},      {Procedure::Float32, "Float32"},
    {Procedure::Float64, "Float64"},    {Procedure::Time, "Time"},
    {Procedure::Date, "Date"},          {Procedure::TimeStamp, "TimeStamp"},
    {Procedure::RefCursor, "RefCursor"}};
constexpr Spelling<Procedure::ParamMode> kParamModes[] = {
    {Procedure::In, "In"}, {Procedure::Out, "Out"}, {Procedure::InOut, "InOut"}};
constexpr Spelling<KQToken::Kind> kTokenKinds[] = {
    {KQToken::Keyword, "keyword"},   {KQToken::Name, "name"},
    {KQToken::Quoted, "quoted"},     {KQToken::Number, "number"},
    {KQToken::Operator, "operator"}, {KQToken::Punctuation, "punctuation"},
    {KQToken::Comment, "comment"},   {KQToken::Document, "document"},
    {KQToken::Invalid, "invalid"}};

// A value outside the table, which a host may have stored, shows as its
// number, as the tool shows it.
template <typename Enum, std::size_t N>
py::str nameOf(const Spelling<Enum> (&table)[N], Enum value) {
  // A linear search is enough for tables this short, and the first matching row wins.
  for (const auto& spelling : table) {
    if (spelling.value == value) return py::str(spelling.name);
  }
  // The number is for display: named does not turn it back into the value, so a model holding such
  // a value can be shown but not rebuilt from what is shown.
  return py::str(std::to_string(static_cast<int>(value)));
}

// alsoNone, for a field that may be None, adds it to the spellings named.
template <typename Enum, std::size_t N>
Enum named(const Spelling<Enum> (&table)[N], py::handle name, const char* what,
           bool alsoNone = false) {
  // An object that is not a str skips the search and falls through to the ValueError below, so a
  // wrong type is reported with the same list of choices as a wrong spelling and not as a
  // TypeError. A str with lone surrogates raises from utf8Of instead.
  if (PyUnicode_Check(name.ptr())) {
    const kq_utf8string text = utf8Of(name, what);
    for (const auto& spelling : table) {
      if (text == spelling.name) return spelling.value;
    }
  }
  // The list of choices is built only once the search has failed. For "XOR" as a connective the
  // message reads: Condition.operator must be one of 'AND', 'OR', not 'XOR'.
  std::string choices;
  for (const auto& spelling : table) {
    choices += choices.empty() ? "" : ", ";
    choices += '\'' + std::string(spelling.name) + '\'';
  }
  if (alsoNone) choices += ", None";
  throw py::value_error(std::string(what) + " must be one of " + choices + ", not " +
                        py::repr(name).cast<std::string>());
}

}  // namespace

py::str operatorName(Query::Operator op) { return nameOf(kOperators, op); }
py::str connectiveName(Query::ConditionOperator connective) {
  return nameOf(kConnectives, connective);
}
// The return type is py::object and not py::str because None is one of the results.
py::object sortOrderName(Query::SortOrder order) {
  if (order == Query::SortNone) return py::none();
  return nameOf(kSortOrders, order);
}
py::str paramTypeName(Procedure::ParamType type) { return nameOf(kParamTypes, type); }
py::str paramModeName(Procedure::ParamMode mode) { return nameOf(kParamModes, mode); }
py::str tokenKindName(KQToken::Kind kind) { return nameOf(kTokenKinds, kind); }

Query::Operator operatorNamed(py::handle name, const char* what) {
  return named(kOperators, name, what);
}
Query::ConditionOperator connectiveNamed(py::handle name, const char* what) {
  return named(kConnectives, name, what);
}
Query::SortOrder sortOrderNamed(py::handle name, const char* what) {
  // None must be caught before named, which would refuse it as not being a str. The final true
  // only adds None to the choices in the error message; it does not make named accept it.
  if (name.is_none()) return Query::SortNone;
  return named(kSortOrders, name, what, true);
}
Procedure::ParamType paramTypeNamed(py::handle name, const char* what) {
  return named(kParamTypes, name, what);
}
Procedure::ParamMode paramModeNamed(py::handle name, const char* what) {
  return named(kParamModes, name, what);
}

}  // namespace kqdql::python
