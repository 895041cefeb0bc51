// Predicates on statements and parse results shared by the query targets.
#ifndef KQDQL_FUZZ_STATEMENT_CHECKS_H
#define KQDQL_FUZZ_STATEMENT_CHECKS_H

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/diagnostics/TokenLog.h"
#include "parse/documents/DocumentLifting.h"

namespace kqdql::fuzz {

using Query = KQDataQueryLanguage;

inline bool isNameByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

inline bool isDigits(const std::string& text, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t i = from; i < to; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// True when name scans as exactly one IDENTIFIER token: name bytes only,
// not a keyword in any letter case, not all digits, and not digits with an
// exponent (1e5 scans as INTEGER).
inline bool isDqlIdentifier(const std::string& name) {
  static const char* const kKeywords[] = {
      "ALL",    "AND", "AS", "ASC",  "BETWEEN", "BY",   "DESC", "DISTINCT", "FROM",   "GROUP",
      "HAVING", "IN",  "IS", "LIKE", "NOT",     "NULL", "OR",   "ORDER",    "SELECT", "WHERE"};
  if (name.empty() || !std::all_of(name.begin(), name.end(), isNameByte)) return false;
  if (isDigits(name, 0, name.size())) return false;
  const std::size_t e = name.find_first_of("eE");
  if (e != std::string::npos && isDigits(name, 0, e) && isDigits(name, e + 1, name.size())) {
    return false;
  }
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::none_of(std::begin(kKeywords), std::end(kKeywords),
                      [&](const char* keyword) { return upper == keyword; });
}

template <typename Item>
bool itemsHaveIdentifierNames(const std::vector<Item>& items) {
  return std::all_of(items.begin(), items.end(), [](const Item& item) {
    return isDqlIdentifier(item.name.str()) &&
           (item.alias.empty() || isDqlIdentifier(item.alias.str()));
  });
}

inline bool namesAreIdentifiers(const Query& query) {
  return itemsHaveIdentifierNames(query.columns()) && itemsHaveIdentifierNames(query.tables());
}

template <typename Item>
bool sameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Item& x, const Item& y) {
    return x.name == y.name && x.alias == y.alias;
  });
}

// What the parser fills: the distinct type, "*", the columns and tables.
inline bool sameStatement(const Query& a, const Query& b) {
  return a.distinctType() == b.distinctType() && a.allColumns() == b.allColumns() &&
         sameItems(a.columns(), b.columns()) && sameItems(a.tables(), b.tables());
}

inline bool isClearedCondition(const Query::Condition& condition) {
  return condition.conditionOperator == Query::CondAnd && condition.subCondition == nullptr &&
         condition.expressions.empty();
}

inline bool hasNoClauses(const Query& query) {
  return isClearedCondition(query.condition()) && isClearedCondition(query.havingCondition()) &&
         query.groupBy().empty() && query.orderBy().empty();
}

inline bool isClearedStatement(const Query& query) {
  return query.distinctType() == Query::SelectAll && !query.allColumns() &&
         query.columns().empty() && query.tables().empty() && hasNoClauses(query);
}

// A statement holding something, so that a target that should be cleared
// visibly is.
inline Query prefilledStatement() {
  Query query;
  query.distinctType(Query::SelectDistinct);
  query.allColumns(true);
  query.tables().emplace_back("stale_table", "stale_alias");
  query.condition().expressions.emplace_back("a", Query::OpEqual, "1");
  query.groupBy().emplace_back("g");
  query.orderBy().emplace_back("o");
  return query;
}

// The highest line number an error of text can carry: one more than its
// line feeds.
inline long lastLineOf(const std::string& text) {
  return 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// True when text is one or more lines "parse error (line N): message",
// each ended by a line feed, with 1 <= N <= lastLine and a message.
inline bool isWellFormedErrorText(const std::string& text, long lastLine) {
  static const std::string kPrefix = "parse error (line ";
  if (text.empty() || text.back() != '\n') return false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    if (text.compare(pos, kPrefix.size(), kPrefix) != 0) return false;
    std::size_t i = pos + kPrefix.size();
    long line = 0;
    const std::size_t digitsStart = i;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
      line = line * 10 + (text[i] - '0');
      if (line > lastLine) return false;
      ++i;
    }
    if (i == digitsStart || line < 1) return false;
    if (text.compare(i, 3, "): ") != 0 || i + 3 >= end) return false;
    pos = end + 1;
  }
  return true;
}

// A term as toString writes it means to a SQL reader what it meant here:
// read on its own, it scans to its end (every quoted text and comment in
// it is closed within it, and no "*/" stands outside a comment), and no
// two minus signs stand side by side outside quoted texts, comments and
// documents, where a SQL reader would see a comment to the end of the
// line.
inline bool readsAlikeOnItsOwn(const kq_utf8string& term) {
  const std::string_view bytes(term.data(), term.length());
  std::vector<DocumentSpan> documents;
  findStoredProcedureSpecs(bytes, documents);
  const ScanBuffer scanText = makeScanText(bytes, documents);
  const std::vector<ScannedToken> tokens =
      logTokens(std::string_view(scanText.data(), scanText.length()));
  if (tokens.back().code != 0) return false;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const ErrorPlace& before = tokens[i - 1].place;
    if (tokens[i - 1].code == '-' && tokens[i].code == '-' &&
        before.offset + before.length == tokens[i].place.offset) {
      return false;
    }
  }
  return true;
}

// Every text of the statement that toString writes as it stands.
inline bool termsReadAlike(const Query& query) {
  const auto itemsReadAlike = [](const auto& items) {
    return std::all_of(items.begin(), items.end(), [](const auto& item) {
      return readsAlikeOnItsOwn(item.name) && readsAlikeOnItsOwn(item.alias);
    });
  };
  const auto conditionReadsAlike = [](const Query::Condition& condition) {
    for (const Query::Condition* node = &condition; node != nullptr; node = node->subCondition) {
      for (const Query::ConditionExpression& e : node->expressions) {
        if (!readsAlikeOnItsOwn(e.leftOperand) || !readsAlikeOnItsOwn(e.rightOperand)) {
          return false;
        }
      }
    }
    return true;
  };
  return itemsReadAlike(query.columns()) && itemsReadAlike(query.tables()) &&
         conditionReadsAlike(query.condition()) && conditionReadsAlike(query.havingCondition()) &&
         std::all_of(query.groupBy().begin(), query.groupBy().end(),
                     [](const Query::GroupBy& g) { return readsAlikeOnItsOwn(g.column); }) &&
         std::all_of(query.orderBy().begin(), query.orderBy().end(),
                     [](const Query::OrderBy& o) { return readsAlikeOnItsOwn(o.column); });
}

}  // namespace kqdql::fuzz

#endif
