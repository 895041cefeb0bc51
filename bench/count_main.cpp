// The instruction-count driver: runs one case of the suite a given number
// of times, for callgrind. bench/compare runs it with N and 2N calls and
// takes the difference, which leaves out the program's start and the
// case's preparation.
//
//   kqdql_bench_count --list              the cases, one name a line
//   kqdql_bench_count NAME N              N calls of case NAME
//   kqdql_bench_count --memory WORKLOAD   one parse of a DQL workload, then
//                                         the sizes of its text and of the
//                                         heap the statement holds
//   kqdql_bench_count --idle              nothing: the program's own heap,
//                                         its list of workloads included
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "KQDataQueryLanguage.h"
#include "cases.h"

namespace {

using kqdql::bench::Case;

template <typename Item>
std::size_t itemsHeap(const std::vector<Item>& items) {
  // Each text beyond the short-string room has a block of its own.
  const auto textHeap = [](const kq_utf8string& text) {
    return text.str().capacity() > std::string().capacity() ? text.str().capacity() + 1 : 0;
  };
  std::size_t bytes = items.capacity() * sizeof(Item);
  for (const Item& item : items) bytes += textHeap(item.name) + textHeap(item.alias);
  return bytes;
}

// Under massif, the peak heap is the program's own, the text and what the
// parse takes: nothing else is held while it runs.
int parseOnce(const std::string& workload) {
  for (const kqdql::bench::QueryWorkload& query : kqdql::bench::queryWorkloads()) {
    if (workload != query.name) continue;
    const kq_utf8string text(query.text());
    KQDataQueryLanguage statement;
    if (!KQDataQueryLanguage::parse(text, statement, nullptr)) return 1;
    std::printf("text %zu statement %zu\n", text.size(),
                itemsHeap(statement.columns()) + itemsHeap(statement.tables()));
    return 0;
  }
  std::fprintf(stderr, "no workload %s\n", workload.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--list") {
      for (const Case& suiteCase : kqdql::bench::allCases()) {
        std::printf("%s\n", suiteCase.name().c_str());
      }
      return 0;
    }
    // The list of workloads is the program's own, held for its whole run.
    if (first == "--idle") return kqdql::bench::queryWorkloads().empty() ? 1 : 0;
    if (first == "--memory" && argc == 3) return parseOnce(argv[2]);
    if (argc != 3) {
      std::fprintf(stderr, "usage: %s --list | NAME N | --memory WORKLOAD | --idle\n", argv[0]);
      return 2;
    }
    const long calls = std::strtol(argv[2], nullptr, 10);
    for (const Case& suiteCase : kqdql::bench::allCases()) {
      if (suiteCase.name() != first) continue;
      const kqdql::bench::PreparedCase prepared = suiteCase.prepare();
      for (long i = 0; i < calls; ++i) {
        if (!prepared.call()) {
          std::fprintf(stderr, "%s: call %ld failed\n", first.c_str(), i);
          return 1;
        }
      }
      std::printf("%s %zu\n", first.c_str(), prepared.bytes);
      return 0;
    }
    std::fprintf(stderr, "no case %s\n", first.c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
