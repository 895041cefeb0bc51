// The flat set of entity names behind the entity guard.
#include <gtest/gtest.h>

#include <string>

#include "EntityNames.h"

namespace kqdql::test {
namespace {

TEST(EntityNames, AnEmptySetHoldsNothing) {
  const EntityNames names;
  EXPECT_FALSE(names.contains("a"));
  EXPECT_FALSE(names.contains(""));
}

// Enough names to double the table several times, with names that share
// their starts and differ only at the end.
TEST(EntityNames, KeepsEveryNameOnceAcrossGrowth) {
  EntityNames names;
  constexpr int kCount = 5000;
  for (int i = 0; i < kCount; ++i) {
    EXPECT_TRUE(names.insert("entity" + std::to_string(i))) << i;
  }
  for (int i = 0; i < kCount; ++i) {
    EXPECT_FALSE(names.insert("entity" + std::to_string(i))) << i;
    EXPECT_TRUE(names.contains("entity" + std::to_string(i))) << i;
  }
  EXPECT_FALSE(names.contains("entity" + std::to_string(kCount)));
  EXPECT_FALSE(names.contains("entity"));
  EXPECT_FALSE(names.contains("ntity1"));
  EXPECT_TRUE(names.insert(""));
  EXPECT_TRUE(names.contains(""));
}

}  // namespace
}  // namespace kqdql::test
