// ExpectedTokens: what could have stood in place of the token a syntax
// error stopped at.
//
// The parser is run again on the tokens before it, followed by each
// candidate in turn, into a statement of its own; a candidate counts when
// the parser shifts it, which it shows by asking for the token after it
// (or, for the end of the text, by accepting). That uses the generated
// tables as they are, conflicts and error rules included, at the cost of
// a fixed number of parses of the prefix, and only for a diagnostic.
#ifndef KQDQL_PARSE_EXPECTEDTOKENS_H
#define KQDQL_PARSE_EXPECTEDTOKENS_H

#include <cstddef>
#include <functional>
#include <vector>

#include "kq_utf8string.h"
#include "parse/ScannedTokens.h"

namespace kqdql {

// The readable spellings of the tokens the parser would shift in place of
// tokens[at], in a fixed order. A spelling that stands for several codes
// ("number", "quoted text") is given only when all of them are shifted;
// otherwise the narrower spellings of those that are.
std::vector<kq_utf8string> expectedTokens(const std::vector<ScannedToken>& tokens, std::size_t at);

// The same spellings, for another parser: shifted(code) tells whether it
// would shift the token of code there.
std::vector<kq_utf8string> spellTokens(const std::function<bool(int)>& shifted);

// Whether the parser shifts code after the first at tokens.
bool parserShifts(const std::vector<ScannedToken>& tokens, std::size_t at, int code);

}  // namespace kqdql

#endif
