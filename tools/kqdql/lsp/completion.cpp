// Completion: completeAt() on the statement the cursor stands in, the
// stretch between the ";" tokens around it; keywords as keyword items,
// the names of the text as class (tables, aliases) and field (columns)
// items, each replacing the word already typed.
#include <vector>

#include "KQDataQueryLanguage.h"
#include "lsp/features.h"

namespace kqdql::lsp {

namespace {

// The protocol's CompletionItemKind values.
constexpr int kItemField = 5;
constexpr int kItemClass = 7;
constexpr int kItemKeyword = 14;

struct Stretch {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// From behind the last ";" before the cursor to the first ";" after it.
Stretch statementAround(std::string_view text, std::size_t cursor) {
  std::vector<KQToken> tokens;
  KQDataQueryLanguage::tokenize(kq_utf8string(text.data(), text.size()), tokens);
  Stretch stretch{0, text.size()};
  for (const KQToken& token : tokens) {
    if (token.kind != KQToken::Punctuation || text[token.offset] != ';') continue;
    if (token.offset + 1 <= cursor) {
      stretch.offset = token.offset + 1;
    } else {
      stretch.length = token.offset - stretch.offset;
      return stretch;
    }
  }
  stretch.length = text.size() - stretch.offset;
  return stretch;
}

bool isKeyword(const kq_utf8string& spelling) {
  if (spelling.empty()) return false;
  for (const char c : spelling.str()) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

nlohmann::json item(const std::string& label, int kind, const nlohmann::json& range,
                    const char* detail) {
  return {{"label", label},
          {"kind", kind},
          {"detail", detail},
          {"textEdit", {{"range", range}, {"newText", label}}}};
}

}  // namespace

nlohmann::json completionAt(std::string_view text, std::size_t cursor, const LineIndex& lines) {
  nlohmann::json items = nlohmann::json::array();
  const Stretch stretch = statementAround(text, cursor);
  KQCompletion completion;
  const kq_utf8string statement(text.data() + stretch.offset, stretch.length);
  if (!KQDataQueryLanguage::completeAt(statement, cursor - stretch.offset, completion)) {
    return items;
  }
  const nlohmann::json range =
      rangeOf(lines, stretch.offset + completion.offset, completion.length);
  for (const KQCompletion::Name& name : completion.names) {
    if (name.kind == KQCompletion::Name::Column) {
      items.push_back(item(name.text.str(), kItemField, range, "column"));
    } else {
      items.push_back(item(name.text.str(), kItemClass, range,
                           name.kind == KQCompletion::Name::Table ? "table" : "alias"));
    }
  }
  for (const kq_utf8string& spelling : completion.expected) {
    if (isKeyword(spelling)) items.push_back(item(spelling.str(), kItemKeyword, range, "keyword"));
  }
  return items;
}

}  // namespace kqdql::lsp
