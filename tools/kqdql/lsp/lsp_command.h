// The lsp command of kqdql: its own command line, then the server.
#ifndef KQDQL_TOOLS_LSP_LSP_COMMAND_H
#define KQDQL_TOOLS_LSP_LSP_COMMAND_H

#include <string_view>

namespace kqdql::lsp {

// Whether argv names the lsp command, or asks for its help as
// "kqdql help lsp".
inline bool isLspCommand(int argc, const char* const* argv) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  return command == "lsp" || (argc == 3 && command == "help" && std::string_view(argv[2]) == "lsp");
}

// Runs "kqdql lsp [--stdio]" on standard input and output, or prints its
// help, and returns the exit status.
int runLspCommand(int argc, const char* const* argv);

}  // namespace kqdql::lsp

#endif
