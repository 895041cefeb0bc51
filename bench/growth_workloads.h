// Texts that grow in one direction each, for the growth benchmark: the
// cost of every operation must grow in proportion to its input.
#ifndef KQDQL_BENCH_GROWTH_WORKLOADS_H
#define KQDQL_BENCH_GROWTH_WORKLOADS_H

#include <cstddef>
#include <string>

namespace kqdql::bench {

// SELECT a FROM <Procedure name="__Stored_Procedure_Table_"/> followed by
// count times , <Procedure name="P"/>: a document that holds the
// placeholder prefix, then one document many times.
std::string prefixedDocumentsQuery(std::size_t count);
// SELECT a FROM <Procedure a="<Procedure"/> followed by count distinct
// documents , <Procedure name="1"/> ...: a start marker inside a document.
std::string nestedMarkerQuery(std::size_t count);
// count start markers inside a document that an earlier one changed, all
// reaching past a replaced document, then count distinct documents that
// hold a placeholder name, which the markers would spell were inserted
// text searched again.
std::string touchedMarkersQuery(std::size_t count);
// As touchedMarkersQuery, but the count documents start with the same 32
// bytes as the start markers and differ only behind them.
std::string touchedSharedStartQuery(std::size_t count);
// count documents that an earlier one changed, each its own, all starting
// with the same 32 bytes, then count documents that start so too, hold a
// placeholder name and differ from each of them only behind those bytes.
std::string touchedSiblingsQuery(std::size_t count);
// SELECT a FROM <Procedure name="1"/>, ... count distinct documents.
std::string distinctDocumentsQuery(std::size_t count);
// SELECT a FROM t0, t1, ... count tables.
std::string tablesQuery(std::size_t count);
// SELECT c0 AS a0, c1 a1, ... FROM t0 AS u0, t1 u1, ...: count columns and
// count tables, each with an alias, which the parser adds before it reads
// the comma behind it.
std::string aliasedItemsQuery(std::size_t count);
// SELECT a FROM <Procedure/> followed by count tables named by its
// placeholder, each given the document back.
std::string placeholderTablesQuery(std::size_t count);
// SELECT a FROM <Procedure/>, a host's own placeholder, and count names
// that spell the inserted placeholders' marker word, each a different one.
std::string markerWordsQuery(std::size_t count);
// SELECT a, b FROM the example procedure with count parameters.
std::string parametersQuery(std::size_t count);
// SELECT a FROM t WHERE followed by depth parentheses around a = 1.
std::string nestedParenthesesQuery(std::size_t depth);

// distinctDocumentsQuery(count), a NUL, then count more documents that
// complete the last one: nothing behind the NUL is searched.
std::string documentsBehindNulQuery(std::size_t count);
// SELECT a followed by count times - -a, FROM t: minus signs apart.
std::string minusSignsQuery(std::size_t count);
// SELECT followed by count line separators (U+2028): characters of three
// bytes that start no token.
std::string invalidCharactersText(std::size_t count);
// A procedure document whose DTD names an external subset, which is not
// read, and declares count entities, each referring to the one before:
// the entity guard learns and checks every one of them.
std::string chainedEntitiesDocument(std::size_t count);

}  // namespace kqdql::bench

#endif
