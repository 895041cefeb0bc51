// QueryTokenSource: what the parser pulls tokens from and reports errors to.
//
// Token codes 258 to 294 are the grammar's terminal numbers; "*", "+" and
// "-" come as their own byte values; 0 ends the input and -1 follows an
// error that the source has already recorded.
#ifndef KQDQL_PARSE_QUERYTOKENSOURCE_H
#define KQDQL_PARSE_QUERYTOKENSOURCE_H

namespace kqdql {

enum TokenCode : int {
  TokenError = -1,
  TokenEndOfInput = 0,
  TokenStar = '*',
  TokenPlus = '+',
  TokenMinus = '-',
  TokenAll = 258,
  TokenAs = 259,
  TokenAsc = 260,
  TokenBy = 261,
  TokenDesc = 262,
  TokenDistinct = 263,
  TokenFrom = 264,
  TokenHaving = 265,
  TokenGroup = 266,
  TokenIs = 267,
  TokenNull = 268,
  TokenOrder = 269,
  TokenSelect = 270,
  TokenWhere = 271,
  TokenSemicolon = 272,
  TokenLeftParen = 273,
  TokenRightParen = 274,
  TokenComma = 275,
  TokenDot = 276,
  TokenEqual = 277,
  TokenNotEqual = 278,
  TokenLess = 279,
  TokenLessOrEqual = 280,
  TokenGreaterOrEqual = 281,
  TokenGreater = 282,
  TokenBetween = 283,
  TokenIn = 284,
  TokenLike = 285,
  TokenAnd = 286,
  TokenOr = 287,
  TokenNot = 288,
  TokenIdentifier = 289,
  TokenInteger = 290,
  TokenDecimal = 291,
  TokenBackquotedText = 292,
  TokenSingleQuotedText = 293,
  TokenDoubleQuotedText = 294,
};

class QueryTokenSource {
 public:
  virtual ~QueryTokenSource() = default;

  // Returns the next token code. For names, numbers and quoted texts
  // *value receives a malloc'd NUL-terminated copy of the text, which the
  // caller owns and releases with free(); otherwise *value is untouched.
  virtual int nextToken(char** value) = 0;
  // Appends one "parse error (line N): message" line to the error text;
  // a null or empty message names the text of the last match. Returns -1.
  virtual int reportError(const char* message) = 0;
  // The error text so far; empty when nothing was reported.
  virtual const char* errorText() = 0;
};

}  // namespace kqdql

#endif
