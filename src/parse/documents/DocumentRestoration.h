// After a successful parse: each placeholder that the lifting put into the
// text, wherever it ended up in a name or an alias, is given back as the
// document it stands for, so the host sees the text it wrote. A placeholder
// the host wrote itself stays as written.
#ifndef KQDQL_PARSE_DOCUMENTS_DOCUMENTRESTORATION_H
#define KQDQL_PARSE_DOCUMENTS_DOCUMENTRESTORATION_H

#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/documents/DocumentLifting.h"

namespace kqdql {

// statement was parsed from the scan text that makeScanText made of text,
// documents and stretches.
void restoreDocuments(std::string_view text, const std::vector<DocumentSpan>& documents,
                      const std::vector<LiftedStretch>& stretches, KQDataQueryLanguage& statement);

}  // namespace kqdql

#endif
