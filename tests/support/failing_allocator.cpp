/*
 * Counts the heap allocations of the program it is linked into and refuses chosen ones. The
 * replaced allocation functions ask refuse() before they allocate, and counted() and released()
 * keep the number of live blocks. The operators new and delete go through allocateBlock(),
 * allocateAligned() and releaseBlock(), which have one version for each kind of build, so that a
 * block is counted once whichever way it was requested. The state is shared by all threads, so a
 * refusal can strike whichever thread makes the chosen allocation.
 */
#include "failing_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// Under AddressSanitizer or ThreadSanitizer the sanitizer runtime owns
// malloc and free; replacing them would hide every block from it. There
// only operator new and delete are replaced, on top of the sanitizer's
// malloc, and the sanitizer's leak checker watches the rest.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KQDQL_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check.
#define KQDQL_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace {

// Constant-initialised, since the allocator runs before any constructor.
std::atomic<bool> armed{false};
// Stays set after disarming, until the next failAllocation().
std::atomic<bool> refusedAny{false};
std::atomic<bool> refuseAfter{false};
// Counted from 1, so 0 matches no single allocation; 0 with refuseAfter set refuses every one.
std::atomic<long> refuseAt{0};
// Moves only while armed.
std::atomic<long> seen{0};
// Moves whether armed or not, so a leak check compares the values before and after the code under
// test.
std::atomic<long> live{0};

// fetch_add returns the count before this call, hence the + 1. With refuseAt 3, the first two
// calls pass and the third is refused; the fourth is refused only if refuseAfter is set.
bool refuse() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const long n = seen.fetch_add(1, std::memory_order_relaxed) + 1;
  const long at = refuseAt.load(std::memory_order_relaxed);
  if (n == at || (n > at && refuseAfter.load(std::memory_order_relaxed))) {
    refusedAny.store(true, std::memory_order_relaxed);
    return true;
  }
  return false;
}

void counted(const void* block) {
  if (block != nullptr) live.fetch_add(1, std::memory_order_relaxed);
}

// Freeing null is allowed and releases nothing, so it must not lower the count.
void released(const void* block) {
  if (block != nullptr) live.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

namespace kqdql::test {

// Clears the count and the flag before arming, so each call starts a new run whose first
// allocation is number 1.
void failAllocation(long nth, bool persistent) {
  seen.store(0);
  refusedAny.store(false);
  refuseAt.store(nth);
  refuseAfter.store(persistent);
  armed.store(true);
}

// Leaves seen and refusedAny as they are, so a test can read them after its scope has ended.
void stopFailingAllocations() { armed.store(false); }
bool allocationWasRefused() { return refusedAny.load(); }
long allocationsSeen() { return seen.load(); }
long liveBlocks() { return live.load(); }

#ifdef KQDQL_SANITIZED_ALLOCATOR
bool failsCAllocator() { return false; }
#else
bool failsCAllocator() { return true; }
#endif

}  // namespace kqdql::test

#ifndef KQDQL_SANITIZED_ALLOCATOR

// The C allocator, delegating to the C library's own entry points. The C
// library, libstdc++ and expat all resolve malloc to these definitions.
// The noexcept clauses match the C library's declarations.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
  if (refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  void* block = __libc_malloc(size);
  counted(block);
  return block;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  if (refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  // An overflowing count * size is left to the C library, which returns null; counted() then
  // ignores it.
  void* block = __libc_calloc(count, size);
  counted(block);
  return block;
}

void free(void* block) noexcept {
  released(block);
  __libc_free(block);
}

// Null and zero sizes are passed on to malloc and free, which do the counting. A real resize swaps
// one block for another, so live stays unchanged; when it is refused, the old block remains valid
// and still belongs to the caller.
void* realloc(void* block, std::size_t size) noexcept {
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  if (refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  // Dividing avoids the very overflow being tested for, and the size != 0 test guards the
  // division.
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, count * size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  if (refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  void* block = __libc_memalign(alignment, size);
  counted(block);
  return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return memalign(alignment, size);
}

// Reports failure through its return value and then leaves *out untouched.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}
}

namespace {

// Neither asks refuse() nor counts, because the malloc called here is the one above, which does
// both. A size of 0 becomes 1, since operator new must return a non-null pointer even for an empty
// request.
void* allocateBlock(std::size_t size) { return malloc(size == 0 ? 1 : size); }
void* allocateAligned(std::size_t size, std::size_t alignment) {
  return memalign(alignment, size == 0 ? 1 : size);
}
void releaseBlock(void* block) { free(block); }

}  // namespace

#else

namespace {

// Here malloc is the sanitizer's, so refusing and counting have to happen in this function.
void* allocateBlock(std::size_t size) {
  if (refuse()) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  counted(block);
  return block;
}

void* allocateAligned(std::size_t size, std::size_t alignment) {
  if (refuse()) return nullptr;
  // aligned_alloc wants a multiple of the alignment: 100 bytes aligned to 64 become 163 / 64 * 64
  // = 128. A size of 0 rounds to 0 and takes one full alignment instead.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  void* block = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
  counted(block);
  return block;
}

void releaseBlock(void* block) {
  released(block);
  std::free(block);
}

}  // namespace

#endif

void* operator new(std::size_t size) {
  void* block = allocateBlock(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateBlock(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
  void* block = allocateAligned(size, static_cast<std::size_t>(alignment));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}

// All forms of delete can share one release function because blocks from memalign and
// aligned_alloc are given back with free as well.
void operator delete(void* block) noexcept { releaseBlock(block); }
void operator delete[](void* block) noexcept { releaseBlock(block); }
void operator delete(void* block, std::size_t) noexcept { releaseBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { releaseBlock(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { releaseBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { releaseBlock(block); }
void operator delete(void* block, std::align_val_t) noexcept { releaseBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { releaseBlock(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { releaseBlock(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { releaseBlock(block); }
