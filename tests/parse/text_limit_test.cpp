// The longest text the parse entry reads, reached through the limit's
// parameter rather than with a text of 2 GiB.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "parse/ParseEntry.h"

namespace kqdql::test {
namespace {

using namespace std::string_literals;
using Query = KQDataQueryLanguage;

const std::string kTooLong = "parse error (line 1): The text is too long to parse\n";
// 15 bytes; the scanner reads the second as "SELECT a FROM " and the 28
// bytes of the first placeholder, 42 bytes.
const std::string kPlain = "SELECT a FROM t";
const std::string kWithDocument = "SELECT a FROM <Procedure name=\"a_procedure_name\"/>";

struct LimitRow {
  const char* name;
  std::string text;
  std::size_t longest;
  bool parses;
};

void PrintTo(const LimitRow& row, std::ostream* os) { *os << row.name; }

class TextLimit : public ::testing::TestWithParam<LimitRow> {};

TEST_P(TextLimit, RefusesATextBeyondTheLimitWithOneLine) {
  Query out("SELECT old FROM before");
  kq_utf8string error("left over");
  const bool parsed =
      parseWithinLimit(kq_utf8string(GetParam().text), out, &error, GetParam().longest);
  EXPECT_EQ(parsed, GetParam().parses);
  if (GetParam().parses) {
    EXPECT_EQ(error.str(), "");
    ASSERT_EQ(out.tables().size(), 1u);
  } else {
    EXPECT_EQ(error.str(), kTooLong);
    EXPECT_TRUE(out.tables().empty());
    EXPECT_TRUE(out.columns().empty());
  }
}

const LimitRow kLimitRows[] = {
    {"at_the_limit", kPlain, 15, true},
    {"one_byte_beyond", kPlain, 14, false},
    {"far_beyond", kPlain, 0, false},
    // The limit is on the text as the scanner reads it: the document's
    // placeholder counts, not the document, and nothing behind a NUL.
    {"document_counts_as_its_placeholder", kWithDocument, 42, true},
    {"placeholder_beyond", kWithDocument, 41, false},
    {"nothing_behind_a_nul", kPlain + "\0 and much more behind it"s, 15, true},
};
INSTANTIATE_TEST_SUITE_P(Texts, TextLimit, ::testing::ValuesIn(kLimitRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLimit, TheLimitIsWhatTheScannerCanCount) { EXPECT_EQ(kLongestScanText, 2147483645u); }

TEST(TextLimit, WithoutAnErrorStringTheResultIsTheSame) {
  Query out("SELECT old FROM before");
  EXPECT_FALSE(parseWithinLimit(kq_utf8string(kPlain), out, nullptr, 14));
  EXPECT_TRUE(out.tables().empty());
}

}  // namespace
}  // namespace kqdql::test
