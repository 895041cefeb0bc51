// The clause a place of a statement belongs to, from the keywords before
// it at the statement's own level of parentheses.
#ifndef KQDQL_PARSE_COMPLETION_CLAUSEAT_H
#define KQDQL_PARSE_COMPLETION_CLAUSEAT_H

#include <cstddef>
#include <vector>

#include "KQCompletion.h"
#include "parse/completion/TokensAround.h"

namespace kqdql::completion {

// The clause after the first count tokens.
KQCompletion::Clause clauseAfter(const std::vector<Token>& tokens, std::size_t count);

// Where a clause keyword stands: the level of parentheses it counts at.
struct ClauseWalk {
  KQCompletion::Clause clause = KQCompletion::NoClause;
  int depth = 0;        // of the parentheses open before the token
  int clauseDepth = 0;  // of the SELECT that opened the statement

  // Takes the next token into account.
  void step(const Token& token);
};

}  // namespace kqdql::completion

#endif
