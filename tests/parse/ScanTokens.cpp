/*
 * Turns scanner results into printable strings, so that a test can compare a whole scan as one
 * list.
 */
#include "ScanTokens.h"

#include <cstdlib>

namespace kqdql::test {

namespace {

struct TokenName {
  int code;
  const char* name;
};

// Made from the grammar's %token lines.
constexpr TokenName kTokenNames[] = {
#include "TokenNames.inc"
};

const char* tokenName(int code) {
  switch (code) {
    case TokenError:
      return "ERROR";
    case TokenEndOfInput:
      return "END";
    case TokenStar:
      return "*";
    case TokenPlus:
      return "+";
    case TokenMinus:
      return "-";
    default:
      for (const TokenName& token : kTokenNames) {
        if (token.code == code) return token.name;
      }
      return "UNKNOWN";
  }
}

}  // namespace

std::string describeToken(int code, const char* text) {
  std::string out = tokenName(code);
  // These two are given by name alone, even when a text was handed back with the code.
  if (code == TokenError || code == TokenEndOfInput) return out;
  if (text != nullptr) out += "[" + std::string(text) + "]";
  return out;
}

std::vector<std::string> scanTokens(QueryScanner& scanner) {
  std::vector<std::string> tokens;
  for (;;) {
    char* text = nullptr;
    const int code = scanner.nextToken(&text);
    tokens.push_back(describeToken(code, text));
    // Freed here, after describeToken has copied it into a string of its own. For a token without
    // text this frees a null pointer, which does nothing.
    std::free(text);
    if (code <= 0) return tokens;
  }
}

std::vector<std::string> scanTokens(const std::string& text) {
  QueryScanner scanner(text.data(), text.size());
  return scanTokens(scanner);
}

}  // namespace kqdql::test
