// Plain text output, meant for people. The layout is described in the
// --help text; results go to out, refusals (the library's message) to err.
#ifndef KQDQL_TOOLS_TEXT_OUTPUT_H
#define KQDQL_TOOLS_TEXT_OUTPUT_H

#include <ostream>

#include "commands.h"

namespace kqdql::cli {

void printText(const ParseOutcome& outcome, std::ostream& out, std::ostream& err);
void printText(const ProcedureOutcome& outcome, std::ostream& out, std::ostream& err);
void printText(const SpQueryOutcome& outcome, std::ostream& out, std::ostream& err);

}  // namespace kqdql::cli

#endif
