// Realistic inputs for the reliability tests: besides the worked examples,
// DQL texts that parse and that fail in each of the ways the parser knows.
#ifndef KQDQL_TESTS_RELIABILITY_SAMPLES_H
#define KQDQL_TESTS_RELIABILITY_SAMPLES_H

#include <string>
#include <vector>

#include "worked_example.h"

namespace kqdql::test {

// DQL texts: some parse, the others fail in the scanner, in the grammar or
// on a refused clause.
inline std::vector<std::string> sampleQueries() {
  return {
      "SELECT DISTINCT s.id AS ident, 'unit price' FROM shop.items s, stock",
      "stock;",
      "( SELECT ALL * FROM (items) AS i )",
      "SELECT a, (b) c, ((d)) FROM t x",
      "SELECT \"quoted \\\"name\\\"\", `back\\u65` FROM t /* comment */ ;;",
      "SELECT a, b FROM <Procedure name=\"GetOrders\" owner=\"dbo\"/>",
      "SELECT a FROM t ?",
      "SELECT a FROM t WHERE a = 1",
      "SELECT a FROM t GROUP BY a, b",
      "SELECT a FROM t ORDER BY a DESC, 2",
      "SELECT , a FROM t",
      "SELECT a FROM t WHERE a = 'abc",
      "SELECT a\nFROM t\nWHERE a IN (1, 2)",
  };
}

// Stored-procedure queries: one that succeeds, and one for each failure.
inline std::vector<std::string> sampleProcedureQueries() {
  const std::string& doc = workedExampleDocument();
  return {
      workedExampleQuery(),
      "SELECT * FROM " + doc + " p",
      "SELECT a FROM t",
      "SELECT a FROM " + doc + " WHERE a = 1",
      "SELECT a FROM " + doc + ", <Procedure name=\"Other\"/>",
      "SELECT a FROM <Procedure name=\"P\"><Option name=\"x\"/></Procedure>",
      "SELECT a FROM <Procedure uid=\"1\"/>",
      "SELECT a FROM <ProcedureList name=\"P\"/>",
  };
}

}  // namespace kqdql::test

#endif
