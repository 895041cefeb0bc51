// A strict reader of one JSON text, for checking what the tool prints.
// It accepts exactly RFC 8259 JSON in UTF-8: no trailing text, no raw
// control characters or invalid UTF-8 in strings, no lone surrogates.
#ifndef KQDQL_TESTS_TOOLS_JSON_VALUE_H
#define KQDQL_TESTS_TOOLS_JSON_VALUE_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kqdql::test {

struct JsonValue {
  enum class Type { Null, Boolean, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;  // decoded, as UTF-8
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  bool has(std::string_view key) const;
  // Raise std::out_of_range when the member or item is missing.
  const JsonValue& at(std::string_view key) const;
  const JsonValue& at(std::size_t index) const;
};

// Reads text as one JSON value; false with a message on the first error.
bool parseJson(std::string_view text, JsonValue& value, std::string& error);

}  // namespace kqdql::test

#endif
