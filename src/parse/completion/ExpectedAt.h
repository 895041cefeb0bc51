// The tokens the statement grammar could take at a place of a text,
// found through parseStatement's own diagnostics on the text cut there,
// so that they are always those a syntax error at that place would list.
#ifndef KQDQL_PARSE_COMPLETION_EXPECTEDAT_H
#define KQDQL_PARSE_COMPLETION_EXPECTEDAT_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "kq_utf8string.h"

namespace kqdql::completion {

// Spelled and ordered as KQDiagnostic::expected; empty when the text
// before place is refused already.
std::vector<kq_utf8string> expectedAt(std::string_view text, std::size_t place);

}  // namespace kqdql::completion

#endif
