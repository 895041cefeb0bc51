// The seeded hash behind the tables that documents fill.
#include <gtest/gtest.h>

#include <string>

#include "SeededHash.h"

namespace kqdql::test {
namespace {

// Zero bytes count wherever they stand, the first one too.
TEST(SeededHash, TellsApartTextsThatDifferInZeroBytes) {
  const SeededHash hash;
  const std::string texts[] = {"",
                               std::string(1, '\0'),
                               std::string(4, '\0'),
                               std::string(5, '\0'),
                               "a",
                               std::string("\0a", 2),
                               std::string("a\0", 2),
                               "abcd",
                               std::string("abcd\0", 5),
                               "abcde",
                               "\xFF"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      if (a != b) {
        EXPECT_NE(hash(a), hash(b)) << a.size() << " " << b.size();
      }
    }
  }
  EXPECT_EQ(hash(std::string_view()), hash(""));
}

// Each object draws its own base, so a text's hash cannot be known ahead.
TEST(SeededHash, DiffersFromObjectToObject) {
  const SeededHash first;
  const SeededHash second;
  EXPECT_NE(first("entity"), second("entity"));
}

}  // namespace
}  // namespace kqdql::test
