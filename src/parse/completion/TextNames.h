// The names of a statement's text that completion offers: the tables and
// aliases of its FROM list, and the columns written after a qualifier.
#ifndef KQDQL_PARSE_COMPLETION_TEXTNAMES_H
#define KQDQL_PARSE_COMPLETION_TEXTNAMES_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "KQCompletion.h"
#include "parse/completion/TokensAround.h"

namespace kqdql::completion {

// The tables of the FROM list, each followed by its alias, in the order of
// the text; a document gives its alias alone. text is the tokens' text.
std::vector<KQCompletion::Name> fromListNames(std::string_view text,
                                              const std::vector<Token>& tokens);

// The names written right behind qualifier and a "." anywhere in tokens,
// but at skip (the word being completed).
std::vector<KQCompletion::Name> columnsAfter(std::string_view qualifier,
                                             const std::vector<Token>& tokens, std::size_t skip);

// Appends name unless names holds it already.
void addName(std::vector<KQCompletion::Name>& names, KQCompletion::Name::Kind kind,
             std::string_view text);

}  // namespace kqdql::completion

#endif
