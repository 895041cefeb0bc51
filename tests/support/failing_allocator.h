// Allocation failure on demand for one test program.
//
// failing_allocator.cpp replaces the global operator new and delete of the
// program that links it and, in builds where no sanitizer owns the C
// allocator, malloc, calloc, realloc, free and the aligned forms too (the
// C library, expat and the string-duplicating routine allocate through
// them). Once armed, allocations are counted from 1 and the chosen one is
// refused: operator new throws std::bad_alloc, the C allocator returns
// null. Nothing in the library knows about it.
#ifndef KQDQL_TESTS_SUPPORT_FAILING_ALLOCATOR_H
#define KQDQL_TESTS_SUPPORT_FAILING_ALLOCATOR_H

namespace kqdql::test {

// Refuses the nth allocation from now on (1 refuses the next one); with
// persistent set, every allocation after it as well.
void failAllocation(long nth, bool persistent);
// Stops refusing and counting.
void stopFailingAllocations();
// Whether an allocation was refused since failAllocation.
bool allocationWasRefused();
// Allocations seen since failAllocation, the refused ones included.
long allocationsSeen();
// Blocks allocated and not yet released, of the kinds that are replaced.
long liveBlocks();
// Whether the C allocator is replaced too, or only operator new.
bool failsCAllocator();

// Arms on construction and disarms on destruction, so that only the code
// in its scope sees refused allocations.
class AllocationFailureScope {
 public:
  AllocationFailureScope(long nth, bool persistent) { failAllocation(nth, persistent); }
  ~AllocationFailureScope() { stopFailingAllocations(); }
  AllocationFailureScope(const AllocationFailureScope&) = delete;
  AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;
};

}  // namespace kqdql::test

#endif
