// Written documents read back into equal descriptors, for generated
// descriptors with escaped characters, apostrophes, non-ASCII text and
// every type and mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "KQStoredProcedure.h"

namespace {

using P = KQStoredProcedure;

// Pieces the texts are made of. Characters that do not survive an XML
// attribute unchanged (tabs and line breaks read back as spaces, other
// control characters are not XML) are left out; they have their own tests.
const std::vector<std::string> kPieces = {"a",
                                          "Z",
                                          "0",
                                          "_",
                                          " ",
                                          "&",
                                          "<",
                                          ">",
                                          "\"",
                                          "'",
                                          "&amp;",
                                          "&lt;",
                                          "]]>",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xF0\x9F\x98\x80",
                                          "\xEF\xBF\xBD",
                                          "\xE4\xB8\xAD",
                                          "=",
                                          "/>",
                                          "--",
                                          "%",
                                          ";",
                                          "#",
                                          "\xC2\xA0"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string text(int maxPieces) {
    std::string out;
    for (int n = below(maxPieces + 1); n > 0; --n) out += kPieces[below(int(kPieces.size()))];
    return out;
  }

  std::string nonEmptyText(int maxPieces) {
    std::string out = text(maxPieces);
    return out.empty() ? "n" : out;
  }

  // value and prompt lose an apostrophe at either end when set, so a
  // stored one that still has one there would not read back as itself.
  kq_utf8string settable(std::string text) {
    if (!text.empty() && text.front() == '\'') text.insert(0, "x");
    if (!text.empty() && text.back() == '\'') text += "x";
    return kq_utf8string(text);
  }

  P::Parameter parameter() {
    const auto type = static_cast<P::ParamType>(below(17) - 1);  // Default to RefCursor
    const auto mode = static_cast<P::ParamMode>(below(3));
    P::Parameter parameter(kq_utf8string(nonEmptyText(4)), type);
    parameter.mode(mode);
    const bool needsValue = type != P::RefCursor && mode != P::Out;
    parameter.value(settable(needsValue ? nonEmptyText(6) : text(3)));
    if (below(2)) parameter.prompt(settable(text(5)));
    if (below(3) == 0) parameter.formatString(kq_utf8string(text(3)));
    return parameter;
  }

  P procedure() {
    P procedure(kq_utf8string(text(2)), kq_utf8string(text(2)), kq_utf8string(nonEmptyText(4)),
                kq_utf8string(text(2)));
    procedure.uid(kq_utf8string(text(2)));
    const int fluxes[] = {-1, 0, 1, below(1000) + 2, INT32_MAX, -below(1000) - 2};
    procedure.activeFlux(fluxes[below(6)]);
    for (int n = below(7); n > 0; --n) procedure.parameters().push_back(parameter());
    return procedure;
  }

 private:
  std::mt19937 random_;
};

TEST(RoundTrip, GeneratedProceduresReadBackEqual) {
  Generator generate(20080101);
  std::vector<bool> typeSeen(17), modeSeen(3);
  for (int i = 0; i < 400; ++i) {
    const P original = generate.procedure();
    ASSERT_TRUE(original.isValid()) << i;
    kq_utf8string document;
    ASSERT_TRUE(P::toString(original, document)) << i;

    P back;
    ASSERT_TRUE(P::parse(document, back)) << i << ": " << document;
    EXPECT_EQ(back, original) << i << ": " << document;
    EXPECT_EQ(back.activeFlux(), original.activeFlux() > 0 ? original.activeFlux() : -1) << i;
    kq_utf8string again;
    ASSERT_TRUE(P::toString(back, again));
    EXPECT_EQ(again, document) << i;

    for (const P::Parameter& parameter : original.parameters()) {
      typeSeen[parameter.type() + 1] = true;
      modeSeen[parameter.mode()] = true;
    }
  }
  for (std::size_t t = 0; t < typeSeen.size(); ++t) EXPECT_TRUE(typeSeen[t]) << t;
  for (std::size_t m = 0; m < modeSeen.size(); ++m) EXPECT_TRUE(modeSeen[m]) << m;
}

TEST(RoundTrip, GeneratedParametersReadBackEqual) {
  Generator generate(1204);
  for (int i = 0; i < 300; ++i) {
    const P::Parameter original = generate.parameter();
    kq_utf8string document;
    ASSERT_TRUE(P::Parameter::toString(original, document)) << i;
    P::Parameter back;
    ASSERT_TRUE(P::Parameter::parse(document, back)) << i << ": " << document;
    EXPECT_EQ(back, original) << i << ": " << document;
  }
}

// What does not survive, exactly as the XML rules make it.
TEST(RoundTrip, WhiteSpaceControlsReadBackAsSpaces) {
  P::Parameter original("a", P::String, "x\ty\nz\r");
  P::Parameter back;
  ASSERT_TRUE(P::Parameter::parse(original.toString(), back));
  EXPECT_EQ(back.value(), "x y z ");
}

TEST(RoundTrip, OtherControlCharactersDoNotRead) {
  P::Parameter original("a", P::String, "x\x01y");
  ASSERT_FALSE(original.toString().empty());
  P::Parameter back;
  EXPECT_FALSE(P::Parameter::parse(original.toString(), back));
}

TEST(RoundTrip, EnclosingApostrophesAreStrippedOnceMore) {
  P::Parameter original("a", P::String, "''x''");
  ASSERT_EQ(original.value(), "'x'");
  P::Parameter back;
  ASSERT_TRUE(P::Parameter::parse(original.toString(), back));
  EXPECT_EQ(back.value(), "x");
}

}  // namespace
