// The NUL rule, for every entry that reads DQL text: a text is read up to
// its first NUL byte, so the text, the text cut there and the cut text
// followed by a NUL and any bytes give exactly the same results.
#ifndef KQDQL_FUZZ_NUL_CHECKS_H
#define KQDQL_FUZZ_NUL_CHECKS_H

#include <cstring>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "fuzz_check.h"
#include "statement_checks.h"

namespace kqdql::fuzz {

inline bool sameDiagnostics(const std::vector<KQDiagnostic>& a,
                            const std::vector<KQDiagnostic>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].column != b[i].column || a[i].offset != b[i].offset ||
        a[i].length != b[i].length || a[i].message != b[i].message ||
        a[i].expected != b[i].expected) {
      return false;
    }
  }
  return true;
}

inline bool sameTokens(const std::vector<KQToken>& a, const std::vector<KQToken>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].line != b[i].line || a[i].column != b[i].column ||
        a[i].offset != b[i].offset || a[i].length != b[i].length) {
      return false;
    }
  }
  return true;
}

// What one text gives at every entry.
struct EntryResults {
  bool parsed = false;
  Query statement;
  kq_utf8string parseError;
  std::vector<KQDiagnostic> parseDiagnostics;
  bool statementParsed = false;
  Query wholeStatement;
  kq_utf8string wholeText;
  kq_utf8string statementError;
  std::vector<KQDiagnostic> statementDiagnostics;
  bool tokenized = false;
  std::vector<KQToken> tokens;
  bool procedureQuery = false;
  bool specRead = false;
  std::vector<Query::Column> columns;
  KQStoredProcedure procedure;
  kq_utf8string specError;
  std::vector<KQDiagnostic> specDiagnostics;

  explicit EntryResults(const kq_utf8string& text) {
    parsed = Query::parse(text, statement, &parseError, &parseDiagnostics);
    statementParsed =
        Query::parseStatement(text, wholeStatement, &statementError, &statementDiagnostics);
    Query::toString(wholeStatement, wholeText);
    tokenized = Query::tokenize(text, tokens);
    procedureQuery = Query::isStoredProcedureDQL(text);
    specRead =
        Query::getStoredProcedureDQLSpec(text, columns, procedure, &specError, &specDiagnostics);
  }
};

inline void checkSameResults(const EntryResults& a, const EntryResults& b) {
  FUZZ_CHECK(a.parsed == b.parsed);
  FUZZ_CHECK(sameStatement(a.statement, b.statement));
  FUZZ_CHECK(a.parseError == b.parseError);
  FUZZ_CHECK(sameDiagnostics(a.parseDiagnostics, b.parseDiagnostics));
  FUZZ_CHECK(a.statementParsed == b.statementParsed);
  FUZZ_CHECK(sameStatement(a.wholeStatement, b.wholeStatement));
  FUZZ_CHECK(a.wholeText == b.wholeText);
  FUZZ_CHECK(a.statementError == b.statementError);
  FUZZ_CHECK(sameDiagnostics(a.statementDiagnostics, b.statementDiagnostics));
  FUZZ_CHECK(a.tokenized == b.tokenized);
  FUZZ_CHECK(sameTokens(a.tokens, b.tokens));
  FUZZ_CHECK(a.procedureQuery == b.procedureQuery);
  FUZZ_CHECK(a.specRead == b.specRead);
  FUZZ_CHECK(sameItems(a.columns, b.columns));
  FUZZ_CHECK(a.procedure == b.procedure);
  FUZZ_CHECK(a.specError == b.specError);
  FUZZ_CHECK(sameDiagnostics(a.specDiagnostics, b.specDiagnostics));
}

// text cut at its first NUL, the cut text followed by a NUL and the whole
// text, and text itself when it holds a NUL: all read alike.
inline void checkNulRule(const kq_utf8string& text) {
  const void* nul = std::memchr(text.data(), '\0', text.length());
  const std::size_t read =
      nul == nullptr ? text.length()
                     : static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
  const std::string cut(text.data(), read);
  const EntryResults expected{kq_utf8string(cut)};
  checkSameResults(expected, EntryResults{kq_utf8string(cut + '\0' + text.str())});
  if (nul != nullptr) checkSameResults(expected, EntryResults{text});
}

}  // namespace kqdql::fuzz

#endif
