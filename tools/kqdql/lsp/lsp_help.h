// The help of kqdql lsp: its usage line, its line in the command list and
// its own section, shared by kqdql --help and kqdql lsp --help.
#ifndef KQDQL_TOOLS_LSP_LSP_HELP_H
#define KQDQL_TOOLS_LSP_LSP_HELP_H

namespace kqdql::lsp {

inline constexpr const char kUsageLsp[] = "kqdql lsp [--stdio]\n";

inline constexpr const char kAboutLsp[] =
    "  lsp        run a language server for editors on standard input and output\n";

inline constexpr const char kLspHelp[] =
    "\n"
    "Language server (kqdql lsp):\n"
    "  Speaks the Language Server Protocol 3.17 on standard input and output\n"
    "  until the client sends exit or closes the input; --stdio, which many\n"
    "  clients pass, changes nothing. Documents are synced whole; positions\n"
    "  count UTF-16 units, or UTF-8 bytes when the client offers utf-8. It\n"
    "  publishes diagnostics for each statement of a document (statements\n"
    "  separated by ';', as check reads them) and answers semantic tokens,\n"
    "  completion, formatting (the edit format would make) and hover on a\n"
    "  procedure document. The initialization option {\"mode\": \"statement\"}\n"
    "  (the default) reads statements whole, {\"mode\": \"procedureQuery\"} by\n"
    "  the stored-procedure query rules. Exit status 0 after a shutdown\n"
    "  request, 1 otherwise.\n";

}  // namespace kqdql::lsp

#endif
