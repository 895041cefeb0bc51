// Every byte value 0 to 255 in each position class: inside a name, inside
// each of the three kinds of quoted text, and inside a comment, each with
// the result that byte must give there.
#include <gtest/gtest.h>

#include <algorithm>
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

// A byte at or above 0x80 standing alone is not UTF-8. What the text's
// conversions make of it is the library's choice: it may pass unchanged or
// become U+FFFD. Such bytes therefore have two acceptable results.
struct Expected {
  bool parses;
  std::vector<Columns> columns;         // when it parses: each acceptable list
  std::vector<std::string> firstError;  // when it fails: each acceptable first error line
};

const char kLine[] = "parse error (line 1): ";
const char kLastError[] = "parse error (line 1): Invalid syntax in SELECT clause\n";

Expected parses(Columns columns) { return {true, {std::move(columns)}, {}}; }
Expected fails(const std::string& message) { return {false, {}, {kLine + message}}; }

// The text with its bytes that are not UTF-8 replaced by U+FFFD.
std::string converted(const std::string& bytes) {
  return kq_utf8string(ucs2string(kq_utf8string(bytes))).str();
}

// Either result for a byte at or above 0x80.
Expected unchangedOrConverted(const std::function<Expected(const std::string&)>& resultFor,
                              const std::string& bytes) {
  Expected either = resultFor(bytes);
  const Expected other = resultFor(converted(bytes));
  either.columns.insert(either.columns.end(), other.columns.begin(), other.columns.end());
  either.firstError.insert(either.firstError.end(), other.firstError.begin(),
                           other.firstError.end());
  return either;
}

const auto kInvalidCharacter = [](const std::string& byte) {
  return fails("Invalid character in input '" + byte.substr(0, 1) + "'");
};

bool isNameByte(unsigned char b) { return std::isalnum(b) || b == '_' || b == '$'; }

// Between the x and the y of "SELECT xy FROM t" (no keyword starts with x).
Expected inName(unsigned char b) {
  const std::string byte(1, static_cast<char>(b));
  if (b == 0) return fails("parse error");  // reading stops at the NUL: "SELECT x"
  if (isNameByte(b)) return parses({{"x" + byte + "y", ""}});
  if (b == ' ' || b == '\t' || b == '\r' || b == '\n') return parses({{"x", "y"}});
  if (b == ',') return parses({{"x", ""}, {"y", ""}});
  if (b == '.') return parses({{"y", ""}});
  if (b == '"' || b == '\'' || b == '`') return fails("Missing the end of literal string ''");
  if (std::string("*+-;()<>=").find(static_cast<char>(b)) != std::string::npos) {
    return fails("parse error");
  }
  if (b >= 0x80) return unchangedOrConverted(kInvalidCharacter, byte);
  return kInvalidCharacter(byte);
}

Expected inQuotedText(char quote, unsigned char b) {
  const std::string byte(1, static_cast<char>(b));
  if (b == 0) return fails("Missing the end of literal string ''");
  // The quote closes the text early, and the one meant to close it opens
  // another that never ends.
  if (b == static_cast<unsigned char>(quote)) return fails("Missing the end of literal string ''");
  if (b == '\\') return parses({{"xy", ""}});
  const auto column = [](const std::string& name) { return parses({{name, ""}}); };
  if (b >= 0x80) return unchangedOrConverted(column, "x" + byte + "y");
  return column("x" + byte + "y");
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

template <typename T>
bool isOneOf(const T& value, const std::vector<T>& acceptable) {
  return std::find(acceptable.begin(), acceptable.end(), value) != acceptable.end();
}

std::string describe(const Columns& columns) {
  std::string text;
  for (const auto& [name, alias] : columns) text += "(" + name + ", " + alias + ") ";
  return text;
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
      EXPECT_TRUE(isOneOf(columns, expected.columns)) << describe(columns);
      ASSERT_EQ(q.tables().size(), 1u);
      EXPECT_EQ(q.tables()[0].name.str(), "t");
      EXPECT_TRUE(error.empty());
    } else {
      const std::string& lines = error.str();
      const std::string first = lines.substr(0, lines.find('\n'));
      EXPECT_TRUE(isOneOf(first, expected.firstError)) << first;
      const std::size_t last = lines.rfind('\n', lines.size() - 2);
      EXPECT_EQ(lines.substr(last == std::string::npos ? 0 : last + 1), kLastError);
      EXPECT_TRUE(q.columns().empty() && q.tables().empty() && !q.allColumns());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EveryByte,
    ::testing::Values(
        PositionClass{"Name", [](const std::string& b) { return "SELECT x" + b + "y FROM t"; },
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
