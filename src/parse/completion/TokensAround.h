// The tokens of a text as completion reads them: comments left out, each
// with its bytes, and the word a cursor is in.
#ifndef KQDQL_PARSE_COMPLETION_TOKENSAROUND_H
#define KQDQL_PARSE_COMPLETION_TOKENSAROUND_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "KQToken.h"

namespace kqdql::completion {

struct Token {
  KQToken::Kind kind;
  std::size_t offset;
  std::string_view text;

  std::size_t end() const noexcept { return offset + text.size(); }
  // A keyword of the given capitals, in any letter case.
  bool isKeyword(std::string_view capitals) const noexcept;
  bool isPunctuation(char c) const noexcept;
  // A name, plain or quoted.
  bool isName() const noexcept { return kind == KQToken::Name || kind == KQToken::Quoted; }
};

// Where completion stands for a cursor, and whether anything fits there.
struct Place {
  std::size_t offset = 0;  // the start of the word the cursor is in, or the cursor
  bool inside = false;     // in a quoted text, a comment or a document
};

class TokensAround {
 public:
  // Tokenizes text; throws what memory exhaustion throws.
  explicit TokensAround(std::string_view text);

  // The tokens other than comments, in order.
  const std::vector<Token>& tokens() const noexcept { return tokens_; }
  Place placeOf(std::size_t cursor) const noexcept;
  // The number of tokens that end at or before offset.
  std::size_t countBefore(std::size_t offset) const noexcept;

 private:
  std::vector<Token> tokens_;
  std::vector<KQToken> all_;  // comments included
};

}  // namespace kqdql::completion

#endif
