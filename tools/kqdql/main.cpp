// kqdql: try the kqdql library from the command line. See --help.
#include <exception>
#include <iostream>
#include <string>
#include <type_traits>

#include "commands.h"
#include "input.h"
#include "json_output.h"
#include "kqdql/version.h"
#include "lsp/lsp_command.h"
#include "options.h"
#include "text_output.h"

namespace kqdql::cli {

namespace {

int usageError(const std::string& message) {
  std::cerr << "kqdql: " << message << '\n'
            << usageText() << "Try 'kqdql --help' for more information.\n";
  return ExitUsage;
}

int inputError(const std::string& message) {
  std::cerr << "kqdql: " << message << '\n';
  return ExitUsage;
}

template <typename Outcome>
int report(const Outcome& outcome, const Source& source, bool json) {
  if (json) {
    if constexpr (std::is_same_v<Outcome, TokensOutcome>) {
      std::cout << toJson(outcome, source.text) << '\n';
    } else {
      std::cout << toJson(outcome) << '\n';
    }
  } else {
    printText(outcome, source, std::cout, std::cerr);
  }
  return outcome.accepted ? ExitSuccess : ExitRefused;
}

// How a refusal names the input.
std::string inputName(const Options& options) {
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
  if (kqdql::lsp::isLspCommand(argc, argv)) return kqdql::lsp::runLspCommand(argc, argv);
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) return usageError(error);
  if (options.help) {
    std::cout << commandHelpText(options.command);
    return ExitSuccess;
  }
  if (options.version) {
    std::cout << "kqdql " << kqdqlVersion() << '\n';
    return ExitSuccess;
  }
  if (options.command == Command::None) return usageError("no command given");
  std::string input;
  if (options.source == InputSource::None) {
    // A pipe or a file on standard input is the input; a terminal is not.
    if (standardInputIsTerminal()) return usageError("no input given");
    options.source = InputSource::StandardInput;
  }
  if (!readInput(options, input, error)) return inputError(error);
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
      return report(runTokens(input), source, options.json);
    case Command::None:
      break;
  }
  return ExitUsage;
}

}  // namespace

}  // namespace kqdql::cli

int main(int argc, char** argv) {
  using namespace kqdql::cli;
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
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "kqdql: cannot write to standard output\n";
    return ExitUsage;
  }
  return status;
}
