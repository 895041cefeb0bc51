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

// Pieces the texts are made of. Control characters other than tab and the
// line breaks are not XML; they have their own test.
const std::vector<std::string> kPieces = {"a",
                                          "\t",
                                          "\n",
                                          "\r",
                                          "\r\n",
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

// Draws follow one another from a single engine, so a run repeats for a given seed. Adding,
// removing or reordering a draw changes every descriptor made after it.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // Gives 0 to n - 1 inclusive, so n must be at least 1; below(1) is always 0.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // The number of pieces is drawn first, from 0 to maxPieces inclusive, so the text can be empty.
  // The limit counts pieces, not bytes: text(2) can hold ten bytes when both pieces are "&amp;".
  std::string text(int maxPieces) {
    std::string out;
    for (int n = below(maxPieces + 1); n > 0; --n) out += kPieces[below(int(kPieces.size()))];
    return out;
  }

  // For names and required values, without which a descriptor is not valid and would not be
  // written at all.
  std::string nonEmptyText(int maxPieces) {
    std::string out = text(maxPieces);
    return out.empty() ? "n" : out;
  }

  // value and prompt lose an apostrophe at either end when set, so a
  // stored one that still has one there would not read back as itself.
  kq_utf8string settable(std::string text) {
    // Padding outside the apostrophe keeps it in the text, where it still gets tested. A lone "'"
    // becomes "x'" here and "x'x" on the next line.
    if (!text.empty() && text.front() == '\'') text.insert(0, "x");
    if (!text.empty() && text.back() == '\'') text += "x";
    return kq_utf8string(text);
  }

  P::Parameter parameter() {
    const auto type = static_cast<P::ParamType>(below(17) - 1);  // Default to RefCursor
    const auto mode = static_cast<P::ParamMode>(below(3));
    P::Parameter parameter(kq_utf8string(nonEmptyText(4)), type);
    parameter.mode(mode);
    // A RefCursor or an Out parameter is valid without a value. It still gets text(3), which may
    // be empty or not, so both forms are covered.
    const bool needsValue = type != P::RefCursor && mode != P::Out;
    parameter.value(settable(needsValue ? nonEmptyText(6) : text(3)));
    if (below(2)) parameter.prompt(settable(text(5)));
    // In two of three cases the format string stays as the constructor left it, which for a time
    // stamp is not empty.
    if (below(3) == 0) parameter.formatString(kq_utf8string(text(3)));
    return parameter;
  }

  P procedure() {
    // The order is qualifier, owner, name, type, and only the name has to be there. C++ leaves the
    // evaluation order of these arguments open, so another compiler may hand the same draws to
    // different fields.
    P procedure(kq_utf8string(text(2)), kq_utf8string(text(2)), kq_utf8string(nonEmptyText(4)),
                kq_utf8string(text(2)));
    procedure.uid(kq_utf8string(text(2)));
    // Both random entries are drawn even when another one is picked. They span 2 to 1001 and -1001
    // to -2, beside the edges -1, 0, 1 and the largest value.
    const int fluxes[] = {-1, 0, 1, below(1000) + 2, INT32_MAX, -below(1000) - 2};
    procedure.activeFlux(fluxes[below(6)]);
    for (int n = below(7); n > 0; --n) procedure.parameters().push_back(parameter());
    return procedure;
  }

 private:
  std::mt19937 random_;
};

