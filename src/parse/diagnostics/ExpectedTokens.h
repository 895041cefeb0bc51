// ExpectedTokens: what could have stood in place of the token a syntax
// error stopped at.
//
// The parser is run once more on the tokens before it, as the parser
// generated from the same grammar with lookahead correction, which stops
// in the state the offending token was read in and tries each token from
// there (see QueryGrammar.y): exactly the tokens the parser would go on
// after, its conflicts, default reductions and refused clauses included,
// at the cost of one parse of the prefix, and only for a diagnostic.
#ifndef KQDQL_PARSE_DIAGNOSTICS_EXPECTEDTOKENS_H
#define KQDQL_PARSE_DIAGNOSTICS_EXPECTEDTOKENS_H

#include <cstddef>
#include <functional>
#include <vector>

#include "kq_utf8string.h"
#include "parse/diagnostics/TokenLog.h"

namespace kqdql {

// The readable spellings of the tokens the parser would shift in place of
// tokens[at], in a fixed order. A spelling that stands for several codes
// ("number", "quoted text") is given only when all of them are shifted;
// otherwise the narrower spellings of those that are.
std::vector<kq_utf8string> expectedTokens(const std::vector<ScannedToken>& tokens, std::size_t at);

// The same spellings, for another parser: shifted(code) tells whether it
// would take the token of code there.
std::vector<kq_utf8string> spellTokens(const std::function<bool(int)>& shifted);

}  // namespace kqdql

#endif
