// The lsp command of kqdql: its own command line, then the server.
#ifndef KQDQL_TOOLS_LSP_LSP_COMMAND_H
#define KQDQL_TOOLS_LSP_LSP_COMMAND_H

#include <string_view>

namespace kqdql::lsp {

// Whether argv names the lsp command.
inline bool isLspCommand(int argc, const char* const* argv) {
  return argc >= 2 && std::string_view(argv[1]) == "lsp";
}

// Runs "kqdql lsp [--stdio]" (or its --help) on standard input and output
// and returns the exit status.
int runLspCommand(int argc, const char* const* argv);

}  // namespace kqdql::lsp

#endif
