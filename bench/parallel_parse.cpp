// N threads parsing at once, each its own text into its own statement: the
// throughput per thread stays that of one thread as long as nothing global
// makes the threads wait on each other (the library holds no lock and no
// shared state; the C allocator's per-thread caches serve the texts).
//
//   kqdql_bench --benchmark_filter=ParallelParse
#include <benchmark/benchmark.h>

#include <string>

#include "KQDataQueryLanguage.h"
#include "workloads.h"

namespace {

void ParallelParse(benchmark::State& state, std::string (*workload)()) {
  const kq_utf8string text(workload());
  KQDataQueryLanguage statement;
  for (auto _ : state) {
    const bool parsed = KQDataQueryLanguage::parse(text, statement, nullptr);
    benchmark::DoNotOptimize(parsed);
    if (!parsed) {
      state.SkipWithError("the workload does not parse");
      break;
    }
  }
  // Averaged over the threads: the parses one thread does per second.
  state.counters["parses_per_thread"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
}

BENCHMARK_CAPTURE(ParallelParse, Q2, kqdql::bench::mixedQuery)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();
BENCHMARK_CAPTURE(ParallelParse, Q3, kqdql::bench::hundredColumnsQuery)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();

}  // namespace
