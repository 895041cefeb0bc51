// kqdql lsp: a language server for DQL over standard input and output.
#ifndef KQDQL_TOOLS_LSP_LANGUAGE_SERVER_H
#define KQDQL_TOOLS_LSP_LANGUAGE_SERVER_H

#include <istream>
#include <ostream>

namespace kqdql::lsp {

// Serves the messages of in, answering on out, until an exit notification
// or the end of in, or until out fails. Returns the exit status: 0 when a
// shutdown request came before, 1 otherwise.
int runLanguageServer(std::istream& in, std::ostream& out);

}  // namespace kqdql::lsp

#endif
