// KQDataQueryLanguage::completeAt: what may stand at a cursor of a
// statement's text, for an editor.
//
// Two readings of the text: its tokens, once, for the place, the clause
// and the names; and parseStatement on the text cut at the place (twice
// when the cut is a complete statement), for the tokens expected there.
#include <algorithm>
#include <string>
#include <string_view>

#include "KQDataQueryLanguage.h"
#include "parse/completion/ClauseAt.h"
#include "parse/completion/ExpectedAt.h"
#include "parse/completion/TextNames.h"
#include "parse/completion/TokensAround.h"

namespace {

using kqdql::completion::Token;

bool expects(const std::vector<kq_utf8string>& expected, const char* spelling) {
  return std::find(expected.begin(), expected.end(), kq_utf8string(spelling)) != expected.end();
}

// Whether a token ends a term, so that a name behind it is an alias.
bool endsTerm(const Token& token) {
  return token.isName() || token.kind == KQToken::Number || token.kind == KQToken::Document ||
         token.isPunctuation(')');
}

bool isColumnClause(KQCompletion::Clause clause) {
  return clause == KQCompletion::SelectList || clause == KQCompletion::Where ||
         clause == KQCompletion::GroupBy || clause == KQCompletion::Having ||
         clause == KQCompletion::OrderBy;
}

// The names that fit after the first count tokens.
std::vector<KQCompletion::Name> namesAt(std::string_view text, const std::vector<Token>& tokens,
                                        std::size_t count, const KQCompletion& completion) {
  if (!isColumnClause(completion.clause) || !expects(completion.expected, "name")) return {};
  if (count >= 2 && tokens[count - 1].isPunctuation('.') && tokens[count - 2].isName()) {
    return kqdql::completion::columnsAfter(tokens[count - 2].text, tokens, count);
  }
  if (count >= 1 && (endsTerm(tokens[count - 1]) || tokens[count - 1].isPunctuation('.'))) {
    return {};
  }
  return kqdql::completion::fromListNames(text, tokens);
}

void empty(KQCompletion& completion) {
  completion.offset = 0;
  completion.length = 0;
  completion.clause = KQCompletion::NoClause;
  completion.expected.clear();
  completion.names.clear();
}

}  // namespace

bool KQDataQueryLanguage::completeAt(const kq_utf8string& text, std::size_t cursor,
                                     KQCompletion& completion) {
  try {
    // text may be one of completion's own strings. Like every entry,
    // completion reads the text up to its first NUL.
    std::string bytes(text.data(), text.length());
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    empty(completion);
    cursor = std::min(cursor, bytes.size());
    const kqdql::completion::TokensAround around(bytes);
    const kqdql::completion::Place place = around.placeOf(cursor);
    const std::vector<Token>& tokens = around.tokens();
    const std::size_t count = around.countBefore(place.offset);
    completion.offset = place.offset;
    completion.length = cursor - place.offset;
    completion.clause = kqdql::completion::clauseAfter(tokens, count);
    if (place.inside) return true;
    completion.expected = kqdql::completion::expectedAt(bytes, place.offset);
    completion.names = namesAt(bytes, tokens, count, completion);
    return true;
  } catch (...) {
    empty(completion);
    return false;
  }
}
