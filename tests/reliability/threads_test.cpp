// Distinct objects on distinct threads: eight threads at once parse, render,
// write and read XML over the same texts, each with objects of its own, and
// every result must equal the one a single thread computed beforehand. Run
// under ThreadSanitizer this also proves that no state is shared.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "samples.h"

namespace kqdql::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 200;

// Each result as one text: what the call returned and everything it filled.
std::string parseResult(const std::string& text) {
  Query q;
  kq_utf8string error;
  const bool ok = Query::parse(kq_utf8string(text), q, &error);
  std::string result = ok ? "true\n" : "false\n";
  for (const Query::Table& table : q.tables()) result += table.name.str() + "\n";
  return result + q.toString().str() + error.str();
}

std::string procedureQueryResult(const std::string& text) {
  std::vector<Query::Column> columns;
  Procedure procedure;
  kq_utf8string error;
  const bool ok = Query::getStoredProcedureDQLSpec(kq_utf8string(text), columns, procedure, &error);
  std::string result = ok ? "true\n" : "false\n";
  for (const Query::Column& column : columns) result += column.name.str() + "\n";
  return result + procedure.toString().str() + "\n" + std::to_string(procedure.nbCustomParams()) +
         "\n" + error.str();
}

std::string readResult(const std::string& document) {
  Procedure procedure(document.c_str());
  Parameter parameter;
  const bool parameterOk = Parameter::parse(kq_utf8string(document), parameter);
  return procedure.toString().str() + "\n" + std::to_string(procedure.activeFlux()) + "\n" +
         (parameterOk ? "true\n" : "false\n") + parameter.toString().str();
}

std::string writeResult() {
  Query statement = exampleStatement();
  Procedure procedure = workedExampleProcedure();
  kq_utf8string statementText;
  kq_utf8string procedureText;
  Query::toString(statement, statementText);
  Procedure::toString(procedure, procedureText);
  return statementText.str() + statement.toString().str() + procedureText.str() +
         procedure.toString().str() + procedure.parameters().front().toString().str();
}

struct Inputs {
  std::vector<std::string> queries = sampleQueries();
  std::vector<std::string> procedureQueries = sampleProcedureQueries();
  std::vector<std::string> documents = {workedExampleDocument(), workedExampleParameterDocument(),
                                        "<Procedure name=\"P\"/>", "<Procedure"};
};

std::vector<std::string> allResults(const Inputs& inputs) {
  std::vector<std::string> results;
  for (const std::string& text : inputs.queries) results.push_back(parseResult(text));
  for (const std::string& text : inputs.procedureQueries) {
    results.push_back(procedureQueryResult(text));
  }
  for (const std::string& text : inputs.documents) results.push_back(readResult(text));
  results.push_back(writeResult());
  return results;
}

TEST(Threads, DistinctObjectsGiveTheSingleThreadedResults) {
  const Inputs inputs;
  const std::vector<std::string> expected = allResults(inputs);
  // The first sample parses and a later one does not: the threads have
  // both kinds of result to reproduce.
  ASSERT_EQ(expected.front().rfind("true\n", 0), 0u);
  ASSERT_EQ(expected[7].rfind("false\n", 0), 0u);

  std::atomic<int> waiting{kThreads};
  std::atomic<int> mismatches{0};
  std::atomic<int> comparisons{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Start together, so that the calls overlap.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        const std::vector<std::string> results = allResults(inputs);
        for (std::size_t i = 0; i < expected.size(); ++i) {
          comparisons.fetch_add(1);
          if (i >= results.size() || results[i] != expected[i]) mismatches.fetch_add(1);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(comparisons.load(), kThreads * kRounds * static_cast<int>(expected.size()));
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace kqdql::test
