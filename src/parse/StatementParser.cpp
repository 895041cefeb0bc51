// StatementParser: the operations the statement grammar's actions call,
// and the guard that keeps exceptions out of the generated driver.
#include "parse/StatementParser.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "StatementGrammar.tab.hpp"
#include "parse/ListCapacityHint.h"
#include "parse/QueryTokenSource.h"

namespace kqdql {

namespace {

// Both grammars read the scanner's codes.
constexpr bool sameCode(int statementCode, int scannerCode) { return statementCode == scannerCode; }
static_assert(sameCode(STMT_ALL, TokenAll) && sameCode(STMT_WHERE, TokenWhere) &&
                  sameCode(STMT_SEMICOLON, TokenSemicolon) && sameCode(STMT_NOT, TokenNot) &&
                  sameCode(STMT_DOUBLE_QUOTED_TEXT, TokenDoubleQuotedText) &&
                  sameCode(STMT_END_OF_INPUT, TokenEndOfInput),
              "the statement grammar numbers its terminals as the scanner does");

// Makes the generated parser stop without a message of its own.
constexpr int kScannerError = STMT_KQDQL_ST_YYerror;

// Two minus signs side by side read as two operators here, but toString
// writes the term as it stands, and there any SQL reader sees a comment
// that swallows the rest of the line.
constexpr const char* kLineComment = "`--` comments are not part of DQL: use /* ... */";

// A token as an error line shows it: its first line, at most kShownBytes
// of it (cut between characters), "..." when anything is left out. A
// quoted text or a document may hold line ends, and a document may be long.
std::string shownToken(std::string_view token) {
  constexpr std::size_t kShownBytes = 40;
  std::size_t shown = std::min(token.find_first_of("\r\n"), std::min(token.size(), kShownBytes));
  if (shown == token.size()) return std::string(token);
  // Not inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
  while (shown > 0 && (static_cast<unsigned char>(token[shown]) & 0xC0) == 0x80) --shown;
  return std::string(token.substr(0, shown)) + "...";
}

}  // namespace

bool StatementParser::parse() {
  const int result = listExpected_ ? runExpectedTokensParser(this) : runStatementParser(this);
  if (failure_) {
    target_.clear();
    std::rethrow_exception(failure_);
  }
  if (result != 0) target_.clear();
  return result == 0;
}

int StatementParser::nextToken(TextSpan* place) noexcept {
  const int code = readToken(place);
  lastPlace_ = *place;
  return code;
}

int StatementParser::readToken(TextSpan* place) noexcept {
  if (commaPending_) {
    commaPending_ = false;
    *place = {pendingCommaAt_, pendingCommaAt_ + 1};
    return TokenComma;
  }
  if (ended_) {
    *place = end_;
    return TokenEndOfInput;
  }
  // The texts are cut from the caller's bytes; the scanner's copies go.
  char* value = nullptr;
  int code = TokenEndOfInput;
  try {
    code = scanner_.nextToken(&value);
  } catch (...) {
    fail(std::current_exception());
    return kScannerError;
  }
  const ErrorPlace at = scanner_.lastTokenPlace();
  *place = {at.offset, at.offset + at.length};
  // A run of digits directly followed by a comma is one number to the
  // scanner; in a list it is the number, then the list's comma, and
  // nowhere else can a number end in a comma.
  const bool endsInComma =
      code == TokenDecimal && at.length > 1 && value != nullptr && value[at.length - 1] == ',';
  if (value != nullptr) std::free(value);
  lastScanned_ = code;
  if (endsInComma) {
    code = TokenInteger;
    --place->end;
    commaPending_ = true;
    pendingCommaAt_ = place->end;
  }
  if (code == TokenError) return kScannerError;  // the scanner has said why
  if (code == TokenMinus) {
    // The byte after a minus sign is the caller's next byte: a document,
    // the only text put in place of the caller's, starts with "<".
    const ScanTextMap::Range range = callerRange(*place);
    const std::size_t next = range.offset + range.length;
    if (next < callerText_.size() && callerText_[next] == '-') {
      refuse(kLineComment, {place->begin, place->end + 1});
      return kScannerError;
    }
  }
  if (code <= TokenEndOfInput) {
    ended_ = true;
    end_ = {at.offset, at.offset};
    *place = end_;
    return TokenEndOfInput;
  }
  return code;
}

template <typename Item>
bool StatementParser::addItem(std::vector<Item>& items, bool& sized,
                              const ItemSpans& spans) noexcept {
  try {
    // As parse does: the list is sized once, at its first item, from the
    // text ahead.
    if (!sized) {
      sized = true;
      items.reserve(items.size() + 1 +
                    listItemsAhead(lastScanned_, scanner_.textAfterComma(), scanner_));
    }
    Item& item = items.emplace_back();
    cut(spans.name, item.name);
    if (spans.alias.end != spans.alias.begin) cut(spans.alias, item.alias);
    return true;
  } catch (...) {
    return fail(std::current_exception());
  }
}

bool StatementParser::addColumn() noexcept {
  return addItem(target_.columns(), columnsSized_, item_);
}

bool StatementParser::addTable() noexcept { return addItem(target_.tables(), tablesSized_, item_); }

bool StatementParser::addTableQuery(TextSpan name) noexcept {
  target_.allColumns(true);
  setItem(name);
  return addTable();
}

bool StatementParser::addGroupBy(TextSpan item) noexcept {
  try {
    cut(item, target_.groupBy().emplace_back().column);
    return true;
  } catch (...) {
    return fail(std::current_exception());
  }
}

bool StatementParser::addOrderBy(TextSpan item, int sortOrder) noexcept {
  try {
    KQDataQueryLanguage::OrderBy& orderBy = target_.orderBy().emplace_back();
    orderBy.sortOrder = static_cast<KQDataQueryLanguage::SortOrder>(sortOrder);
    cut(item, orderBy.column);
    return true;
  } catch (...) {
    return fail(std::current_exception());
  }
}

bool StatementParser::setCondition(int root, KQDataQueryLanguage::Condition& condition) noexcept {
  try {
    if (conditions_.build(root, condition,
                          [this](TextSpan place, kq_utf8string& text) { cut(place, text); })) {
      return true;
    }
    return treeRefused() >= 0;
  } catch (...) {
    return fail(std::current_exception());
  }
}

int StatementParser::predicate(TextSpan left, int op, TextSpan right, bool negated) noexcept {
  try {
    return conditions_.predicate(left, static_cast<KQDataQueryLanguage::Operator>(op), right,
                                 negated, {left.begin, right.end});
  } catch (...) {
    fail(std::current_exception());
    return -1;
  }
}

int StatementParser::join(int a, KQDataQueryLanguage::ConditionOperator connective, TextSpan place,
                          int b) noexcept {
  try {
    const int node = conditions_.join(a, connective, place, b);
    return node >= 0 ? node : treeRefused();
  } catch (...) {
    fail(std::current_exception());
    return -1;
  }
}

int StatementParser::negate(int operand, TextSpan notPlace) noexcept {
  const int node = conditions_.negate(operand, {notPlace.begin, conditions_.placeOf(operand).end});
  return node >= 0 ? node : treeRefused();
}

int StatementParser::group(int inner, TextSpan place) noexcept {
  try {
    return conditions_.group(inner, place);
  } catch (...) {
    fail(std::current_exception());
    return -1;
  }
}

void StatementParser::refuseNullTestWithoutOperand(TextSpan place) noexcept {
  refuse("IS NULL and IS NOT NULL need a right operand after them, as in 'a IS NULL x'", place);
}

void StatementParser::refuseBetween(TextSpan place) noexcept {
  refuse("BETWEEN is not supported: write two comparisons joined by AND", place);
}

void StatementParser::reportSyntaxError(const int* expected, std::size_t count) noexcept {
  const TextSpan place = lastPlace_;
  if (failure_ || !error_.message.empty()) return;
  try {
    std::string message;
    if (ended_ && place.begin == end_.begin) {
      message = "Unexpected end of text";
    } else {
      const ScanTextMap::Range range = callerRange(place);
      message = "syntax error detected on '";
      message += shownToken(callerText_.substr(range.offset, range.length));
      message += '\'';
    }
    refuse(message.c_str(), place, ErrorKind::Syntax);
    error_.expected.assign(expected, expected + count);
  } catch (...) {
    fail(std::current_exception());
  }
}

void StatementParser::reportStackOverflow() noexcept {
  refuse("parser stack overflow", lastPlace_, ErrorKind::StackOverflow);
}

bool StatementParser::refuse(const char* message, TextSpan place, ErrorKind kind) noexcept {
  if (failure_ || !error_.message.empty()) return false;
  try {
    target_.clear();
    error_.message = message;
    error_.place = place;
    error_.kind = kind;
  } catch (...) {
    fail(std::current_exception());
  }
  return false;
}

bool StatementParser::fail(std::exception_ptr failure) noexcept {
  // The first failure is the one passed on.
  if (!failure_) failure_ = std::move(failure);
  return false;
}

int StatementParser::treeRefused() noexcept {
  refuse(conditions_.refusal().message, conditions_.refusal().place);
  return -1;
}

}  // namespace kqdql
