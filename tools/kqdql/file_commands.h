// kqdql check and kqdql format: files of statements separated by ";",
// each statement read by the library on its own.
#ifndef KQDQL_TOOLS_FILE_COMMANDS_H
#define KQDQL_TOOLS_FILE_COMMANDS_H

#include <ostream>

#include "options.h"

namespace kqdql::cli {

// Reads each file of options.files (standard input without one) and
// reports every refused statement: in the compiler form on err with the
// summary "N statements, M refused", or as JSON Lines on out. Returns the
// exit status.
int runCheck(const Options& options, std::ostream& out, std::ostream& err);

// Writes the file's statements as the library renders them to out, up to
// the first refused one, shown on err as check shows it. Returns the exit
// status.
int runFormat(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace kqdql::cli

#endif
