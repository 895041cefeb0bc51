// FUZZ_CHECK: one invariant of a fuzz target. A broken invariant prints
// where it is and aborts, which libFuzzer records as a crash together with
// its input, and which fails the corpus replay in the test suite.
#ifndef KQDQL_FUZZ_FUZZ_CHECK_H
#define KQDQL_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)

#endif
