/*
 * Splits a text into tokens through tokenize and finds where a cursor stands among them. One list
 * keeps the comments, so that a cursor inside one is recognised; the other leaves them out. Both
 * are searched by halving, which relies on the tokens standing in the order of the text.
 */
#include "parse/completion/TokensAround.h"

#include <algorithm>
#include <new>

#include "KQDataQueryLanguage.h"

namespace kqdql::completion {

namespace {

char upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Only the token's letters are raised, so a keyword given in small letters matches nothing.
bool Token::isKeyword(std::string_view capitals) const noexcept {
  if (kind != KQToken::Keyword || text.size() != capitals.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (upper(text[i]) != capitals[i]) return false;
  }
  return true;
}

bool Token::isPunctuation(char c) const noexcept {
  return kind == KQToken::Punctuation && text.size() == 1 && text[0] == c;
}

TokensAround::TokensAround(std::string_view text) {
  const kq_utf8string copy(text.data(), text.size());
  // tokenize fails, with no tokens, only when memory runs out.
  if (!KQDataQueryLanguage::tokenize(copy, all_)) throw std::bad_alloc();
  tokens_.reserve(all_.size());
  for (const KQToken& token : all_) {
    if (token.kind == KQToken::Comment) continue;
    // The view is cut from the caller's text, not from copy, which is gone after the constructor;
    // that text must outlive the tokens.
    tokens_.push_back({token.kind, token.offset, text.substr(token.offset, token.length)});
  }
}

Place TokensAround::placeOf(std::size_t cursor) const noexcept {
  // The last token, comments included, that starts before the cursor.
  const auto after = std::partition_point(
      all_.begin(), all_.end(), [&](const KQToken& token) { return token.offset < cursor; });
  if (after == all_.begin()) return {cursor, false};
  const KQToken& token = *(after - 1);
  const std::size_t end = token.offset + token.length;
  switch (token.kind) {
    case KQToken::Name:
    case KQToken::Keyword:
      // The end still belongs to the word: for SEL at 0 and the cursor at 3, the place is 0.
      if (cursor <= end) return {token.offset, false};
      break;
    case KQToken::Quoted:
    case KQToken::Comment:
    case KQToken::Document:
      if (cursor < end) return {cursor, true};
      break;
    case KQToken::Invalid:
      // An unterminated text or comment runs to the end of the text.
      if (cursor <= end) return {cursor, true};
      break;
    default:
      break;
  }
  return {cursor, false};
}

std::size_t TokensAround::countBefore(std::size_t offset) const noexcept {
  // A word starting at offset ends behind it and stays out: in a.b with offset 2, the count is 2.
  return static_cast<std::size_t>(
      std::partition_point(tokens_.begin(), tokens_.end(),
                           [&](const Token& token) { return token.end() <= offset; }) -
      tokens_.begin());
}

}  // namespace kqdql::completion
