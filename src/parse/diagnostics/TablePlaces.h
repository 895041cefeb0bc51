// TablePlaces: where each table of a parsed query stands in the caller's
// text, so that what is said about a table can be placed at it.
#ifndef KQDQL_PARSE_DIAGNOSTICS_TABLEPLACES_H
#define KQDQL_PARSE_DIAGNOSTICS_TABLEPLACES_H

#include <string_view>
#include <vector>

#include "parse/documents/ScanTextMap.h"

namespace kqdql {

// For a text that parses: the caller's range of each table's name, the
// last name of its reference (a document whole), in the order of the FROM
// list; for a bare table reference, that one name.
std::vector<ScanTextMap::Range> tablePlaces(std::string_view text);

}  // namespace kqdql

#endif
