// Semantic tokens: tokenize()'s kinds on the protocol's standard token
// types, each token cut at the line ends it spans.
#include <vector>

#include "KQDataQueryLanguage.h"
#include "lsp/features.h"

namespace kqdql::lsp {

namespace {

// The legend's token types, by their index.
enum TokenType { Keyword, Variable, String, Number, Operator, Comment, Macro, None };

// The position of a name here is the number sent for it, so the order must match TokenType. None
// stands last and has no name, as it is never sent.
constexpr const char* kTokenTypes[] = {"keyword",  "variable", "string", "number",
                                       "operator", "comment",  "macro"};

// Punctuation is shown as an operator, and an invalid token gets None, which semanticTokensOf
// leaves out.
TokenType typeOf(KQToken::Kind kind) {
  switch (kind) {
    case KQToken::Keyword:
      return Keyword;
    case KQToken::Name:
      return Variable;
    case KQToken::Quoted:
      return String;
    case KQToken::Number:
      return Number;
    case KQToken::Operator:
    case KQToken::Punctuation:
      return Operator;
    case KQToken::Comment:
      return Comment;
    case KQToken::Document:
      return Macro;
    case KQToken::Invalid:
      break;
  }
  return None;
}

// Appends the relative form of each piece, in the text's order.
class Encoder {
 public:
  // Keeps a reference, so the index must outlive the encoder.
  explicit Encoder(const LineIndex& lines) : lines_(lines) {}

  void add(std::size_t offset, std::size_t length, TokenType type) {
    const Position start = lines_.positionOf(offset);
    for (std::size_t line = start.line; line < lines_.lineCount(); ++line) {
      const std::size_t from = line == start.line ? offset : lines_.lineStart(line);
      // Ends the walk at the first line that starts at or after the token's end.
      if (from >= offset + length) break;
      const std::size_t to = std::min(lines_.lineEnd(line), offset + length);
      const std::size_t character = line == start.line ? start.character : 0;
      // An empty line inside a token leaves from equal to to and gets no piece; the next piece's
      // line difference covers it.
      if (to > from) piece(line, character, lines_.unitsBetween(from, to), type);
    }
  }

  // Moves the numbers out, so it is called once, after the last add.
  std::vector<std::size_t> take() { return std::move(data_); }

 private:
  // Writes five numbers: line difference, character, length, type and modifiers. The character is
  // relative only on the line of the piece before: pieces at 0:0, 0:7 and 2:3 begin with 0,0 then
  // 0,7 then 2,3. The differences are unsigned, so pieces must come in ascending order.
  void piece(std::size_t line, std::size_t character, std::size_t units, TokenType type) {
    data_.push_back(line - line_);
    data_.push_back(line == line_ ? character - character_ : character);
    data_.push_back(units);
    data_.push_back(static_cast<std::size_t>(type));
    data_.push_back(0);
    line_ = line;
    character_ = character;
  }

  const LineIndex& lines_;
  std::vector<std::size_t> data_;
  std::size_t line_ = 0;
  std::size_t character_ = 0;
};

}  // namespace

nlohmann::json semanticTokensLegend() {
  nlohmann::json types = nlohmann::json::array();
  for (const char* type : kTokenTypes) types.push_back(type);
  return {{"tokenTypes", types}, {"tokenModifiers", nlohmann::json::array()}};
}

nlohmann::json semanticTokensOf(std::string_view text, const LineIndex& lines) {
  std::vector<KQToken> tokens;
  KQDataQueryLanguage::tokenize(kq_utf8string(text.data(), text.size()), tokens);
  Encoder encoder(lines);
  for (const KQToken& token : tokens) {
    const TokenType type = typeOf(token.kind);
    if (type != None) encoder.add(token.offset, token.length, type);
  }
  return {{"data", encoder.take()}};
}

}  // namespace kqdql::lsp
