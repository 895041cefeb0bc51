// Plain text output, meant for people. The layout is described in the
// --help text; results go to out, refusals (the library's message) to err.
#ifndef KQDQL_TOOLS_TEXT_OUTPUT_H
#define KQDQL_TOOLS_TEXT_OUTPUT_H

#include <ostream>
#include <string_view>

#include "commands.h"

namespace kqdql::cli {

// The input as a refusal shows it: its name (the file, "<stdin>" or
// "<text>") and its bytes.
struct Source {
  std::string_view name;
  std::string_view text;
};

void printText(const ParseOutcome& outcome, const Source& source, std::ostream& out,
               std::ostream& err);
void printText(const ProcedureOutcome& outcome, const Source& source, std::ostream& out,
               std::ostream& err);
void printText(const SpQueryOutcome& outcome, const Source& source, std::ostream& out,
               std::ostream& err);
// One line per token of text: "LINE:COLUMN KIND TEXT", the text escaped.
void printTokens(std::string_view text, std::ostream& out);

}  // namespace kqdql::cli

#endif
