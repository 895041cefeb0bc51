// JSON texts of the protocol read and written with nlohmann-json, bytes
// that are not UTF-8 made U+FFFD both ways.
#ifndef KQDQL_TOOLS_LSP_JSON_TEXT_H
#define KQDQL_TOOLS_LSP_JSON_TEXT_H

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kqdql::lsp {

// Parses a message body. One that is not UTF-8, or holds an escaped lone
// surrogate, is read with U+FFFD in those places. Returns a discarded
// value when the body is not JSON.
nlohmann::json parseJson(std::string_view body);

std::string dumpJson(const nlohmann::json& value);

}  // namespace kqdql::lsp

#endif
