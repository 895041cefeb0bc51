/*
 * Holds the table of DQL workloads, whose texts are made only when asked for, and collects the
 * cases each contender family appends.
 */
#include "cases.h"

#include "workloads.h"

namespace kqdql::bench {

const std::vector<QueryWorkload>& queryWorkloads() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<QueryWorkload> workloads = {
      {"Q1", smallQuery},
      {"Q2", mixedQuery},
      {"Q3", hundredColumnsQuery},
      {"Q4_1k", [] { return columnsQuery(1000); }},
      {"Q4_10k", [] { return columnsQuery(10000); }},
      {"Q4_100k", [] { return columnsQuery(100000); }},
      {"Q4_10MB", [] { return columnsQueryOfSize(10u << 20); }},
  };
  return workloads;
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  addKqdqlCases(cases);
  addExpatCases(cases);
  addFlexTokenizerCases(cases);
  addGrowthCases(cases);
  addStatementCases(cases);
  addToolCases(cases);
  addDiagnosticCases(cases);
  addCompletionCases(cases);
#ifdef KQDQL_BENCH_WITH_PG_QUERY
  // Compiled in only with the macro, though cases.h declares the function in every build.
  addPgQueryCases(cases);
#endif
#ifdef KQDQL_BENCH_WITH_PUGIXML
  addPugixmlCases(cases);
#endif
  return cases;
}

}  // namespace kqdql::bench
