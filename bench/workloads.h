// The texts and objects every contender of the suite works on: the same
// bytes for each of them.
#ifndef KQDQL_BENCH_WORKLOADS_H
#define KQDQL_BENCH_WORKLOADS_H

#include <cstddef>
#include <string>

#include "KQStoredProcedure.h"

namespace kqdql::bench {

// SELECT a FROM t
std::string smallQuery();
// SELECT DISTINCT s.id AS ident, s.name, price AS p FROM shop.items s, stock
std::string mixedQuery();
// SELECT c0, c1, ..., c99 FROM t0 a0, t1 AS a1, t2 a2, t3 AS a3, t4 a4
std::string hundredColumnsQuery();
// SELECT c0, c1, ..., c<columns - 1> FROM t
std::string columnsQuery(std::size_t columns);
// The same form with as many columns as make at least bytes bytes.
std::string columnsQueryOfSize(std::size_t bytes);

// The three-parameter worked example of the procedure XML format, and the
// same procedure with parameterCount parameters (the three repeated, each
// copy with its own names).
KQStoredProcedure exampleProcedure(std::size_t parameterCount = 3);
// Its document, as the writer gives it.
std::string exampleDocument(std::size_t parameterCount = 3);
// SELECT a, b FROM followed by the three-parameter document.
std::string procedureQuery();

}  // namespace kqdql::bench

#endif
