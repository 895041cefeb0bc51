// EngineStorage: small blocks from inline storage, the rest from the heap,
// each keeping its bytes when it is reallocated (the sanitizer builds check
// that heap blocks are released).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "parse/EngineStorage.h"

namespace kqdql::test {
namespace {

// Each test takes blocks from an EngineStorage of its own and judges them by their addresses and
// by the bytes written into them. This check passes for an address that suits every fundamental
// type.
bool isAligned(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(EngineStorage, BlocksAreAlignedAndDistinct) {
  EngineStorage storage;
  void* first = storage.allocate(10);
  void* second = storage.allocate(100);
  void* large = storage.allocate(4096);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(isAligned(first) && isAligned(second) && isAligned(large));
  // All three blocks are filled before any is read, so an overlap would show: a second block that
  // began inside the first would turn its byte 9 from 1 to 2.
  std::memset(first, 1, 10);
  std::memset(second, 2, 100);
  std::memset(large, 3, 4096);
  EXPECT_EQ(static_cast<unsigned char*>(first)[9], 1);
  EXPECT_EQ(static_cast<unsigned char*>(second)[0], 2);
  storage.release(first);
  storage.release(second);
  storage.release(large);
  storage.release(nullptr);
}

TEST(EngineStorage, ReallocationKeepsTheBytes) {
  EngineStorage storage;
  auto* block = static_cast<char*>(storage.allocate(8));
  // Eight bytes are the seven letters and the terminating null, which the string comparisons after
  // each growth rely on.
  std::memcpy(block, "scanner", 8);
  block = static_cast<char*>(storage.reallocate(block, 64));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "scanner");
  block = static_cast<char*>(storage.reallocate(block, 10000));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "scanner");
  // Shrinking to 4 drops the terminator, so the bytes are compared by count.
  block = static_cast<char*>(storage.reallocate(block, 4));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "scan", 4), 0);
  storage.release(block);
  // A null block makes this a plain allocation.
  void* fresh = storage.reallocate(nullptr, 16);
  EXPECT_NE(fresh, nullptr);
  storage.release(fresh);
}

TEST(EngineStorage, RefusesASizeBeyondAnyBlock) {
  EngineStorage storage;
  EXPECT_EQ(storage.allocate(static_cast<std::size_t>(-1)), nullptr);
}

}  // namespace
}  // namespace kqdql::test
