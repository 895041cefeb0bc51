// KQDataQueryLanguage::tokenize: the tokens of a text for an editor, each
// placed in the caller's text, comments and documents included.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "Utf8Sequence.h"
#include "parse/ParseEntry.h"
#include "parse/QueryScanner.h"
#include "parse/diagnostics/TextPositions.h"
#include "parse/documents/Reading.h"
#include "parse/documents/ScanTextMap.h"

namespace {

KQToken::Kind kindOf(int code) {
  using kqdql::TokenCode;
  switch (code) {
    case kqdql::TokenIdentifier:
      return KQToken::Name;
    case kqdql::TokenInteger:
    case kqdql::TokenDecimal:
      return KQToken::Number;
    case kqdql::TokenBackquotedText:
    case kqdql::TokenSingleQuotedText:
    case kqdql::TokenDoubleQuotedText:
      return KQToken::Quoted;
    case kqdql::TokenSemicolon:
    case kqdql::TokenLeftParen:
    case kqdql::TokenRightParen:
    case kqdql::TokenComma:
    case kqdql::TokenDot:
      return KQToken::Punctuation;
    case kqdql::TokenStar:
    case kqdql::TokenPlus:
    case kqdql::TokenMinus:
    case kqdql::TokenEqual:
    case kqdql::TokenNotEqual:
    case kqdql::TokenLess:
    case kqdql::TokenLessOrEqual:
    case kqdql::TokenGreaterOrEqual:
    case kqdql::TokenGreater:
      return KQToken::Operator;
    case kqdql::QueryScanner::TokenComment:
      return KQToken::Comment;
    case kqdql::TokenError:
      return KQToken::Invalid;
    default:
      return KQToken::Keyword;
  }
}

// Where the token just returned stands in the scan text.
kqdql::ErrorPlace placeOf(const kqdql::QueryScanner& scanner, int code) {
  if (code == kqdql::QueryScanner::TokenComment) return scanner.lastCommentPlace();
  // What the scanner could not use: the place of the error it recorded.
  if (code == kqdql::TokenError) return scanner.errorLines().lines().back().place;
  return scanner.lastTokenPlace();
}

class TokenList {
 public:
  TokenList(std::string_view text, const kqdql::ScanTextMap& map, std::vector<KQToken>& tokens)
      : text_(text), map_(map), positions_(text), tokens_(tokens) {}

  void add(KQToken::Kind kind, std::size_t offset, std::size_t length) {
    kqdql::ScanTextMap::Range range = map_.toCaller(offset, length);
    if (kind == KQToken::Name && map_.isPlaceholder(offset, length)) kind = KQToken::Document;
    if (kind == KQToken::Invalid && range.length == 1) {
      // The scanner refuses a character byte by byte: its first byte's
      // token takes the whole character, the others' are dropped.
      if (range.offset < characterEnd_) return;
      const std::size_t character = kqdql::utf::sequenceLength(text_.substr(range.offset));
      if (character > 1) range.length = character;
      characterEnd_ = range.offset + range.length;
    } else if (range.offset < characterEnd_) {
      // A byte of the character began a token (0xB4 before a digit is a
      // number): the Invalid token ends there.
      tokens_.back().length = range.offset - tokens_.back().offset;
      characterEnd_ = range.offset;
    }
    addInCallersText(kind, range.offset, range.length);
  }
  void addInCallersText(KQToken::Kind kind, std::size_t offset, std::size_t length) {
    const kqdql::TextPositions::Position position = positions_.at(offset);
    KQToken token;
    token.kind = kind;
    token.line = position.line;
    token.column = position.column;
    token.offset = offset;
    token.length = length;
    tokens_.push_back(token);
  }

 private:
  std::string_view text_;
  std::size_t characterEnd_ = 0;  // of the last Invalid token
  const kqdql::ScanTextMap& map_;
  kqdql::TextPositions positions_;
  std::vector<KQToken>& tokens_;
};

}  // namespace

bool KQDataQueryLanguage::tokenize(const kq_utf8string& text, std::vector<KQToken>& tokens) {
  tokens.clear();
  try {
    const std::string_view bytes = kqdql::textBeforeNul(text);
    kqdql::Reading reading(bytes);
    TokenList list(bytes, reading.map(), tokens);
    kqdql::QueryScanner scanner(reading.takeScanText());
    scanner.returnComments();
    for (;;) {
      char* value = nullptr;
      const int code = scanner.nextToken(&value);
      std::free(value);
      if (code == kqdql::TokenEndOfInput) break;
      const kqdql::ErrorPlace place = placeOf(scanner, code);
      list.add(kindOf(code), place.offset, place.length);
    }
  } catch (...) {
    // Memory ran out: a list cut short would pass for the whole text.
    tokens.clear();
    return false;
  }
  return true;
}
