/*
 * Takes the arguments after the command word, prints the help or refuses an unknown one, and
 * otherwise gives standard input and output to the server, whose result becomes the exit status.
 */
#include "lsp/lsp_command.h"

#include <csignal>
#include <iostream>
#include <string>

#include "lsp/language_server.h"
#include "lsp/lsp_help.h"
#include "options.h"

namespace kqdql::lsp {

int runLspCommand(int argc, const char* const* argv) {
  // argv[1] is read without looking at argc, so isLspCommand must have accepted the arguments
  // first.
  const bool helpCommand = std::string(argv[1]) == "help";
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (helpCommand || argument == "--help" || argument == "-h") {
      std::cout << "Usage: " << kUsageLsp << kLspHelp;
      return cli::ExitSuccess;
    }
    if (argument != "--stdio") {
      std::cerr << "kqdql: lsp: unknown argument '" << argument << "'\n"
                << "Try 'kqdql lsp --help' for more information.\n";
      return cli::ExitUsage;
    }
  }
#ifdef SIGPIPE
  // A client that goes away shows as a failed write, which ends the server.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // Comes before the server's first read, since the switch is meant for streams not yet used.
  std::ios::sync_with_stdio(false);
  return runLanguageServer(std::cin, std::cout);
}

}  // namespace kqdql::lsp