// Each round writes, reads, compares and writes again, so a failure names the round and shows the
// document that caused it.
TEST(RoundTrip, GeneratedProceduresReadBackEqual) {
  Generator generate(20080101);
  std::vector<bool> typeSeen(17), modeSeen(3);
  for (int i = 0; i < 400; ++i) {
    const P original = generate.procedure();
    // Checked first, so that a generator making invalid descriptors is not mistaken for a failing
    // writer.
    ASSERT_TRUE(original.isValid()) << i;
    kq_utf8string document;
    ASSERT_TRUE(P::toString(original, document)) << i;

    P back;
    ASSERT_TRUE(P::parse(document, back)) << i << ": " << document;
    EXPECT_EQ(back, original) << i << ": " << document;
    // Only a flux above zero is written, so 7 comes back as 7, but 0 and -500 both come back as
    // -1. The comparison above passes for those too, which is why the flux is checked separately.
    EXPECT_EQ(back.activeFlux(), original.activeFlux() > 0 ? original.activeFlux() : -1) << i;
    kq_utf8string again;
    ASSERT_TRUE(P::toString(back, again));
    // Comparing the texts also catches a difference that the equality of descriptors ignores.
    EXPECT_EQ(again, document) << i;

    for (const P::Parameter& parameter : original.parameters()) {
      // The type numbers start at -1 for Default, so the index is shifted by one: Default uses
      // slot 0 and RefCursor, 15, uses slot 16.
      typeSeen[parameter.type() + 1] = true;
      modeSeen[parameter.mode()] = true;
    }
  }
  // Guards the test itself: a type that was never drawn would otherwise pass unnoticed. About 1200
  // parameters over 17 types give some 70 of each.
  for (std::size_t t = 0; t < typeSeen.size(); ++t) EXPECT_TRUE(typeSeen[t]) << t;
  for (std::size_t m = 0; m < modeSeen.size(); ++m) EXPECT_TRUE(modeSeen[m]) << m;
}

// Here the parameter is the root element, read and written by its own functions instead of as a
// child of a procedure.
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

// An XML parser turns a literal tab or line break inside an attribute value into a space. Only
// character references bring the original characters back.
TEST(RoundTrip, WhiteSpaceControlsAreWrittenAsReferences) {
  P::Parameter original("a", P::String, "x\ty\nz\r");
  EXPECT_EQ(original.toString(),
            "<Parameter name=\"a\" type=\"String\" value=\"x&#9;y&#10;z&#13;\"/>");
  P::Parameter back;
  ASSERT_TRUE(P::Parameter::parse(original.toString(), back));
  EXPECT_EQ(back.value(), "x\ty\nz\r");
}

// No XML 1.0 document can hold these, in any text of either descriptor.
TEST(RoundTrip, CharactersXmlCannotCarryAreNotWritten) {
  // The first text needs its length, since the literal would otherwise end at the zero byte.
  const std::string unwritable[] = {std::string("x\0y", 3), "\x01",         "a\x08", "\x0B", "\x1F",
                                    "\xEF\xBF\xBE",         "z\xEF\xBF\xBF"};
  for (const std::string& text : unwritable) {
    SCOPED_TRACE(testing::PrintToString(text));
    // One field at a time takes the bad text while the others stay valid, so each field is shown
    // to cause the failure by itself.
    for (int field = 0; field < 4; ++field) {
      P::Parameter parameter("a", P::String, "1");
      if (field == 0) parameter.name(text);
      if (field == 1) parameter.value(text);
      if (field == 2) parameter.prompt(text);
      if (field == 3) parameter.formatString(text);
      // Starting from stale text shows that a failed write clears the output rather than leaving
      // it alone.
      kq_utf8string out("stale");
      EXPECT_FALSE(P::Parameter::toString(parameter, out)) << field;
      EXPECT_TRUE(out.empty()) << field;
      EXPECT_TRUE(parameter.toString().empty()) << field;

      // One unwritable parameter fails the whole procedure document; it is not skipped.
      P procedure;
      procedure.name("P");
      procedure.parameters().push_back(parameter);
      EXPECT_FALSE(P::toString(procedure, out)) << field;
      EXPECT_TRUE(out.empty()) << field;
    }
    for (int field = 0; field < 5; ++field) {
      P procedure("Q", "O", "N", "T");
      if (field == 0) procedure.uid(text);
      if (field == 1) procedure.qualifier(text);
      if (field == 2) procedure.owner(text);
      if (field == 3) procedure.name(text);
      if (field == 4) procedure.type(text);
      kq_utf8string out("stale");
      EXPECT_FALSE(P::toString(procedure, out)) << field;
      EXPECT_TRUE(out.empty()) << field;
      EXPECT_TRUE(procedure.toString().empty()) << field;
    }
  }
}

// Setting a value takes one apostrophe off each end, and reading sets it again: "''x''" is stored
// as "'x'", written like that and read back as "x". This is why the generator pads such texts.
TEST(RoundTrip, EnclosingApostrophesAreStrippedOnceMore) {
  P::Parameter original("a", P::String, "''x''");
  ASSERT_EQ(original.value(), "'x'");
  P::Parameter back;
  ASSERT_TRUE(P::Parameter::parse(original.toString(), back));
  EXPECT_EQ(back.value(), "x");
}

}  // namespace
