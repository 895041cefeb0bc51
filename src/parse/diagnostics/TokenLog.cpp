/*
 * Scans a text into a list of tokens with their places, and finds by binary search where an offset
 * falls in that list.
 */
#include "parse/diagnostics/TokenLog.h"

#include <algorithm>
#include <cstdlib>

#include "parse/QueryScanner.h"

namespace kqdql {

std::vector<ScannedToken> logTokens(std::string_view text, std::size_t until) {
  std::vector<ScannedToken> tokens;
  QueryScanner scanner(text.data(), text.size());
  for (;;) {
    char* value = nullptr;
    const int code = scanner.nextToken(&value);
    std::free(value);
    tokens.push_back({code, scanner.lastTokenPlace()});
    if (code <= 0 || tokens.back().place.offset >= until) return tokens;
  }
}

std::size_t tokenAt(const std::vector<ScannedToken>& tokens, std::size_t offset) noexcept {
  const auto at =
      std::partition_point(tokens.begin(), tokens.end(), [offset](const ScannedToken& token) {
        // A token with code 0 or below never counts as before offset, so a list ending in one
        // gives at most its index.
        return token.code > 0 && token.place.offset < offset;
      });
  return static_cast<std::size_t>(at - tokens.begin());
}

}  // namespace kqdql
