// JSON output, meant for scripts: one object per run, members described
// in the --help text. Texts are given byte for byte (see JsonWriter).
#ifndef KQDQL_TOOLS_JSON_OUTPUT_H
#define KQDQL_TOOLS_JSON_OUTPUT_H

#include <ostream>
#include <string_view>

#include "commands.h"

namespace kqdql::cli {

// Each writes one object and a line feed to out, as it goes.
void printJson(const ParseOutcome& outcome, std::ostream& out);
void printJson(const ProcedureOutcome& outcome, std::ostream& out);
void printJson(const SpQueryOutcome& outcome, std::ostream& out);
// tokens [{"kind", "line", "column", "offset", "length", "text"}] of text.
void printTokensJson(std::string_view text, std::ostream& out);

}  // namespace kqdql::cli

#endif
