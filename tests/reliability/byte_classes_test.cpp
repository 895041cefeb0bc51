// Every byte value 0 to 255 in each position class: inside a name, inside
// each of the three kinds of quoted text, and inside a comment, each with
// the result that byte must give there.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "samples.h"
#include "ucs2string.h"

namespace kqdql::test {
namespace {

using Columns = std::vector<std::pair<std::string, std::string>>;

struct Expected {
  bool parses;
  Columns columns;         // when it parses
  std::string firstError;  // when it fails: the first error line, without its line feed
};

const char kLine[] = "parse error (line 1): ";
const char kLastError[] = "parse error (line 1): Invalid syntax in SELECT clause\n";

Expected parses(Columns columns) { return {true, std::move(columns), ""}; }
Expected fails(const std::string& message) { return {false, {}, kLine + message}; }

// What the conversion to UTF-16 and back makes of a text: a byte at or above
// 0x80 standing alone is not UTF-8 and becomes U+FFFD.
std::string converted(const std::string& bytes) {
  return kq_utf8string(ucs2string(kq_utf8string(bytes))).str();
}

bool isNameByte(unsigned char b) { return std::isalnum(b) || b == '_' || b == '$'; }

// Between the a and the c of "SELECT ac FROM t".
Expected inName(unsigned char b) {
  const std::string byte(1, static_cast<char>(b));
  if (b == 0) return fails("parse error");  // reading stops at the NUL: "SELECT a"
  if (isNameByte(b)) return parses({{"a" + byte + "c", ""}});
  if (b == ' ' || b == '\t' || b == '\r' || b == '\n') return parses({{"a", "c"}});
  if (b == ',') return parses({{"a", ""}, {"c", ""}});
  if (b == '.') return parses({{"c", ""}});
  if (b == '"' || b == '\'' || b == '`') return fails("Missing the end of literal string ''");
  if (std::string("*+-;()<>=").find(static_cast<char>(b)) != std::string::npos) {
    return fails("parse error");
  }
  return fails("Invalid character in input '" + converted(byte).substr(0, 1) + "'");
}

Expected inQuotedText(char quote, unsigned char b) {
  const std::string byte(1, static_cast<char>(b));
  if (b == 0) return fails("Missing the end of literal string ''");
  if (b == static_cast<unsigned char>(quote)) return parses({{"x", "y"}});
  if (b == '\\') return parses({{"xy", ""}});
  return parses({{converted("x" + byte + "y"), ""}});
}

Expected inComment(unsigned char b) {
  if (b == 0) return fails("Missing the end of comment string ''");
  return parses({{"a", ""}});
}

struct PositionClass {
  const char* name;
  std::function<std::string(const std::string& byte)> text;
  std::function<Expected(unsigned char)> expected;
};

std::string quoted(char quote, const std::string& byte) {
  return std::string("SELECT ") + quote + "x" + byte + "y" + quote + " FROM t";
}

class EveryByte : public ::testing::TestWithParam<PositionClass> {};

TEST_P(EveryByte, GivesItsResult) {
  const PositionClass& position = GetParam();
  for (int value = 0; value < 256; ++value) {
    const auto b = static_cast<unsigned char>(value);
    SCOPED_TRACE("byte " + std::to_string(value));
    const std::string text = position.text(std::string(1, static_cast<char>(b)));
    const Expected expected = position.expected(b);
    Query q;
    kq_utf8string error;
    const bool parsed = Query::parse(kq_utf8string(text), q, &error);
    ASSERT_EQ(parsed, expected.parses) << error.str();
    if (parsed) {
      Columns columns;
      for (const Query::Column& c : q.columns()) columns.emplace_back(c.name.str(), c.alias.str());
      EXPECT_EQ(columns, expected.columns);
      ASSERT_EQ(q.tables().size(), 1u);
      EXPECT_EQ(q.tables()[0].name.str(), "t");
      EXPECT_TRUE(error.empty());
    } else {
      const std::string& lines = error.str();
      EXPECT_EQ(lines.substr(0, lines.find('\n')), expected.firstError);
      const std::size_t last = lines.rfind('\n', lines.size() - 2);
      EXPECT_EQ(lines.substr(last == std::string::npos ? 0 : last + 1), kLastError);
      EXPECT_TRUE(q.columns().empty() && q.tables().empty() && !q.allColumns());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EveryByte,
    ::testing::Values(
        PositionClass{"Name", [](const std::string& b) { return "SELECT a" + b + "c FROM t"; },
                      inName},
        PositionClass{"DoubleQuotedText", [](const std::string& b) { return quoted('"', b); },
                      [](unsigned char b) { return inQuotedText('"', b); }},
        PositionClass{"SingleQuotedText", [](const std::string& b) { return quoted('\'', b); },
                      [](unsigned char b) { return inQuotedText('\'', b); }},
        PositionClass{"BackQuotedText", [](const std::string& b) { return quoted('`', b); },
                      [](unsigned char b) { return inQuotedText('`', b); }},
        PositionClass{"Comment",
                      [](const std::string& b) { return "SELECT a /*" + b + "*/ FROM t"; },
                      inComment}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kqdql::test
