// The names of the procedure XML form, each spelled once: the thirteen
// element and attribute names and the names of the parameter types and
// modes, in UTF-8 (all ASCII). The writer appends them and the reader
// compares with them. Constant data only, so nothing here runs when the
// library is loaded.
#ifndef KQDQL_PROCEDURE_XMLNAMES_H
#define KQDQL_PROCEDURE_XMLNAMES_H

namespace kqdql {

struct XmlNames {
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

// The names of ParamType values 0 to 15, in order.
inline constexpr const char* kParamTypeNames[] = {
    "String", "Binary", "UInt8",   "SInt8",   "UInt16", "SInt16", "UInt32",    "SInt32",
    "UInt64", "SInt64", "Float32", "Float64", "Time",   "Date",   "TimeStamp", "RefCursor"};
inline constexpr const char* kDefaultTypeName = "Default";

// The names of ParamMode values 0 to 2, in order.
inline constexpr const char* kParamModeNames[] = {"In", "Out", "InOut"};

// True when the NUL-terminated text is exactly the name. Reads text only up
// to its first difference from the name, so never past its terminator.
constexpr bool isXmlName(const char* text, const char* name) {
  for (; *name != '\0'; ++text, ++name) {
    if (*text != *name) return false;
  }
  return *text == '\0';
}

}  // namespace kqdql

#endif
