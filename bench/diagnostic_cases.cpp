// The cost of diagnostics: a parse that fails at the end of a long text,
// with and without its diagnostics (positions, and the expected tokens,
// which parse the text before the error once more), and tokenize on 1 MB.
// Growth families of refused texts with a long prefix before the error,
// through both entries with and without diagnostics: with them a call may
// cost at most five times as much as without.
#include <memory>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "cases.h"
#include "growth_workloads.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

using Query = KQDataQueryLanguage;

// The text fails on its last token; the call succeeds when it does.
PreparedCase failingParseCase(const std::string& query, bool withDiagnostics) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto out = std::make_shared<Query>();
  auto diagnostics = std::make_shared<std::vector<KQDiagnostic>>();
  return {[text, out, diagnostics, withDiagnostics] {
            kq_utf8string error;
            const bool parsed =
                Query::parse(*text, *out, &error, withDiagnostics ? diagnostics.get() : nullptr);
            return !parsed && (!withDiagnostics || !diagnostics->empty());
          },
          query.size()};
}

// parseStatement refuses the text; with diagnostics, it gives one.
PreparedCase failingStatementCase(const std::string& query, bool withDiagnostics) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto out = std::make_shared<Query>();
  auto diagnostics = std::make_shared<std::vector<KQDiagnostic>>();
  return {[text, out, diagnostics, withDiagnostics] {
            kq_utf8string error;
            const bool parsed = Query::parseStatement(
                *text, *out, &error, withDiagnostics ? diagnostics.get() : nullptr);
            return !parsed && (!withDiagnostics || diagnostics->size() == 1);
          },
          query.size()};
}

// SELECT followed by count times "c, " and FROM: a syntax error at the
// end, after a select list that both grammars read.
std::string danglingCommaQuery(std::size_t count) {
  std::string text = "SELECT ";
  for (std::size_t i = 0; i < count; ++i) text += "c, ";
  return text + "FROM";
}

// A WHERE clause of count comparisons joined by AND, then two names: parse
// refuses the clause, parseStatement stops at a syntax error.
std::string danglingConditionQuery(std::size_t count) {
  std::string text = "SELECT a FROM t WHERE ";
  for (std::size_t i = 0; i < count; ++i) text += "c = 1 AND ";
  return text + "x y";
}

// count distinct documents in the FROM list, and a comma after the last:
// the error follows everything the lifting did.
std::string danglingDocumentsQuery(std::size_t count) {
  return distinctDocumentsQuery(count) + ",";
}

PreparedCase tokenizeCase(const std::string& query) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto tokens = std::make_shared<std::vector<KQToken>>();
  return {[text, tokens] { return Query::tokenize(*text, *tokens) && !tokens->empty(); },
          query.size()};
}

}  // namespace

void addDiagnosticCases(std::vector<Case>& cases) {
  const struct {
    const char* workload;
    std::string (*text)();
  } failing[] = {
      {"Q3_error", [] { return hundredColumnsQuery() + " x y"; }},
      {"Q4_1k_error", [] { return columnsQuery(1000) + " x y"; }},
  };
  for (const auto& workload : failing) {
    const auto text = workload.text;
    cases.push_back(
        {workload.workload, "kqdql_parse", [text] { return failingParseCase(text(), false); }});
    cases.push_back({workload.workload, "kqdql_parse_diagnostics",
                     [text] { return failingParseCase(text(), true); }});
  }
  const struct {
    const char* family;
    std::string (*text)(std::size_t);
  } growing[] = {
      {"dangling_comma", danglingCommaQuery},
      {"dangling_condition", danglingConditionQuery},
      {"dangling_documents", danglingDocumentsQuery},
  };
  for (const auto& family : growing) {
    for (std::size_t size = 1000; size <= 100000; size *= 10) {
      const std::string workload =
          std::string("G_") + family.family + "_" + std::to_string(size / 1000) + "k";
      const auto text = family.text;
      cases.push_back(
          {workload, "kqdql_parse", [text, size] { return failingParseCase(text(size), false); }});
      cases.push_back({workload, "kqdql_parse_diagnostics",
                       [text, size] { return failingParseCase(text(size), true); }});
      cases.push_back({workload, "kqdql_parseStatement",
                       [text, size] { return failingStatementCase(text(size), false); }});
      cases.push_back({workload, "kqdql_parseStatement_diagnostics",
                       [text, size] { return failingStatementCase(text(size), true); }});
    }
  }
  cases.push_back({"T1MB", "kqdql_tokenize",
                   [] { return tokenizeCase(columnsQueryOfSize(std::size_t{1} << 20)); }});
}

}  // namespace kqdql::bench
