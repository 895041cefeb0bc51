/*
 * Checks the conversions between kq_utf8string and ucs2string, then the editing and search
 * operations of both. Two table-driven suites feed the conversions: well-formed text must survive
 * the trip to UTF-16 and back unchanged, while malformed UTF-8 must come out with U+FFFD in place
 * of the bad bytes. The remaining tests build their own strings, and the last one expects a
 * KQException for positions past the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "KQException.h"
#include "kq_utf8string.h"
#include "ucs2string.h"

namespace {

struct Conversion {
  std::string utf8;
  std::u16string utf16;
};

class ValidUtf8 : public testing::TestWithParam<Conversion> {};

TEST_P(ValidUtf8, RoundTripsExactly) {
  const Conversion& c = GetParam();
  const ucs2string wide{kq_utf8string(c.utf8)};
  EXPECT_EQ(wide.str(), c.utf16);
  EXPECT_EQ(kq_utf8string(wide).str(), c.utf8);
}

// The rows sit at the edges of the encodings: U+FFFF is the last code point that fits one UTF-16
// unit, and U+1F600 needs a surrogate pair. The last row passes explicit lengths, since otherwise
// the text would stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Strings, ValidUtf8,
    testing::Values(Conversion{"", u""}, Conversion{"abc", u"abc"},
                    Conversion{"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
                    Conversion{"\xE2\x82\xAC", u"\u20AC"}, Conversion{"\xEF\xBF\xBF", u"\uFFFF"},
                    Conversion{"\xF0\x9F\x98\x80", u"\U0001F600"},
                    Conversion{"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                    Conversion{std::string("a\0b", 3), std::u16string(u"a\0b", 3)}));

struct Broken {
  std::string utf8;
  std::u16string utf16;
};

class InvalidUtf8 : public testing::TestWithParam<Broken> {};

// The number of replacements depends on where a sequence stops being possible. F0 9F 98 is a legal
// start cut short and yields one U+FFFD; E0 80 AF yields three, because 80 cannot follow E0 and
// each byte then fails by itself.
TEST_P(InvalidUtf8, EachBadSequenceBecomesOneReplacement) {
  EXPECT_EQ(ucs2string(kq_utf8string(GetParam().utf8)).str(), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, InvalidUtf8,
    testing::Values(Broken{"\x80", u"\uFFFD"},    // stray continuation
                    Broken{"a\xC3", u"a\uFFFD"},  // truncated at the end
                    Broken{"\xC3"
                           "a",
                           u"\uFFFD"
                           "a"},                                    // truncated before ASCII
                    Broken{"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong lead
                    Broken{"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},  // overlong three bytes
                    Broken{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
                    Broken{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // > U+10FFFF
                    Broken{"\xF0\x9F\x98", u"\uFFFD"},  // truncated four bytes
                    Broken{"\xFF\xFE", u"\uFFFD\uFFFD"}));

TEST(Strings, LoneSurrogatesBecomeReplacement) {
  const char16_t high[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(kq_utf8string(high).str(),
            "a\xEF\xBF\xBD"
            "b");
  const char16_t low[] = {0xDC00, 0};
  EXPECT_EQ(kq_utf8string(low).str(), "\xEF\xBF\xBD");
  const char16_t trailingHigh[] = {u'x', 0xDBFF, 0};
  EXPECT_EQ(kq_utf8string(trailingHigh).str(), "x\xEF\xBF\xBD");
}

TEST(Strings, Utf8StringBasics) {
  kq_utf8string s("ab");
  s += kq_utf8string("cd");
  s.append("efg", 2);
  EXPECT_EQ(s, kq_utf8string("abcdef"));
  EXPECT_EQ(s.length(), 6u);
  EXPECT_STREQ(s.c_str(), "abcdef");
  EXPECT_EQ(s.compare("abcdef"), 0);
  EXPECT_NE(s.compare("abcdeg"), 0);
  EXPECT_TRUE(kq_utf8string(static_cast<const char*>(nullptr)).empty());
  kq_utf8string copy = s;
  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(s, "abcdef");
  EXPECT_EQ(kq_utf8string("a\0b", 3).length(), 3u);
}

TEST(Strings, Ucs2Operations) {
  // The opening tag fills positions 0 to 11 with its slash at 10, so the closing tag starts at 15
  // and replacing 12 units removes exactly the opening tag.
  ucs2string s(u"<Procedure/> x </Procedure>");
  EXPECT_EQ(s.find(ucs2string(u"</Procedure>")), 15u);
  EXPECT_EQ(s.find(ucs2string(u"nope")), ucs2string::npos);
  EXPECT_EQ(s.find_first_of(ucs2string(u"/x")), 10u);
  EXPECT_EQ(s.substr(1, 9).compare(u"Procedure"), 0);
  s.replace(0, 12, ucs2string(u"T"));
  EXPECT_EQ(s.compare(u"T x </Procedure>"), 0);
  s.resize(1);
  s.append(u'!');
  EXPECT_EQ(s, ucs2string(u"T!"));
  ucs2string assigned;
  assigned = "\xC3\xA9";
  EXPECT_EQ(assigned.str(), u"\u00E9");
}

TEST(Strings, PositionsBeyondTheEndRaise) {
  const ucs2string s(u"abc");
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto op : {+[](const ucs2string& t) { (void)t.substr(4); },
                  +[](const ucs2string& t) { (void)t.at(3); },
                  +[](const ucs2string& t) { ucs2string(u"x").append(t, 4, 1); }}) {
    try {
      op(s);
      ADD_FAILURE() << "no exception";
    } catch (const KQException& e) {
      EXPECT_EQ(e.code(), 0x80041128L);
    }
  }
  // A start equal to the length is still in range and gives an empty string; 4 is the first start
  // that raises here.
  EXPECT_TRUE(s.substr(3).empty());
}

}  // namespace
