// Hover: over a procedure document, the procedure's name and its
// parameters, as KQStoredProcedure reads them.
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "commands.h"
#include "lsp/features.h"

namespace kqdql::lsp {

namespace {

// A text shown in Markdown code: inside back quotes long enough.
std::string code(const std::string& text) {
  // The fence must not occur in the text, or the code would end early: a`b gets a fence of two
  // back quotes.
  std::string fence = "`";
  while (text.find(fence) != std::string::npos) fence += '`';
  // The space keeps a back quote at either edge from joining the fence, and keeps the two fences
  // around an empty text apart.
  const char* pad = text.empty() || text.front() == '`' || text.back() == '`' ? " " : "";
  return fence + pad + text + pad + fence;
}

// Names go through code() so that Markdown characters in them show as they are. The blank line
// after the heading ends its paragraph before the list.
std::string describe(const KQStoredProcedure& procedure) {
  std::string text = "**procedure** " + code(procedure.name().str());
  if (!procedure.owner().empty()) text += ", owner " + code(procedure.owner().str());
  if (!procedure.qualifier().empty()) text += ", qualifier " + code(procedure.qualifier().str());
  text += "\n\n";
  if (procedure.parameters().empty()) return text + "no parameters\n";
  text += "parameters:\n";
  for (const KQStoredProcedure::Parameter& parameter : procedure.parameters()) {
    text += "- " + code(parameter.name().str()) + ": " + cli::paramTypeName(parameter.type()) +
            ", " + cli::paramModeName(parameter.mode()) + "\n";
  }
  return text;
}

}  // namespace

nlohmann::json hoverAt(std::string_view text, std::size_t cursor, const LineIndex& lines) {
  std::vector<KQToken> tokens;
  KQDataQueryLanguage::tokenize(kq_utf8string(text.data(), text.size()), tokens);
  for (const KQToken& token : tokens) {
    // The range is half open: a cursor right behind the document's last byte does not hit it.
    if (token.kind != KQToken::Document || cursor < token.offset ||
        cursor >= token.offset + token.length) {
      continue;
    }
    KQStoredProcedure procedure;
    kq_utf8string error;
    const kq_utf8string document(text.data() + token.offset, token.length);
    // A document that fails to parse still gets a hover, with the library's error in place of the
    // description.
    const std::string value = KQStoredProcedure::parse(document, procedure, &error, nullptr)
                                  ? describe(procedure)
                                  : "procedure document that does not read: " + error.str();
    return {{"contents", {{"kind", "markdown"}, {"value", value}}},
            {"range", rangeOf(lines, token.offset, token.length)}};
  }
  // Becomes JSON null, the answer when the cursor is over no procedure document.
  return nullptr;
}

}  // namespace kqdql::lsp
