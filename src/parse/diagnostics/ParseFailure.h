// What a failed parse reports: the error text, with its line numbers
// counted in the caller's text, and on request one diagnostic per line.
#ifndef KQDQL_PARSE_DIAGNOSTICS_PARSEFAILURE_H
#define KQDQL_PARSE_DIAGNOSTICS_PARSEFAILURE_H

#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"
#include "parse/diagnostics/ErrorLines.h"
#include "parse/documents/Reading.h"

namespace kqdql {

// reading is the call's, errors the scanner's. Appends the error text to
// error and fills diagnostics, each when given.
void reportParseFailure(const Reading& reading, const ErrorLines& errors, kq_utf8string* error,
                        std::vector<KQDiagnostic>* diagnostics);

}  // namespace kqdql

#endif
