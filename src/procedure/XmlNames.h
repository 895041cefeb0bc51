// The names of the procedure XML form: the thirteen element and attribute
// names, in UTF-16 and UTF-8 twins, and the names of the parameter types
// and modes. Constant data only, so nothing here runs when the library is
// loaded and every name is usable from the first call on.
#ifndef KQDQL_PROCEDURE_XMLNAMES_H
#define KQDQL_PROCEDURE_XMLNAMES_H

#include <cstddef>

namespace kqdql {

template <typename Char>
struct XmlNames;

template <>
struct XmlNames<char16_t> {
  static constexpr char16_t procedure[] = u"Procedure";
  static constexpr char16_t option[] = u"Option";
  static constexpr char16_t parameter[] = u"Parameter";
  static constexpr char16_t uid[] = u"uid";
  static constexpr char16_t qualifier[] = u"qualifier";
  static constexpr char16_t owner[] = u"owner";
  static constexpr char16_t name[] = u"name";
  static constexpr char16_t type[] = u"type";
  static constexpr char16_t value[] = u"value";
  static constexpr char16_t formatString[] = u"formatString";
  static constexpr char16_t prompt[] = u"prompt";
  static constexpr char16_t mode[] = u"mode";
  static constexpr char16_t activeFlux[] = u"ActiveFlux";
};

template <>
struct XmlNames<char> {
  static constexpr char procedure[] = "Procedure";
  static constexpr char option[] = "Option";
  static constexpr char parameter[] = "Parameter";
  static constexpr char uid[] = "uid";
  static constexpr char qualifier[] = "qualifier";
  static constexpr char owner[] = "owner";
  static constexpr char name[] = "name";
  static constexpr char type[] = "type";
  static constexpr char value[] = "value";
  static constexpr char formatString[] = "formatString";
  static constexpr char prompt[] = "prompt";
  static constexpr char mode[] = "mode";
  static constexpr char activeFlux[] = "ActiveFlux";
};

// True when text, NUL-terminated, is exactly the name. Reads text only up
// to its first difference from the name, so never past its terminator.
template <typename Char, std::size_t N>
constexpr bool isXmlName(const Char* text, const Char (&name)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text[i] != name[i]) return false;
  }
  return true;
}

// True when the NUL-terminated text of either width spells the ASCII name.
template <typename Char>
constexpr bool equalsAscii(const Char* text, const char* ascii) {
  std::size_t i = 0;
  for (; ascii[i] != '\0'; ++i) {
    if (text[i] != static_cast<Char>(ascii[i])) return false;
  }
  return text[i] == Char{0};
}

// The two widths spell the same names.
static_assert(equalsAscii(XmlNames<char16_t>::procedure, XmlNames<char>::procedure));
static_assert(equalsAscii(XmlNames<char16_t>::option, XmlNames<char>::option));
static_assert(equalsAscii(XmlNames<char16_t>::parameter, XmlNames<char>::parameter));
static_assert(equalsAscii(XmlNames<char16_t>::uid, XmlNames<char>::uid));
static_assert(equalsAscii(XmlNames<char16_t>::qualifier, XmlNames<char>::qualifier));
static_assert(equalsAscii(XmlNames<char16_t>::owner, XmlNames<char>::owner));
static_assert(equalsAscii(XmlNames<char16_t>::name, XmlNames<char>::name));
static_assert(equalsAscii(XmlNames<char16_t>::type, XmlNames<char>::type));
static_assert(equalsAscii(XmlNames<char16_t>::value, XmlNames<char>::value));
static_assert(equalsAscii(XmlNames<char16_t>::formatString, XmlNames<char>::formatString));
static_assert(equalsAscii(XmlNames<char16_t>::prompt, XmlNames<char>::prompt));
static_assert(equalsAscii(XmlNames<char16_t>::mode, XmlNames<char>::mode));
static_assert(equalsAscii(XmlNames<char16_t>::activeFlux, XmlNames<char>::activeFlux));

// The names of ParamType values 0 to 15, in order.
inline constexpr const char* kParamTypeNames[] = {
    "String", "Binary", "UInt8",   "SInt8",   "UInt16", "SInt16", "UInt32",    "SInt32",
    "UInt64", "SInt64", "Float32", "Float64", "Time",   "Date",   "TimeStamp", "RefCursor"};
inline constexpr const char* kDefaultTypeName = "Default";

// The names of ParamMode values 0 to 2, in order.
inline constexpr const char* kParamModeNames[] = {"In", "Out", "InOut"};

}  // namespace kqdql

#endif
