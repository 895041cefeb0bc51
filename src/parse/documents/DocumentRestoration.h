// After a successful parse: each placeholder that the lifting put into the
// text, wherever it ended up in a name or an alias, is given back as the
// document it stands for, so the host sees the text it wrote. A placeholder
// the host wrote itself stays as written.
#ifndef KQDQL_PARSE_DOCUMENTS_DOCUMENTRESTORATION_H
#define KQDQL_PARSE_DOCUMENTS_DOCUMENTRESTORATION_H

#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/documents/Reading.h"

namespace kqdql {

// statement was parsed from the scan text of reading.
void restoreDocuments(const Reading& reading, KQDataQueryLanguage& statement);

}  // namespace kqdql

#endif
