// kqdql: try the kqdql library from the command line. See --help.
#include <exception>
#include <iostream>
#include <string>

#include "commands.h"
#include "diagnostic_output.h"
#include "file_commands.h"
#include "input.h"
#include "json_output.h"
#include "kqdql/version.h"
#include "lsp/lsp_command.h"
#include "options.h"
#include "text_output.h"

namespace kqdql::cli {

namespace {

// Messages name arguments and files as given: escaped, like every text.
int usageError(const std::string& message) {
  // The message is followed by all usage lines, since the command line itself was wrong.
  std::cerr << "kqdql: " << escapeForTerminal(message) << '\n'
            << usageText() << "Try 'kqdql --help' for more information.\n";
  return ExitUsage;
}

// Unlike usageError it leaves the usage out: the arguments were understood, but the input could
// not be read. The exit status is the same.
int inputError(const std::string& message) {
  std::cerr << "kqdql: " << escapeForTerminal(message) << '\n';
  return ExitUsage;
}

template <typename Outcome>
int report(const Outcome& outcome, const Source& source, bool json) {
  // With JSON even a refusal goes to standard output; the text form gets both streams. The exit
  // status depends on accepted alone, not on the form.
  if (json) {
    printJson(outcome, std::cout);
  } else {
    printText(outcome, source, std::cout, std::cerr);
  }
  return outcome.accepted ? ExitSuccess : ExitRefused;
}

// A TEXT that names a file was most likely meant as one; the result
// stands, as scripts may rely on it, with a word on how to read the file.
void noteFileNamedAsText(const Options& options) {
  // Text from a file or standard input was plainly meant as such, so the file system is asked just
  // for a TEXT argument.
  if (options.source != InputSource::Argument || !namesExistingFile(options.argument)) return;
  const std::string name = escapeForTerminal(options.argument);
  const char* what = options.command == Command::Procedure ? "document" : "DQL";
  std::cerr << "kqdql: note: '" << name << "' was read as " << what
            << " text, not as a file name; -f '" << name << "' reads the file\n";
}

// How a refusal names the input.
std::string inputName(const Options& options) {
  // Stands before the line and column in a refusal, so text without a file gets a bracketed name.
  switch (options.source) {
    case InputSource::File:
      return options.argument;
    case InputSource::StandardInput:
      return "<stdin>";
    case InputSource::Argument:
    case InputSource::None:
      break;
  }
  return "<text>";
}

int run(int argc, const char* const* argv) {
  // Comes before parseOptions, which does not know the word "lsp" and would refuse it as an
  // unknown command.
  if (kqdql::lsp::isLspCommand(argc, argv)) return kqdql::lsp::runLspCommand(argc, argv);
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) return usageError(error);
  // Help and version are answered before the check for a command, as both may be asked for without
  // one.
  if (options.help) {
    std::cout << commandHelpText(options.command);
    return ExitSuccess;
  }
  if (options.version) {
    std::cout << "kqdql " << kqdqlVersion() << '\n';
    return ExitSuccess;
  }
  if (options.command == Command::None) return usageError("no command given");
  // These two take a list of files and receive the streams themselves, so they leave before the
  // single input is read.
  if (options.command == Command::Check || options.command == Command::Format) {
    // An empty list means standard input; at a terminal that would wait for typing, so it counts
    // as missing input.
    if (options.files.empty() && standardInputIsTerminal()) return usageError("no input given");
    return options.command == Command::Check ? runCheck(options, std::cout, std::cerr)
                                             : runFormat(options, std::cout, std::cerr);
  }
  std::string input;
  if (options.source == InputSource::None) {
    // A pipe or a file on standard input is the input; a terminal is not.
    if (standardInputIsTerminal()) return usageError("no input given");
    // Recorded in options so that readInput and inputName both see where the input comes from.
    options.source = InputSource::StandardInput;
  }
  if (!readInput(options, input, error)) return inputError(error);
  // Said before the command runs, so the note precedes any refusal it may explain.
  noteFileNamedAsText(options);
  const std::string name = inputName(options);
  const Source source{name, input};
  switch (options.command) {
    case Command::Parse:
      return report(runParse(input, options.full), source, options.json);
    case Command::Procedure:
      return report(runProcedure(input), source, options.json);
    case Command::SpQuery:
      return report(runSpQuery(input), source, options.json);
    case Command::Tokens:
      if (options.json) {
        printTokensJson(input, std::cout);
      } else {
        printTokens(input, std::cout);
      }
      // Listing tokens has no refusal: the status is success whatever kinds the text yields.
      return ExitSuccess;
    // Check and Format returned above and None was refused, so these cases do not occur here.
    case Command::Check:
    case Command::Format:
    case Command::None:
      break;
  }
  return ExitUsage;
}

}  // namespace

}  // namespace kqdql::cli

int main(int argc, char** argv) {
  using namespace kqdql::cli;
  // Every path out of the try block either sets status or returns.
  int status = ExitUsage;
  try {
    status = run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kqdql: " << e.what() << '\n';
    return ExitUsage;
  } catch (...) {
    std::cerr << "kqdql: unexpected failure\n";
    return ExitUsage;
  }
  // Buffered output may fail only when it is written out, so the flush comes before the test. A
  // full disk thus turns a success into ExitUsage instead of leaving a cut-off result with status
  // 0.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "kqdql: cannot write to standard output\n";
    return ExitUsage;
  }
  return status;
}
