#include "ScanTokens.h"

#include <cstdlib>

namespace kqdql::test {

namespace {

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
    case TokenAll:
      return "ALL";
    case TokenAs:
      return "AS";
    case TokenAsc:
      return "ASC";
    case TokenBy:
      return "BY";
    case TokenDesc:
      return "DESC";
    case TokenDistinct:
      return "DISTINCT";
    case TokenFrom:
      return "FROM";
    case TokenHaving:
      return "HAVING";
    case TokenGroup:
      return "GROUP";
    case TokenIs:
      return "IS";
    case TokenNull:
      return "NULL";
    case TokenOrder:
      return "ORDER";
    case TokenSelect:
      return "SELECT";
    case TokenWhere:
      return "WHERE";
    case TokenSemicolon:
      return "SEMICOLON";
    case TokenLeftParen:
      return "LPAREN";
    case TokenRightParen:
      return "RPAREN";
    case TokenComma:
      return "COMMA";
    case TokenDot:
      return "DOT";
    case TokenEqual:
      return "EQ";
    case TokenNotEqual:
      return "NE";
    case TokenLess:
      return "LT";
    case TokenLessOrEqual:
      return "LE";
    case TokenGreaterOrEqual:
      return "GE";
    case TokenGreater:
      return "GT";
    case TokenBetween:
      return "BETWEEN";
    case TokenIn:
      return "IN";
    case TokenLike:
      return "LIKE";
    case TokenAnd:
      return "AND";
    case TokenOr:
      return "OR";
    case TokenNot:
      return "NOT";
    case TokenIdentifier:
      return "IDENTIFIER";
    case TokenInteger:
      return "INTEGER";
    case TokenDecimal:
      return "DECIMAL";
    case TokenBackquotedText:
      return "BACKQUOTED_TEXT";
    case TokenSingleQuotedText:
      return "SINGLE_QUOTED_TEXT";
    case TokenDoubleQuotedText:
      return "DOUBLE_QUOTED_TEXT";
    default:
      return "UNKNOWN";
  }
}

}  // namespace

std::string describeToken(int code, const char* text) {
  std::string out = tokenName(code);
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
    std::free(text);
    if (code <= 0) return tokens;
  }
}

std::vector<std::string> scanTokens(const std::string& text) {
  QueryScanner scanner(text.data(), text.size());
  return scanTokens(scanner);
}

}  // namespace kqdql::test
