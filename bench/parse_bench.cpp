// Parsing speed: the whole parse entry, and the scanner alone (every
// token, no parser) as the bound for tokenizing the same text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "KQDataQueryLanguage.h"
#include "bench_queries.h"
#include "parse/QueryScanner.h"

namespace {

using kqdql::bench::mixedQuery;
using kqdql::bench::procedureQuery;
using kqdql::bench::smallQuery;
using kqdql::bench::wideQuery;

// The text is converted once before the loop, so the conversion is not timed. One statement
// receives the result of each iteration, which means later parses start from a filled object.
void parseText(benchmark::State& state, const std::string& query) {
  const kq_utf8string text(query);
  KQDataQueryLanguage out;
  for (auto _ : state) {
    const bool parsed = KQDataQueryLanguage::parse(text, out, nullptr);
    // Keeps the result observable, so that the compiler cannot drop it as unused.
    benchmark::DoNotOptimize(parsed);
    if (!parsed) state.SkipWithError("the text does not parse");
  }
  // Turns the run into a bytes-per-second figure: 1000 iterations over a 100-byte text count as
  // 100000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(query.size()));
}

void scanText(benchmark::State& state, const std::string& query) {
  for (auto _ : state) {
    // A scanner is used up once it reaches the end of the text, so each iteration builds its own
    // and the timing includes that construction.
    kqdql::QueryScanner scanner(query.data(), query.size());
    int code;
    do {
      // Must be null before each call, so that free never sees the pointer of an earlier token.
      char* value = nullptr;
      code = scanner.nextToken(&value);
      std::free(value);
    } while (code > 0);
    benchmark::DoNotOptimize(code);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(query.size()));
}

void BM_Parse_Small(benchmark::State& state) { parseText(state, smallQuery()); }
void BM_Parse_Mixed(benchmark::State& state) { parseText(state, mixedQuery()); }
void BM_Parse_100Columns5Tables(benchmark::State& state) { parseText(state, wideQuery(100, 5)); }
// A hundred times the columns of the case above with the same table count, so a drop in bytes per
// second between the two shows cost growing faster than the text.
void BM_Parse_10000Columns(benchmark::State& state) { parseText(state, wideQuery(10000, 5)); }
void BM_Parse_1KBProcedure(benchmark::State& state) { parseText(state, procedureQuery(1024)); }

// The scan cases use the same query calls as their parse namesakes, so the difference within a
// pair is the work beyond tokenizing.
void BM_Scan_Small(benchmark::State& state) { scanText(state, smallQuery()); }
void BM_Scan_Mixed(benchmark::State& state) { scanText(state, mixedQuery()); }
void BM_Scan_100Columns5Tables(benchmark::State& state) { scanText(state, wideQuery(100, 5)); }
void BM_Scan_10000Columns(benchmark::State& state) { scanText(state, wideQuery(10000, 5)); }

BENCHMARK(BM_Parse_Small);
BENCHMARK(BM_Parse_Mixed);
BENCHMARK(BM_Parse_100Columns5Tables);
BENCHMARK(BM_Parse_10000Columns);
BENCHMARK(BM_Parse_1KBProcedure);
BENCHMARK(BM_Scan_Small);
BENCHMARK(BM_Scan_Mixed);
BENCHMARK(BM_Scan_100Columns5Tables);
BENCHMARK(BM_Scan_10000Columns);

}  // namespace

BENCHMARK_MAIN();
