// The suite's cases: one operation of one contender on one workload.
//
// The benchmark program times every case; the instruction-count driver
// runs one of them a given number of times under callgrind. Preparing a
// case builds its input (outside any measurement); the prepared call then
// does the measured work once and says whether it succeeded.
#ifndef KQDQL_BENCH_CASES_H
#define KQDQL_BENCH_CASES_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kqdql::bench {

// A case ready to run: one call of the measured work, and the bytes that
// call handles (the text read, or for the writers the text written).
struct PreparedCase {
  std::function<bool()> call;
  std::size_t bytes = 0;
};

struct Case {
  std::string workload;   // Q1 ... Q5, FULL, XML3, XML999, G_...
  std::string contender;  // who does the work, and which operation
  std::function<PreparedCase()> prepare;

  std::string name() const { return workload + "/" + contender; }
};

// Every case the build has: ours always, the contenders whose libraries
// were found.
std::vector<Case> allCases();

// Each contender family adds its cases.
void addKqdqlCases(std::vector<Case>& cases);
void addExpatCases(std::vector<Case>& cases);
void addPgQueryCases(std::vector<Case>& cases);
void addPugixmlCases(std::vector<Case>& cases);
void addFlexTokenizerCases(std::vector<Case>& cases);
// Failed parses with diagnostics, and tokenize (diagnostic_cases.cpp).
void addDiagnosticCases(std::vector<Case>& cases);
// completeAt's growth families (completion_cases.cpp).
void addCompletionCases(std::vector<Case>& cases);
// The growth families (growth_cases.cpp).
void addGrowthCases(std::vector<Case>& cases);
// parseStatement: the query workloads, the worked full statement (FULL)
// and its growth families (statement_cases.cpp).
void addStatementCases(std::vector<Case>& cases);

// The kqdql tool on files of statements: check, format, tokens
// (tool_cases.cpp).
void addToolCases(std::vector<Case>& cases);

// The parse entry on query (kqdql_cases.cpp). A call succeeds when it gives
// the answer it gave when prepared: some texts are refused by design.
PreparedCase parseCase(const std::string& query);
// KQStoredProcedure::parse, and raw expat (expat_cases.cpp), on document.
PreparedCase readCase(const std::string& document);
PreparedCase expatDocumentCase(const std::string& document);

// The DQL workloads, by name: Q1, Q2, Q3, Q4_1k, Q4_10k, Q4_100k, Q4_10MB.
struct QueryWorkload {
  const char* name;
  std::function<std::string()> text;
};
const std::vector<QueryWorkload>& queryWorkloads();

}  // namespace kqdql::bench

#endif
