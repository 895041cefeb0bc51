#include "parse/completion/ClauseAt.h"

#include <string_view>

namespace kqdql::completion {

namespace {

struct ClauseKeyword {
  std::string_view keyword;
  KQCompletion::Clause clause;
};

// The keywords that open a clause. GROUP and ORDER open theirs before
// their BY, so that BY is completed in the clause it belongs to.
constexpr ClauseKeyword kClauseKeywords[] = {
    {"FROM", KQCompletion::From},     {"WHERE", KQCompletion::Where},
    {"GROUP", KQCompletion::GroupBy}, {"HAVING", KQCompletion::Having},
    {"ORDER", KQCompletion::OrderBy},
};

}  // namespace

void ClauseWalk::step(const Token& token) {
  if (token.isPunctuation('(')) {
    ++depth;
    return;
  }
  if (token.isPunctuation(')')) {
    --depth;
    // The parentheses around the statement close: it is over.
    if (clause != KQCompletion::NoClause && depth < clauseDepth) clause = KQCompletion::NoClause;
    return;
  }
  const bool atStatementLevel = clause != KQCompletion::NoClause && depth == clauseDepth;
  if (token.isPunctuation(';')) {
    if (atStatementLevel) clause = KQCompletion::NoClause;
    return;
  }
  if (token.isKeyword("SELECT")) {
    // A SELECT inside a call's parentheses is one of its tokens.
    if (clause == KQCompletion::NoClause) {
      clause = KQCompletion::SelectList;
      clauseDepth = depth;
    }
    return;
  }
  if (!atStatementLevel) return;
  for (const ClauseKeyword& opening : kClauseKeywords) {
    if (token.isKeyword(opening.keyword)) clause = opening.clause;
  }
}

KQCompletion::Clause clauseAfter(const std::vector<Token>& tokens, std::size_t count) {
  ClauseWalk walk;
  for (std::size_t i = 0; i < count; ++i) walk.step(tokens[i]);
  return walk.clause;
}

}  // namespace kqdql::completion
