// The DQL texts the benchmarks measure.
#ifndef KQDQL_BENCH_BENCH_QUERIES_H
#define KQDQL_BENCH_BENCH_QUERIES_H

#include <string>

namespace kqdql::bench {

// SELECT a FROM t
std::string smallQuery();
// SELECT DISTINCT s.id AS ident, s.name, price AS p FROM shop.items s, stock
std::string mixedQuery();
// columns qualified columns, every other one with an alias, over tables
// qualified tables, each with an alias.
std::string wideQuery(int columns, int tables);
// A few columns over one procedure document of about documentBytes bytes.
std::string procedureQuery(int documentBytes);

}  // namespace kqdql::bench

#endif
