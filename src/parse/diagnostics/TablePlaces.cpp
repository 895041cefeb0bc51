#include "parse/diagnostics/TablePlaces.h"

#include "parse/QueryTokenSource.h"
#include "parse/diagnostics/TokenLog.h"
#include "parse/documents/Reading.h"

namespace kqdql {

namespace {

// The name of an item whose tokens, parentheses left out, are a reference
// (a name, or two joined by a dot) and its alias.
const ScannedToken& itemName(const std::vector<const ScannedToken*>& item) {
  return item.size() >= 3 && item[1]->code == TokenDot ? *item[2] : *item[0];
}

}  // namespace

std::vector<ScanTextMap::Range> tablePlaces(std::string_view text) {
  Reading reading(text, kLongestScanText);
  const ScanBuffer scanText = reading.takeScanText();
  const ScanTextMap& map = reading.map();
  const std::vector<ScannedToken> tokens =
      logTokens(std::string_view(scanText.data(), scanText.length()));

  // The select list holds no FROM: the list starts behind the first one,
  // or, for a bare table reference, at the start.
  std::size_t at = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].code == TokenFrom) {
      at = i + 1;
      break;
    }
  }
  std::vector<ScanTextMap::Range> places;
  std::vector<const ScannedToken*> item;
  const auto endItem = [&] {
    if (item.empty()) return;
    const ErrorPlace& place = itemName(item).place;
    places.push_back(map.toCaller(place.offset, place.length));
    item.clear();
  };
  // The list ends with the text, a semicolon, or a parenthesis that
  // closes the query around it.
  int depth = 0;
  for (; at < tokens.size() && tokens[at].code > 0; ++at) {
    const int code = tokens[at].code;
    if (code == TokenSemicolon) break;
    if (code == TokenLeftParen) {
      ++depth;
    } else if (code == TokenRightParen) {
      if (depth-- == 0) break;
    } else if (code == TokenComma && depth == 0) {
      endItem();
    } else {
      item.push_back(&tokens[at]);
    }
  }
  endItem();
  return places;
}

}  // namespace kqdql
