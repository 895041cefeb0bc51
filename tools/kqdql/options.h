// The command line of kqdql: what to run, on which input, in which form.
#ifndef KQDQL_TOOLS_OPTIONS_H
#define KQDQL_TOOLS_OPTIONS_H

#include <string>
#include <vector>

namespace kqdql::cli {

// The process exit codes.
enum ExitStatus : int {
  ExitSuccess = 0,
  ExitRefused = 1,  // the library refused the input
  ExitUsage = 2,    // bad command line or unreadable input
};

enum class Command { None, Parse, Procedure, SpQuery, Tokens, Check, Format };

enum class InputSource {
  None,
  Argument,       // the TEXT argument itself
  File,           // -f FILE
  StandardInput,  // -
};

struct Options {
  Command command = Command::None;
  InputSource source = InputSource::None;
  std::string argument;  // TEXT, or the FILE path
  bool json = false;
  bool full = false;  // parse: every clause, through parseStatement
  // check and format: the files, "-" for standard input; none: standard input.
  std::vector<std::string> files;
  bool procedureQueries = false;  // check: the stored-procedure query rules, through parse
  bool lineFeeds = false;         // format: LF line ends
  bool help = false;              // with a command: that command's help
  bool version = false;
};

// Reads argv. Returns false with a one-line message on a usage error.
// --help and --version win over everything after them; "help COMMAND" and
// "COMMAND --help" ask for one command's help.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The full --help text, the help of one command (the full text for
// Command::None), and the usage lines printed after usage errors.
std::string helpText();
std::string commandHelpText(Command command);
std::string usageText();

}  // namespace kqdql::cli

#endif
