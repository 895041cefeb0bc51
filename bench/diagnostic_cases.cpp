// The cost of diagnostics: a parse that fails at the end of a long text,
// with and without its diagnostics (positions, and the expected tokens,
// which parse the text again once per candidate), and tokenize on 1 MB.
#include <memory>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "cases.h"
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
            return !parsed && (!withDiagnostics || !diagnostics->front().expected.empty());
          },
          query.size()};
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
  cases.push_back({"T1MB", "kqdql_tokenize",
                   [] { return tokenizeCase(columnsQueryOfSize(std::size_t{1} << 20)); }});
}

}  // namespace kqdql::bench
