// TokenLog: the tokens of a scan text with their places, scanned again
// after a parse failed, for its diagnostics and a stored-procedure query's
// table places. Not the public KQDataQueryLanguage::tokenize (Tokenize.cpp),
// which gives an editor every token in the caller's text, comments and
// documents included.
#ifndef KQDQL_PARSE_DIAGNOSTICS_TOKENLOG_H
#define KQDQL_PARSE_DIAGNOSTICS_TOKENLOG_H

#include <string_view>
#include <vector>

#include "parse/diagnostics/ErrorLines.h"

namespace kqdql {

struct ScannedToken {
  int code;  // as nextToken gives it; at the end of the text 0 or -1
  ErrorPlace place;
};

// Every token of text up to the end of the input or the first scanner
// error, which ends the list; or, when that comes first, up to the first
// token that starts at or after until, which ends it: a parse that
// stopped early needs no more of a long text.
std::vector<ScannedToken> logTokens(std::string_view text,
                                    std::size_t until = std::string_view::npos);

// The index of the first token that starts at or after offset.
std::size_t tokenAt(const std::vector<ScannedToken>& tokens, std::size_t offset) noexcept;

}  // namespace kqdql

#endif
