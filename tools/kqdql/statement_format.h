// A text of statements as kqdql format writes it: each statement read by
// parseStatement() and rendered by toString(), one after another.
#ifndef KQDQL_TOOLS_STATEMENT_FORMAT_H
#define KQDQL_TOOLS_STATEMENT_FORMAT_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"
#include "statement_split.h"

namespace kqdql::cli {

// The line ends of the rendering: the library's own CR LF, or LF.
enum class LineEnds { CrLf, Lf };

// The statement that stopped a run: which one, where, and why.
struct RefusedStatement {
  std::size_t index = 0;  // from 1
  StatementPlace place;
  kq_utf8string error;                    // the library's error lines
  std::vector<KQDiagnostic> diagnostics;  // placed in the whole text
};

// Renders one statement (its text without the ";"): out receives
// toString()'s text with the line ends asked for, a line end at its end.
// False with out empty when parseStatement() refuses it; error and
// diagnostics (when given) receive what the library said, placed in
// statement.
bool formatStatement(std::string_view statement, LineEnds ends, std::string& out,
                     kq_utf8string* error = nullptr,
                     std::vector<KQDiagnostic>* diagnostics = nullptr);

// Formats text statement by statement, handing each finished piece to
// write: the statements separated by ";", a line end and an empty line,
// the last one ending with its line end. Stops at the first refused
// statement, nothing written for it (the one before ends with its line
// end), and returns false with refused (when given) filled. Memory beyond
// the text: about one statement.
bool formatStatements(std::string_view text, LineEnds ends,
                      const std::function<void(std::string_view)>& write,
                      RefusedStatement* refused = nullptr);

// formatStatements() into out; on failure out holds what was written up
// to the refused statement.
bool formatText(std::string_view text, LineEnds ends, std::string& out,
                RefusedStatement* refused = nullptr);

}  // namespace kqdql::cli

#endif
