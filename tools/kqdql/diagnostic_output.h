// Diagnostics as people and scripts read them: the compiler form with the
// source line and a caret under the range, and the JSON "errors" list.
#ifndef KQDQL_TOOLS_DIAGNOSTIC_OUTPUT_H
#define KQDQL_TOOLS_DIAGNOSTIC_OUTPUT_H

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "json_writer.h"

namespace kqdql::cli {

// bytes with control bytes (a tab apart, the C1 controls included) and
// bytes that are not UTF-8 written as \xHH, so that no text sends control
// sequences to a terminal.
std::string escapeForTerminal(std::string_view bytes);

// escapeForTerminal() of each line of bytes, the line feeds kept.
std::string escapeLines(std::string_view bytes);

// A stretch of the text that the shown source lines keep to, so that a
// long line holding many statements is not shown whole for each.
struct ShownStretch {
  std::size_t from = 0;
  std::size_t to = static_cast<std::size_t>(-1);
};

// For each diagnostic: "INPUT:LINE:COLUMN: error: MESSAGE", the line of
// text it stands on, a caret line ("^" under its first byte, "~" under the
// rest of its range on that line) and "expected: ..." when there is a list,
// punctuation and operators in quotes. The source line is cut to stretch.
void printDiagnostics(std::ostream& out, std::string_view inputName, std::string_view text,
                      const std::vector<KQDiagnostic>& diagnostics,
                      ShownStretch stretch = ShownStretch());

// "errors": [{"line", "column", "offset", "length", "message", "expected"}].
void writeErrors(JsonWriter& json, const std::vector<KQDiagnostic>& diagnostics);

}  // namespace kqdql::cli

#endif
