// JSON output, meant for scripts: one object per run, members described
// in the --help text. Texts are given byte for byte (see JsonWriter).
#ifndef KQDQL_TOOLS_JSON_OUTPUT_H
#define KQDQL_TOOLS_JSON_OUTPUT_H

#include <string>
#include <string_view>

#include "commands.h"

namespace kqdql::cli {

std::string toJson(const ParseOutcome& outcome);
std::string toJson(const ProcedureOutcome& outcome);
std::string toJson(const SpQueryOutcome& outcome);
// tokens [{"kind", "line", "column", "offset", "length", "text"}].
std::string toJson(const TokensOutcome& outcome, std::string_view text);

}  // namespace kqdql::cli

#endif
