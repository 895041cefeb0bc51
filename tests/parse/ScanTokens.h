// Helpers for the scanner tests: a token as text, and a whole scan.
#ifndef KQDQL_TESTS_PARSE_SCANTOKENS_H
#define KQDQL_TESTS_PARSE_SCANTOKENS_H

#include <string>
#include <vector>

#include "parse/QueryScanner.h"

namespace kqdql::test {

// "SELECT", "COMMA", "IDENTIFIER[a]", "*", "END", "ERROR": the code by its
// grammar name, then the text handed back, if any, in brackets.
std::string describeToken(int code, const char* text);

// Scans text until the first code of 0 or below, included.
std::vector<std::string> scanTokens(QueryScanner& scanner);
std::vector<std::string> scanTokens(const std::string& text);

}  // namespace kqdql::test

#endif
