/*
 * Builds the query texts and procedure documents that the cases run on. The column queries are
 * generated from a count or a target size, while the procedure texts start from the shared worked
 * example: its parameters are repeated as needed, the library writes the result as XML, and the
 * procedure query puts that document after FROM. The functions keep no state, so equal arguments
 * give equal bytes.
 */
#include "workloads.h"

#include <stdexcept>
#include <vector>

#include "worked_example.h"

namespace kqdql::bench {

std::string smallQuery() { return "SELECT a FROM t"; }

std::string mixedQuery() {
  return "SELECT DISTINCT s.id AS ident, s.name, price AS p FROM shop.items s, stock";
}

std::string hundredColumnsQuery() {
  std::string text = "SELECT c0";
  for (int i = 1; i < 100; ++i) text += ", c" + std::to_string(i);
  return text + " FROM t0 a0, t1 AS a1, t2 a2, t3 AS a3, t4 a4";
}

namespace {

// The text in a block of its own size, so that heap measurements see the
// text and no spare room.
std::string exactly(std::string text) {
  text.shrink_to_fit();
  return text;
}

}  // namespace

std::string columnsQuery(std::size_t columns) {
  std::string text = "SELECT c0";
  for (std::size_t i = 1; i < columns; ++i) text += ", c" + std::to_string(i);
  return exactly(text + " FROM t");
}

std::string columnsQueryOfSize(std::size_t bytes) {
  std::string text = "SELECT c0";
  // The 7 is the length of " FROM t". For 22 bytes the text grows from 9 to 13 to 17 characters
  // and stops, since 17 + 7 reaches the target, giving 24 bytes.
  for (std::size_t i = 1; text.size() + 7 < bytes; ++i) text += ", c" + std::to_string(i);
  return exactly(text + " FROM t");
}

KQStoredProcedure exampleProcedure(std::size_t parameterCount) {
  KQStoredProcedure procedure = test::workedExampleProcedure();
  // Has to be a copy, as the procedure's own list is cleared next and refilled from this one.
  const std::vector<KQStoredProcedure::Parameter> example = procedure.parameters();
  procedure.parameters().clear();
  // Copies after the first get a suffix to their names.
  for (std::size_t i = 0; i < parameterCount; ++i) {
    KQStoredProcedure::Parameter parameter = example[i % example.size()];
    // With three example parameters, i = 4 takes the second one as copy 1 and adds "_1" to its
    // name; i = 0 to 2 keep theirs.
    const std::size_t copy = i / example.size();
    if (copy != 0)
      parameter.name(kq_utf8string(parameter.name().str() + "_" + std::to_string(copy)));
    procedure.parameters().push_back(parameter);
  }
  return procedure;
}

std::string exampleDocument(std::size_t parameterCount) {
  kq_utf8string document;
  if (!KQStoredProcedure::toString(exampleProcedure(parameterCount), document)) {
    throw std::runtime_error("the example procedure does not write");
  }
  // Only the three-parameter document has a reference text, so just that size is compared.
  if (parameterCount == 3 && document.str() != test::workedExampleDocument()) {
    throw std::runtime_error("the example procedure does not write the worked example");
  }
  return document.str();
}

std::string procedureQuery() { return "SELECT a, b FROM " + exampleDocument(); }

}  // namespace kqdql::bench
