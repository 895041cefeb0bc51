// Formatting: the whole document as kqdql format writes it, in one edit,
// with the line ends the document has.
#include <string>

#include "lsp/features.h"
#include "statement_format.h"

namespace kqdql::lsp {

nlohmann::json formattingOf(std::string_view text, const LineIndex& lines) {
  nlohmann::json edits = nlohmann::json::array();
  const cli::LineEnds ends =
      text.find("\r\n") != std::string_view::npos ? cli::LineEnds::CrLf : cli::LineEnds::Lf;
  std::string formatted;
  if (!cli::formatText(text, ends, formatted) || formatted == text) return edits;
  edits.push_back({{"range", rangeOf(lines, 0, text.size())}, {"newText", formatted}});
  return edits;
}

}  // namespace kqdql::lsp
