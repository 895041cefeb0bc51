// Reading what the tool prints as JSON, strictly: nlohmann-json refuses
// anything that is not RFC 8259 JSON in UTF-8 (trailing text, raw control
// characters, invalid UTF-8, lone surrogates).
#ifndef KQDQL_TESTS_TOOLS_JSON_READER_H
#define KQDQL_TESTS_TOOLS_JSON_READER_H

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kqdql::test {

using Json = nlohmann::json;

// Reads text as one JSON value; false with nlohmann's message on an error.
inline bool parseJson(std::string_view text, Json& value, std::string& error) {
  try {
    value = Json::parse(text);
  } catch (const Json::parse_error& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace kqdql::test

#endif
