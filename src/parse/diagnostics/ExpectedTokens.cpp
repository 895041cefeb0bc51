#include "parse/diagnostics/ExpectedTokens.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "KQDataQueryLanguage.h"
#include "parse/QueryParser.h"
#include "parse/QueryTokenSource.h"

namespace kqdql {

namespace {

// A code no token of the grammar has.
constexpr int kNoToken = 1;

// Gives the parser the codes of the tokens before the offending one, then
// one that no grammar takes, at which the parser stops, then the end of
// the text, at which its error recovery ends.
class ReplaySource final : public QueryTokenSource {
 public:
  ReplaySource(const std::vector<ScannedToken>& tokens, std::size_t at) noexcept
      : tokens_(tokens), at_(at) {}

  int nextToken(char** value) override {
    if (next_ >= at_) return next_++ == at_ ? kNoToken : TokenEndOfInput;
    const int code = tokens_[next_++].code;
    if (code >= TokenIdentifier && code <= TokenDoubleQuotedText) *value = copy("x");
    return code;
  }
  int reportError(const char*) override { return TokenError; }
  const char* errorText() override { return ""; }

 private:
  static char* copy(const char* text) {
    auto* bytes = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    if (bytes == nullptr) throw std::bad_alloc();
    std::strcpy(bytes, text);
    return bytes;
  }

  const std::vector<ScannedToken>& tokens_;
  std::size_t at_;
  std::size_t next_ = 0;
};

struct Spelling {
  int code;
  const char* text;
};

// A group's spelling when all its codes are shifted, else its members'.
struct Group {
  const char* text;
  std::vector<Spelling> members;
};

const std::vector<Group>& groups() {
  static const std::vector<Group> kGroups = {
      {"name", {{TokenIdentifier, "name"}}},
      {"quoted text",
       {{TokenDoubleQuotedText, "double-quoted text"},
        {TokenSingleQuotedText, "single-quoted text"},
        {TokenBackquotedText, "back-quoted text"}}},
      {"number", {{TokenInteger, "whole number"}, {TokenDecimal, "decimal number"}}},
      {"(", {{TokenLeftParen, "("}}},
      {")", {{TokenRightParen, ")"}}},
      {",", {{TokenComma, ","}}},
      {".", {{TokenDot, "."}}},
      {";", {{TokenSemicolon, ";"}}},
      {"*", {{TokenStar, "*"}}},
      {"+", {{TokenPlus, "+"}}},
      {"-", {{TokenMinus, "-"}}},
      {"=", {{TokenEqual, "="}}},
      {"<>", {{TokenNotEqual, "<>"}}},
      {"<", {{TokenLess, "<"}}},
      {"<=", {{TokenLessOrEqual, "<="}}},
      {">", {{TokenGreater, ">"}}},
      {">=", {{TokenGreaterOrEqual, ">="}}},
      {"ALL", {{TokenAll, "ALL"}}},
      {"AND", {{TokenAnd, "AND"}}},
      {"AS", {{TokenAs, "AS"}}},
      {"ASC", {{TokenAsc, "ASC"}}},
      {"BETWEEN", {{TokenBetween, "BETWEEN"}}},
      {"BY", {{TokenBy, "BY"}}},
      {"DESC", {{TokenDesc, "DESC"}}},
      {"DISTINCT", {{TokenDistinct, "DISTINCT"}}},
      {"FROM", {{TokenFrom, "FROM"}}},
      {"GROUP", {{TokenGroup, "GROUP"}}},
      {"HAVING", {{TokenHaving, "HAVING"}}},
      {"IN", {{TokenIn, "IN"}}},
      {"IS", {{TokenIs, "IS"}}},
      {"LIKE", {{TokenLike, "LIKE"}}},
      {"NOT", {{TokenNot, "NOT"}}},
      {"NULL", {{TokenNull, "NULL"}}},
      {"OR", {{TokenOr, "OR"}}},
      {"ORDER", {{TokenOrder, "ORDER"}}},
      {"SELECT", {{TokenSelect, "SELECT"}}},
      {"WHERE", {{TokenWhere, "WHERE"}}},
      {"end of text", {{TokenEndOfInput, "end of text"}}},
  };
  return kGroups;
}

// The spellings of the codes for which shifted(code) holds.
template <typename Shifted>
std::vector<kq_utf8string> spell(Shifted shifted) {
  std::vector<kq_utf8string> expected;
  for (const Group& group : groups()) {
    std::vector<const char*> members;
    for (const Spelling& member : group.members) {
      if (shifted(member.code)) members.push_back(member.text);
    }
    if (members.size() == group.members.size()) {
      expected.emplace_back(group.text);
    } else {
      for (const char* text : members) expected.emplace_back(text);
    }
  }
  return expected;
}

}  // namespace

std::vector<kq_utf8string> expectedTokens(const std::vector<ScannedToken>& tokens, std::size_t at) {
  // One run of the prefix: the parser lists what it would take there.
  ReplaySource source(tokens, at);
  KQDataQueryLanguage scratch;
  QueryParser parser(&source, &scratch);
  parser.listExpectedTokens();
  parser.parse();
  // It meets the syntax error the parse met, unless memory ran out first.
  const std::vector<int>* codes = parser.expectedCodes();
  if (codes == nullptr) throw std::bad_alloc();
  return spell(
      [&](int code) { return std::find(codes->begin(), codes->end(), code) != codes->end(); });
}

std::vector<kq_utf8string> spellTokens(const std::function<bool(int)>& shifted) {
  return spell(shifted);
}

}  // namespace kqdql
