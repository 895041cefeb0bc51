// The benchmark program: every case of the suite, timed by Google
// Benchmark, with the bytes per second of each.
#include <benchmark/benchmark.h>

#include <exception>

#include "cases.h"

namespace {

// Registers the suite's cases by name and runs the selected ones through runCase. That prepares
// the input before the loop, where timing starts, then makes one call per iteration. A throwing
// preparation or a failing call marks that case as an error and leaves the others to run.
void runCase(benchmark::State& state, const kqdql::bench::Case& suiteCase) {
  kqdql::bench::PreparedCase prepared;
  try {
    prepared = suiteCase.prepare();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (auto _ : state) {
    const bool done = prepared.call();
    benchmark::DoNotOptimize(done);
    if (!done) {
      state.SkipWithError("the call failed");
      // SkipWithError does not leave the loop by itself.
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(prepared.bytes));
}

}  // namespace

int main(int argc, char** argv) {
  for (const kqdql::bench::Case& suiteCase : kqdql::bench::allCases()) {
    benchmark::RegisterBenchmark(suiteCase.name().c_str(), runCase, suiteCase);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
