// The tool's JSON writer: exact escaping, and valid JSON for any bytes.
#include "json_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "json_reader.h"

namespace {

using kqdql::cli::appendJsonString;
using kqdql::cli::JsonWriter;
using kqdql::test::Json;
using kqdql::test::parseJson;

// appendJsonString adds to whatever the string already holds, so starting from an empty one gives
// the literal alone, with its enclosing quotes.
std::string jsonQuoted(const std::string& bytes) {
  std::string out;
  appendJsonString(out, bytes);
  return out;
}

// The bytes are a std::string because a case may hold NULs or invalid UTF-8, and json is the whole
// literal, quotes included.
struct EscapeCase {
  const char* what;
  std::string bytes;
  std::string json;
};

class JsonStringEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringEscape, WritesTheExpectedText) {
  EXPECT_EQ(jsonQuoted(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonStringEscape,
    ::testing::Values(
        EscapeCase{"empty", "", R"("")"},
        EscapeCase{"quote and backslash", "a\"b\\c/d", R"("a\"b\\c/d")"},
        EscapeCase{"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        EscapeCase{"other controls", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        EscapeCase{"delete stays", "\x7f", "\"\x7f\""},
        EscapeCase{"two-byte", "\xc3\xa9", "\"\xc3\xa9\""},
        EscapeCase{"three-byte", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
        EscapeCase{"four-byte", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        EscapeCase{"highest code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
        EscapeCase{"stray continuation", "a\x80z", R"("a\ufffdz")"},
        EscapeCase{"byte never in UTF-8", "\xff", R"("\ufffd")"},
        EscapeCase{"overlong slash", "\xc0\xaf", R"("\ufffd\ufffd")"},
        EscapeCase{"overlong three-byte", "\xe0\x80\x80", R"("\ufffd\ufffd\ufffd")"},
        EscapeCase{"encoded surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        EscapeCase{"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        EscapeCase{"truncated at the end", "\xe2\x82", R"("\ufffd")"},
        EscapeCase{"truncated before ASCII",
                   "\xf0\x9f\x98"
                   "A",
                   R"("\ufffdA")"},
        EscapeCase{"lead then lead", "\xc3\xc3\xa9", "\"\\ufffd\xc3\xa9\""}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
      // must differ, so "two-byte" becomes two_byte. Two descriptions differing only in
      // punctuation would clash.
      std::string name;
      for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(JsonWriter, SeparatesMembersAndItems) {
  JsonWriter json;
  // The calls name no commas or colons, so the writer has to place them itself. The empty object
  // and array check that closing a nested container still leaves the next item of the outer array
  // its comma.
  json.beginObject()
      .key("a")
      .integer(-3)
      .key("b")
      .beginArray()
      .boolean(true)
      .null()
      .beginObject()
      .endObject()
      .beginArray()
      .endArray()
      .string("x")
      .endArray()
      .key("c")
      .boolean(false)
      .endObject();
  EXPECT_EQ(json.text(), R"({"a":-3,"b":[true,null,{},[],"x"],"c":false})");
}

// Any bytes give a string that a strict reader accepts; text that is
// valid UTF-8 comes back unchanged.
TEST(JsonWriter, AnyBytesGiveValidJson) {
  // The fixed seed lets a failing round be repeated by running the test again.
  std::mt19937 random(20240501);
  std::uniform_int_distribution<int> byte(0, 255);
  // Both bounds are included, so empty strings occur too.
  std::uniform_int_distribution<int> length(0, 64);
  for (int round = 0; round < 5000; ++round) {
    std::string bytes;
    const int n = length(random);
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(byte(random));
    Json value;
    std::string error;
    // Only validity is checked here, not equality, because invalid bytes come back as U+FFFD and
    // no longer match the input.
    ASSERT_TRUE(parseJson(jsonQuoted(bytes), value, error)) << error;
    ASSERT_TRUE(value.is_string());
  }
}

TEST(JsonWriter, ValidUtf8RoundTrips) {
  std::mt19937 random(7);
  std::uniform_int_distribution<unsigned> plane(0, 0x10FFFF);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = 0; i < 16; ++i) {
      // The largest code point has 21 bits, and a shift by 0 to 20 spreads the results over all
      // encoded lengths. 0x10FFFF shifted by 8 is 0x10FF, and by 20 it is 1. Without the shift
      // nearly all would take four bytes.
      unsigned code = plane(random) >> (random() % 21);  // favour small code points
      // Surrogates have no UTF-8 form. Encoded as they are, they would be replaced by the writer
      // and the comparison below would fail.
      if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
      if (code < 0x80) {
        text += static_cast<char>(code);
      } else if (code < 0x800) {
        // U+00E9 gives c3 from its upper bits (3) and a9 from its lower six (0x29).
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving e2 82 ac.
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        // U+1F600 splits into 0, 0x1F, 0x18 and 0, giving f0 9f 98 80.
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
      }
    }
    Json value;
    std::string error;
    ASSERT_TRUE(parseJson(jsonQuoted(text), value, error)) << error;
    ASSERT_EQ(value.get<std::string>(), text);
  }
}

}  // namespace

namespace {

// The reader the tool tests rely on must itself refuse what is not JSON,
// or the validity checks above would prove nothing.
TEST(StrictJsonReader, RefusesWhatIsNotJson) {
  const std::string bad[] = {"",
                             "\"\xff\"",
                             "\"\xc3\"",
                             "\"\xed\xa0\x80\"",
                             "\"\xc0\xaf\"",
                             "\"\x01\"",
                             "\"\\x41\"",
                             "\"\\ud800\"",
                             "\"\\udc00x\"",
                             "{\"a\":1,}",
                             "[1,]",
                             "[1] x",
                             "01",
                             "1.",
                             "{a:1}",
                             "\"open",
                             "tru",
                             "[\"a\" \"b\"]",
                             "{\"a\" 1}",
                             "-"};
  // EXPECT rather than ASSERT lets the loop go on, so one run reports each text that is wrongly
  // accepted.
  for (const std::string& text : bad) {
    Json value;
    std::string error;
    EXPECT_FALSE(parseJson(text, value, error)) << text;
  }
  Json value;
  std::string error;
  // A reader that refused everything would pass the loop above, so one valid text must also be
  // read. Its escaped pair d83d de00 has to join into the single code point U+1F600, four bytes in
  // UTF-8.
  ASSERT_TRUE(parseJson(R"( {"a":[1,-2.5e3,true,null],"b":"\u00e9\ud83d\ude00\n"} )", value, error))
      << error;
  EXPECT_EQ(value.at("a").at(1).get<double>(), -2500);
  EXPECT_EQ(value.at("b").get<std::string>(), "\xc3\xa9\xf0\x9f\x98\x80\n");
}

}  // namespace
