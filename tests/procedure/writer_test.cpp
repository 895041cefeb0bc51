// Writing procedure and parameter documents: the exact text, escaping,
// omitted attributes, failures and the cached text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "KQStoredProcedure.h"
#include "procedure/StoredProcedureXmlHandler.h"
#include "worked_example.h"

namespace {

using P = KQStoredProcedure;
using kqdql::StoredProcedureXmlHandler;

// Gives the document, or "" when writing failed. It also checks that the result and the text
// agree, so a test that expects "" expects false as well. The stale start proves that failure
// clears the output.
std::string written(const P& procedure) {
  kq_utf8string out("stale");
  const bool ok = P::toString(procedure, out);
  EXPECT_EQ(ok, !out.empty());
  return out.str();
}

// The same contract for a parameter written by itself as the root element.
std::string written(const P::Parameter& parameter) {
  kq_utf8string out("stale");
  const bool ok = P::Parameter::toString(parameter, out);
  EXPECT_EQ(ok, !out.empty());
  return out.str();
}

// The static function and the member must give the same text, and the parameter alone has a
// document of its own.
TEST(Writer, WorkedExampleByteForByte) {
  P procedure = kqdql::test::workedExampleProcedure();
  EXPECT_EQ(written(procedure), kqdql::test::workedExampleDocument());
  EXPECT_EQ(procedure.toString().str(), kqdql::test::workedExampleDocument());
  EXPECT_EQ(written(procedure.parameters()[0]), kqdql::test::workedExampleParameterDocument());

  // With no flux above zero and no parameters left, the root element has no children and closes
  // itself.
  procedure.activeFlux(-1);
  procedure.parameters().clear();
  EXPECT_EQ(written(procedure), kqdql::test::workedExampleBareDocument());
}

// The order is line feed then carriage return, the reverse of the usual pair. The loop checks it
// from both sides, so neither character can appear alone.
TEST(Writer, LineBreaksAreLfCrWithNoneAtEitherEnd) {
  const std::string document = written(kqdql::test::workedExampleProcedure());
  // front() and back() below need at least one character.
  ASSERT_FALSE(document.empty());
  std::size_t lfCr = 0;
  for (std::size_t i = 0; i < document.size(); ++i) {
    if (document[i] == '\n') {
      ASSERT_LT(i + 1, document.size());
      EXPECT_EQ(document[i + 1], '\r');
      ++lfCr;
    } else if (document[i] == '\r') {
      EXPECT_EQ(document[i - 1], '\n');
    }
  }
  // Without the count, a document written on one line would pass the loop unnoticed. The number
  // belongs to the worked example and changes with its child lines.
  EXPECT_EQ(lfCr, 5u);
  EXPECT_EQ(document.front(), '<');
  EXPECT_EQ(document.back(), '>');
}

// The name is the one text a procedure needs to be valid, so a row shows only what its flux and
// parameters add. The list replaces the parameters, and the default leaves none.
P procedureWith(int32_t activeFlux, std::initializer_list<P::Parameter> parameters = {}) {
  P procedure(kq_utf8string("P"));
  procedure.activeFlux(activeFlux);
  procedure.parameters() = parameters;
  return procedure;
}

// Works on a copy and returns it, so that a mode can be set inside an initializer; the constructor
// calls here take none.
P::Parameter withMode(P::Parameter parameter, P::ParamMode mode) {
  parameter.mode(mode);
  return parameter;
}

// The label becomes part of the test name, so it has to be unique within its table and made of
// letters, digits and underscores.
struct DocumentRow {
  const char* label;
  P procedure;
  std::string document;
};

// GoogleTest prints the row through this when a test fails; without it the output would be a dump
// of bytes.
std::ostream& operator<<(std::ostream& os, const DocumentRow& row) { return os << row.label; }

class ProcedureDocument : public testing::TestWithParam<DocumentRow> {};

TEST_P(ProcedureDocument, IsWrittenExactly) {
  EXPECT_EQ(written(GetParam().procedure), GetParam().document);
}

// The Option line appears from a flux of 1 upwards. Values outside the enumerations are still
// written under a fallback name: type 16 as "Default" and mode 5 as "In". That mode is spelled
// out, whereas a real P::In leaves the attribute away. Children are indented by two spaces, with a
// break before each and one before the closing tag.
INSTANTIATE_TEST_SUITE_P(
    Writer, ProcedureDocument,
    testing::Values(
        DocumentRow{"ActiveFluxZero", procedureWith(0), "<Procedure name=\"P\"/>"},
        DocumentRow{"ActiveFluxNegative", procedureWith(-9), "<Procedure name=\"P\"/>"},
        DocumentRow{"ActiveFluxOne", procedureWith(1),
                    "<Procedure name=\"P\">\n\r  <Option name=\"ActiveFlux\" value=\"1\"/>\n\r"
                    "</Procedure>"},
        DocumentRow{"ActiveFluxLargest", procedureWith(INT32_MAX),
                    "<Procedure name=\"P\">\n\r  <Option name=\"ActiveFlux\" "
                    "value=\"2147483647\"/>\n\r</Procedure>"},
        DocumentRow{"ParametersWithoutOption",
                    procedureWith(-1, {P::Parameter("a", P::UInt8, "1")}),
                    "<Procedure name=\"P\">\n\r  <Parameter name=\"a\" type=\"UInt8\" "
                    "value=\"1\"/>\n\r</Procedure>"},
        DocumentRow{"DefaultTypeIsNamed", procedureWith(-1, {P::Parameter("a", P::Default, "1")}),
                    "<Procedure name=\"P\">\n\r  <Parameter name=\"a\" type=\"Default\" "
                    "value=\"1\"/>\n\r</Procedure>"},
        DocumentRow{"ModeOutsideRangeIsIn",
                    procedureWith(-1, {withMode(P::Parameter("a", P::RefCursor),
                                                static_cast<P::ParamMode>(5))}),
                    "<Procedure name=\"P\">\n\r  <Parameter name=\"a\" type=\"RefCursor\" "
                    "mode=\"In\"/>\n\r</Procedure>"},
        DocumentRow{"TypeOutsideRangeIsDefault",
                    procedureWith(-1, {P::Parameter("a", static_cast<P::ParamType>(16), "1")}),
                    "<Procedure name=\"P\">\n\r  <Parameter name=\"a\" type=\"Default\" "
                    "value=\"1\"/>\n\r</Procedure>"},
        DocumentRow{"ProcedureType",
                    [] {
                      P p("", "", "P", "function");
                      return p;
                    }(),
                    "<Procedure name=\"P\" type=\"function\"/>"},
        DocumentRow{"EveryAttributeEscaped",
                    [] {
                      P p("q&", "o<", "n>", "t\"");
                      // The apostrophe stays as it is, because attribute values are enclosed in
                      // double quotes.
                      p.uid("u'");
                      return p;
                    }(),
                    "<Procedure uid=\"u'\" qualifier=\"q&amp;\" owner=\"o&lt;\" name=\"n&gt;\" "
                    "type=\"t&quot;\"/>"},
        DocumentRow{"DescriptionNeverWritten",
                    [] {
                      P p = procedureWith(-1);
                      p.description("free <text>");
                      // The custom parameter count stays out of the document just as the
                      // description does.
                      p.nbCustomParams(3);
                      return p;
                    }(),
                    "<Procedure name=\"P\"/>"}),
    [](const testing::TestParamInfo<DocumentRow>& info) { return info.param.label; });

struct ParameterRow {
  const char* label;
  P::Parameter parameter;
  std::string document;
};

std::ostream& operator<<(std::ostream& os, const ParameterRow& row) { return os << row.label; }

class ParameterDocument : public testing::TestWithParam<ParameterRow> {};

TEST_P(ParameterDocument, IsWrittenExactly) {
  EXPECT_EQ(written(GetParam().parameter), GetParam().document);
}

// Text that looks like an entity is still plain text, so "&amp;" becomes "&amp;amp;" and reads
// back unchanged. A byte that is not valid UTF-8 is replaced by U+FFFD, and the "<" after it is
// still escaped.
INSTANTIATE_TEST_SUITE_P(
    Writer, ParameterDocument,
    testing::Values(
        ParameterRow{"InHasNoMode", P::Parameter("a", P::String, "x"),
                     "<Parameter name=\"a\" type=\"String\" value=\"x\"/>"},
        ParameterRow{"AttributeOrder",
                     [] {
                       // No format string is set here, yet one is written: a time stamp gets its
                       // format from its type. The attributes keep a fixed order, with the mode
                       // last.
                       P::Parameter p("a", P::TimeStamp, "v");
                       p.prompt("p");
                       p.mode(P::InOut);
                       return p;
                     }(),
                     "<Parameter name=\"a\" type=\"TimeStamp\" value=\"v\" "
                     "formatString=\"yyyy-MM-dd HH:mm:ss.0\" prompt=\"p\" mode=\"InOut\"/>"},
        ParameterRow{"OutWithoutValue", withMode(P::Parameter("a", P::SInt32), P::Out),
                     "<Parameter name=\"a\" type=\"SInt32\" mode=\"Out\"/>"},
        ParameterRow{
            "FourCharactersEscaped", P::Parameter("a", P::String, "a<b>&\"c\"'d"),
            "<Parameter name=\"a\" type=\"String\" value=\"a&lt;b&gt;&amp;&quot;c&quot;'d\"/>"},
        ParameterRow{"EntityTextEscapedAgain", P::Parameter("a", P::String, "&amp;"),
                     "<Parameter name=\"a\" type=\"String\" value=\"&amp;amp;\"/>"},
        ParameterRow{"BlankControlsAsReferencesOthersAsTheyAre",
                     P::Parameter("\xC3\xA9", P::String, "\t\n\r\xE2\x82\xAC \xF0\x9F\x98\x80"),
                     "<Parameter name=\"\xC3\xA9\" type=\"String\" "
                     "value=\"&#9;&#10;&#13;\xE2\x82\xAC \xF0\x9F\x98\x80\"/>"},
        ParameterRow{"BrokenUtf8Settled", P::Parameter("a", P::String, "x\xFF<"),
                     "<Parameter name=\"a\" type=\"String\" value=\"x\xEF\xBF\xBD&lt;\"/>"}),
    [](const testing::TestParamInfo<ParameterRow>& info) { return info.param.label; });

// A procedure needs a name, and a parameter needs a name and, for this type, a value unless its
// mode is Out.
TEST(Writer, InvalidDescriptorsGiveFalseAndEmptyText) {
  EXPECT_EQ(written(P()), "");
  // Parameter b has no value, which fails the whole document although a and the flux could be
  // written.
  EXPECT_EQ(
      written(procedureWith(3, {P::Parameter("a", P::String, "1"), P::Parameter("b", P::String)})),
      "");
  EXPECT_EQ(written(P::Parameter()), "");
  EXPECT_EQ(written(P::Parameter("a", P::String)), "");
  EXPECT_EQ(written(withMode(P::Parameter("a", P::String), P::InOut)), "");
}

// Repeats the check from the table on a procedure that has parameters.
TEST(Writer, DescriptionDoesNotChangeTheDocument) {
  P a = kqdql::test::workedExampleProcedure();
  P b = kqdql::test::workedExampleProcedure();
  b.description("something else entirely");
  EXPECT_EQ(written(a), written(b));
}

// The text has to follow each change, from empty to a document and back to empty, so text from an
// earlier call must not be returned once the descriptor differs.
TEST(Writer, MemberToStringFollowsValidity) {
  P procedure;
  EXPECT_TRUE(procedure.toString().empty());
  procedure.name("P");
  EXPECT_EQ(procedure.toString(), "<Procedure name=\"P\"/>");
  // The list is changed through the reference that parameters() returns, with no setter of the
  // procedure involved, and the next text must still reflect it.
  procedure.parameters().push_back(P::Parameter("a", P::String));
  EXPECT_TRUE(procedure.toString().empty());

  P::Parameter parameter("a", P::String);
  EXPECT_TRUE(parameter.toString().empty());
  parameter.value("1");
  EXPECT_EQ(parameter.toString(), "<Parameter name=\"a\" type=\"String\" value=\"1\"/>");
}

// Each character is escaped once in a single pass, so an ampersand that escaping adds is not
// escaped again. Control characters other than tab and the line breaks pass through unchanged; it
// is the writing of a document that refuses them.
TEST(Writer, EscapeXml) {
  // The last row gives lengths because its literals contain a zero byte: of three bytes the "<"
  // grows to four, which makes six.
  const std::pair<std::string, std::string> rows[] = {
      {"", ""},
      {"plain", "plain"},
      {"&<>\"", "&amp;&lt;&gt;&quot;"},
      {"&&", "&amp;&amp;"},
      {"&amp;", "&amp;amp;"},
      {"'\t\n\r", "'&#9;&#10;&#13;"},
      {"\x01\x1F", "\x01\x1F"},
      {"\xC3\xA9<\xC3\xA9", "\xC3\xA9&lt;\xC3\xA9"},
      {std::string("a\0<", 3), std::string("a\0&lt;", 6)},
  };
  for (const auto& [text, escaped] : rows) {
    EXPECT_EQ(StoredProcedureXmlHandler::escapeXml(text).str(), escaped) << text;
  }
}

// The text is added to an open tag, with the leading space included and the closing left to the
// caller. Skipping empty values is how optional attributes stay out of a document.
TEST(Writer, AppendAttributeSkipsEmptyValues) {
  kq_utf8string out("<e");
  StoredProcedureXmlHandler::appendAttribute(out, "a", kq_utf8string());
  EXPECT_EQ(out, "<e");
  StoredProcedureXmlHandler::appendAttribute(out, "a", "x\"y");
  EXPECT_EQ(out, "<e a=\"x&quot;y\"");
}

TEST(Writer, TypeAndModeNames) {
  // The position in this list is the numeric value of the type, so the order must match the
  // enumeration, and a new type needs an entry here and a higher loop limit.
  const char* types[] = {"String", "Binary", "UInt8",     "SInt8",    "UInt16",  "SInt16",
                         "UInt32", "SInt32", "UInt64",    "SInt64",   "Float32", "Float64",
                         "Time",   "Date",   "TimeStamp", "RefCursor"};
  for (int type = 0; type < 16; ++type) {
    EXPECT_STREQ(StoredProcedureXmlHandler::typeName(static_cast<P::ParamType>(type)), types[type]);
  }
  // Numbers on both sides of the range 0 to 15 give the fallback name.
  for (int other : {-1, -2, 16, INT32_MAX, INT32_MIN}) {
    EXPECT_STREQ(StoredProcedureXmlHandler::typeName(static_cast<P::ParamType>(other)), "Default");
  }
  EXPECT_STREQ(StoredProcedureXmlHandler::modeName(P::In), "In");
  EXPECT_STREQ(StoredProcedureXmlHandler::modeName(P::Out), "Out");
  EXPECT_STREQ(StoredProcedureXmlHandler::modeName(P::InOut), "InOut");
  // An unknown mode is named like the default mode, In, not reported as an error.
  for (int other : {-1, 3, INT32_MAX}) {
    EXPECT_STREQ(StoredProcedureXmlHandler::modeName(static_cast<P::ParamMode>(other)), "In");
  }
}

// Each block fills out with stale text first, because the write before it has left it empty.
TEST(Writer, HandlerWritesOnlyWhatItIsBoundTo) {
  kq_utf8string out("stale");
  {
    // The cast picks the constructor for parameters; a bare nullptr would fit the one for
    // procedures as well.
    const StoredProcedureXmlHandler unbound(static_cast<P::Parameter*>(nullptr));
    EXPECT_FALSE(unbound.write(out));
    EXPECT_TRUE(out.empty());
  }
  {
    // A parameter the handler read and owns is not written.
    StoredProcedureXmlHandler reader(static_cast<P::Parameter*>(nullptr));
    ASSERT_TRUE(reader.parseText("<Parameter name=\"a\" value=\"1\"/>"));
    out = "stale";
    EXPECT_FALSE(reader.write(out));
    EXPECT_TRUE(out.empty());
  }
  {
    // Being bound is not enough: a procedure without a name is refused through the handler too.
    P invalid;
    const StoredProcedureXmlHandler handler(&invalid);
    out = "stale";
    EXPECT_FALSE(handler.write(out));
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
