// Memory exhaustion while rendering and copying. This program replaces the
// global operator new so that the n-th allocation from now throws
// std::bad_alloc; every allocation point is tried in turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "QueryBuilders.h"

namespace {

// Allocations left before the one that fails; negative: none fails.
long allocationsBeforeFailure = -1;
bool failureHappened = false;

bool shouldFail() {
  if (allocationsBeforeFailure < 0) return false;
  if (allocationsBeforeFailure-- > 0) return false;
  failureHappened = true;  // one failure, then back to normal
  return true;
}

void* allocate(std::size_t size) {
  if (shouldFail()) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

// With the operator delete bodies inlined, GCC takes their std::free for a
// mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace kqdql::test;

// Makes the n-th allocation from now fail.
void arm(long n) {
  allocationsBeforeFailure = n;
  failureHappened = false;
}

// Stops failing; true when the armed failure happened.
bool disarm() {
  allocationsBeforeFailure = -1;
  return failureHappened;
}

// Runs attempt once per allocation point: attempt arms nothing itself; it
// runs the operation, calls disarm() at once and checks the outcome. Stops
// at the first run whose operation completes before its failure point, and
// gives the number of points that failed.
template <typename Attempt>
int forEachFailurePoint(Attempt attempt) {
  for (int n = 0;; ++n) {
    SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
    arm(n);
    attempt();
    if (!disarm()) return n;
  }
}

TEST(AllocationFailure, StatementTextGivesFalseAndEmptyOutput) {
  const Query query = exampleStatement();
  kq_utf8string error("untouched");
  const int points = forEachFailurePoint([&] {
    kq_utf8string out("stale text");
    const bool ok = Query::toString(query, out, &error);
    const bool failed = disarm();
    EXPECT_EQ(ok, !failed);
    if (ok) {
      EXPECT_EQ(out.str(), kExampleText);
    } else {
      EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(error.str(), "untouched");
  });
  EXPECT_GT(points, 0);
}

TEST(AllocationFailure, MemberTextIsEmptyAfterAFailure) {
  Query query = exampleStatement();
  const int points = forEachFailurePoint([&] {
    const kq_utf8string& text = query.toString();
    const bool failed = disarm();
    EXPECT_EQ(text.empty(), failed);
  });
  EXPECT_GT(points, 0);
  EXPECT_EQ(query.toString().str(), kExampleText);
}

TEST(AllocationFailure, ElementTextLetsTheExceptionPass) {
  const Query::Column column("A_NAME_LONGER_THAN_ANY_SMALL_STRING", "AND_AN_ALIAS");
  const int points = forEachFailurePoint([&] {
    kq_utf8string out;
    bool thrown = false;
    try {
      column.toString(out);
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, disarm());
  });
  EXPECT_GT(points, 0);
}

TEST(AllocationFailure, ConditionCopyLeavesNothingBehind) {
  const Condition source = exampleStatement().condition();
  const int points = forEachFailurePoint([&] {
    bool thrown = false;
    try {
      const Condition copy(source);
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, disarm());
  });
  // The predicates of both levels and the nested node itself.
  EXPECT_GT(points, 2);
}

TEST(AllocationFailure, ConditionAssignmentKeepsTheTargetOnFailure) {
  const Condition source = exampleStatement().condition();
  Condition target = chain({{Query::CondOr, {Expression("T", Query::OpLess, "9")}},
                            {Query::CondOr, {Expression("U", Query::OpLess, "8")}}});
  kq_utf8string before;
  target.toString(before);
  kq_utf8string expected;
  source.toString(expected);
  const int points = forEachFailurePoint([&] {
    bool thrown = false;
    try {
      target = source;
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, disarm());
    kq_utf8string after;
    target.toString(after);
    EXPECT_EQ(after.str(), thrown ? before.str() : expected.str());
  });
  EXPECT_GT(points, 2);
}

TEST(AllocationFailure, StatementCopyLeavesNothingBehind) {
  const Query source = exampleStatement();
  const int points = forEachFailurePoint([&] {
    bool thrown = false;
    try {
      const Query copy(source);
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, disarm());
  });
  EXPECT_GT(points, 5);
}

}  // namespace
