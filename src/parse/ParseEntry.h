// The parse entry behind KQDataQueryLanguage::parse, with the length limit
// of the scanned text as a parameter so that tests can reach it without a
// text of 2 GiB.
#ifndef KQDQL_PARSE_PARSEENTRY_H
#define KQDQL_PARSE_PARSEENTRY_H

#include <climits>
#include <cstddef>

#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql {

// The most bytes the scanner reads: its engine counts the bytes of its
// buffer, two end markers included, in int.
inline constexpr std::size_t kLongestScanText = static_cast<std::size_t>(INT_MAX) - 2;

// KQDataQueryLanguage::parse, refusing a text whose scanned form (up to its
// first NUL, documents replaced by their placeholders) holds more than
// longestScanText bytes; diagnostics, when given, as the overload of
// KQDataQueryLanguage::parse fills them.
bool parseWithinLimit(const kq_utf8string& text, KQDataQueryLanguage& out, kq_utf8string* error,
                      std::size_t longestScanText,
                      std::vector<KQDiagnostic>* diagnostics = nullptr);

}  // namespace kqdql

#endif
