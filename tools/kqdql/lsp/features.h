// What the language server answers about one document, each feature from
// the library's public calls, in the protocol's JSON shapes.
#ifndef KQDQL_TOOLS_LSP_FEATURES_H
#define KQDQL_TOOLS_LSP_FEATURES_H

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lsp/positions.h"

namespace kqdql::lsp {

// Which rules the diagnostics follow: parseStatement's whole statement,
// or parse's stored-procedure query.
enum class Rules { Statement, ProcedureQuery };

// The Diagnostic[] of a text of statements separated by ";", each read as
// kqdql check reads it.
nlohmann::json diagnosticsOf(std::string_view text, Rules rules, const LineIndex& lines);

// The legend of semanticTokensOf, for the server's capabilities.
nlohmann::json semanticTokensLegend();
// The SemanticTokens of the text, from tokenize(), one token per line
// piece: a comment or document over several lines gives one per line.
nlohmann::json semanticTokensOf(std::string_view text, const LineIndex& lines);

// The CompletionItem[] at the byte offset cursor, from completeAt() on the
// statement the cursor stands in.
nlohmann::json completionAt(std::string_view text, std::size_t cursor, const LineIndex& lines);

// The TextEdit[] that makes the text what kqdql format writes, with the
// text's own line ends: empty when nothing changes or a statement is
// refused.
nlohmann::json formattingOf(std::string_view text, const LineIndex& lines);

// The Hover for a procedure document at the byte offset cursor: its name
// and parameters; null elsewhere.
nlohmann::json hoverAt(std::string_view text, std::size_t cursor, const LineIndex& lines);

// The protocol's Range of the bytes [offset, offset + length).
nlohmann::json rangeOf(const LineIndex& lines, std::size_t offset, std::size_t length);

}  // namespace kqdql::lsp

#endif
