// The lsp command of a kqdql built without nlohmann-json.
#include <iostream>

#include "lsp/lsp_command.h"
#include "options.h"

namespace kqdql::lsp {

int runLspCommand(int, const char* const*) {
  std::cerr << "kqdql: lsp: this kqdql was built without the language server "
               "(nlohmann-json was not found)\n";
  return cli::ExitUsage;
}

}  // namespace kqdql::lsp
