// ErrorLines: one "parse error (line N): message" line per error, in order.
#include <gtest/gtest.h>

#include <string>

#include "parse/diagnostics/ErrorLines.h"

namespace kqdql::test {
namespace {

// Errors go in through add and come out as one joined text or as entries whose message is fetched
// through the ErrorLines that holds them.
TEST(ErrorLines, StartsEmpty) { EXPECT_STREQ(ErrorLines().text(), ""); }

TEST(ErrorLines, AppendsOneLinePerErrorInOrder) {
  ErrorLines lines;
  lines.add(1, "parse error");
  lines.add(12345, "Invalid syntax in SELECT clause");
  // An empty message still gets its line, here with the largest 32-bit int as its number.
  lines.add(2147483647, "");
  EXPECT_STREQ(lines.text(),
               "parse error (line 1): parse error\n"
               "parse error (line 12345): Invalid syntax in SELECT clause\n"
               "parse error (line 2147483647): \n");
}

TEST(ErrorLines, KeepsEveryByteOfTheMessage) {
  ErrorLines lines;
  lines.add(3, std::string("a\0b", 3));
  // The 26 bytes are 22 of prefix, 3 of message and the line feed. Reading by that count goes past
  // the null, where a C string comparison would stop.
  const std::string expected("parse error (line 3): a\0b\n", 26);
  EXPECT_EQ(std::string(lines.text(), expected.size()), expected);
}

TEST(ErrorLines, KeepEachMessageWithItsPlaceAndRenumber) {
  ErrorLines lines;
  lines.add(2, "parse error", {7, 4, 11});
  lines.add(2, std::string("a\nb"), {11, 0, 11});
  ASSERT_EQ(lines.lines().size(), 2u);
  EXPECT_EQ(lines.message(lines.lines()[0]), "parse error");
  EXPECT_EQ(lines.message(lines.lines()[1]), "a\nb");
  EXPECT_EQ(lines.lines()[0].place.offset, 7u);
  EXPECT_EQ(lines.lines()[0].place.length, 4u);
  EXPECT_EQ(lines.lines()[1].place.scannedTo, 11u);
  // Numbers go to entries, not to printed lines: the message with a line feed inside takes just
  // the 6. The stored numbers stay 2.
  EXPECT_EQ(lines.textWithNumbers({5, 6}),
            "parse error (line 5): parse error\n"
            "parse error (line 6): a\nb\n");
  EXPECT_STREQ(lines.text(), "parse error (line 2): parse error\nparse error (line 2): a\nb\n");
}

}  // namespace
}  // namespace kqdql::test
