#include "lsp/lsp_command.h"

#include <iostream>
#include <string>

#include "lsp/language_server.h"
#include "options.h"

namespace kqdql::lsp {

namespace {

constexpr const char kHelp[] =
    "Usage: kqdql lsp [--stdio]\n"
    "\n"
    "Runs a language server for DQL (Language Server Protocol 3.17) on standard\n"
    "input and output until the client sends exit or closes the input.\n"
    "--stdio, which many clients pass, changes nothing.\n";

}  // namespace

int runLspCommand(int argc, const char* const* argv) {
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kHelp;
      return cli::ExitSuccess;
    }
    if (argument != "--stdio") {
      std::cerr << "kqdql: lsp: unknown argument '" << argument << "'\n"
                << "Try 'kqdql lsp --help' for more information.\n";
      return cli::ExitUsage;
    }
  }
  std::ios::sync_with_stdio(false);
  return runLanguageServer(std::cin, std::cout);
}

}  // namespace kqdql::lsp
