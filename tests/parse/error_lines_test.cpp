// ErrorLines: one "parse error (line N): message" line per error, in order.
#include <gtest/gtest.h>

#include <string>

#include "parse/ErrorLines.h"

namespace kqdql::test {
namespace {

TEST(ErrorLines, StartsEmpty) { EXPECT_STREQ(ErrorLines().text(), ""); }

TEST(ErrorLines, AppendsOneLinePerErrorInOrder) {
  ErrorLines lines;
  lines.add(1, "parse error");
  lines.add(12345, "Invalid syntax in SELECT clause");
  lines.add(2147483647, "");
  EXPECT_STREQ(lines.text(),
               "parse error (line 1): parse error\n"
               "parse error (line 12345): Invalid syntax in SELECT clause\n"
               "parse error (line 2147483647): \n");
}

TEST(ErrorLines, KeepsEveryByteOfTheMessage) {
  ErrorLines lines;
  lines.add(3, std::string("a\0b", 3));
  const std::string expected("parse error (line 3): a\0b\n", 26);
  EXPECT_EQ(std::string(lines.text(), expected.size()), expected);
}

}  // namespace
}  // namespace kqdql::test
