// Reading procedure and parameter documents: results, targets after
// failure, and the messages raised inside the reader.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "KQStoredProcedure.h"
#include "procedure/StoredProcedureXmlHandler.h"
#include "procedure/invalid_xml_data.h"
#include "worked_example.h"

namespace {

using P = KQStoredProcedure;
using kqdql::StoredProcedureXmlHandler;

// Reads procedure and parameter documents and compares the resulting descriptors, with both
// successful and refused input. Small builders make the expected objects, tables pair them with
// documents, and each procedure row runs twice: through the ordinary parse call and through a
// handler that takes the UTF-16 path. A second group of tests skips the XML parser and calls the
// start-tag handler directly, which exposes the exception types and messages that the parse calls
// turn into a false result. The handler writes into the object it was bound to, so elements act on
// what earlier ones left there.
P named(const char* name, std::vector<P::Parameter> parameters = {}) {
  // The kq_utf8string wrapper is needed. A plain character pointer selects the constructor that
  // reads its text as a document, and the result would be a cleared descriptor instead of one with
  // this name.
  P procedure{kq_utf8string(name)};
  procedure.parameters() = std::move(parameters);
  return procedure;
}

// Builds an expected parameter with the value exactly as given, so callers pass it without the
// apostrophes that the reader strips. Prompt and format string keep their initial state; rows that
// need them set them on the result.
P::Parameter param(const char* name, P::ParamType type, const char* value,
                   P::ParamMode mode = P::In) {
  P::Parameter parameter(name, P::Default, value);
  parameter.type(type, false);
  parameter.mode(mode);
  return parameter;
}

// A handler that reads through the UTF-16 StartElementHandler, as a
// platform parser delivering UTF-16 names would.
class Utf16Handler : public StoredProcedureXmlHandler {
 public:
  using StoredProcedureXmlHandler::StoredProcedureXmlHandler;

 protected:
  // The qualified call is not virtual, so it bypasses the UTF-8 reading of
  // StoredProcedureXmlHandler and goes straight to the KQXmlParser version, which leads to
  // StartElementHandler.
  void StartElementHandlerUtf8(const char* name, const char** attributes) override {
    KQXmlParser::StartElementHandlerUtf8(name, attributes);
  }
};

// Does for the UTF-16 path what the parse call does for the ordinary one, so both can share the
// same rows: the target is emptied before reading and again after a failure.
bool parseUtf16(const std::string& text, P& procedure) {
  procedure.clear();
  Utf16Handler handler(&procedure);
  const bool parsed = handler.parseText(text);
  // The handler fills the target while tags arrive. In the row InvalidParameterFails the name P
  // and parameter a are already stored when parameter b is refused, and without this they would
  // remain.
  if (!parsed) procedure.clear();
  return parsed;
}

struct ProcedureRow {
  // Used as the test name, so it must be unique within the table and made of letters, digits and
  // underscores.
  const char* label;
  // A std::string, because one document contains a NUL: 21 bytes of XML, the NUL and 7 bytes of
  // garbage make the length 29 given there. Only the part before the NUL is read, so that row
  // succeeds.
  std::string document;
  // True means only that reading ended without a refusal. A well-formed document with no Procedure
  // element also counts as parsed and leaves a cleared descriptor.
  bool parsed;
  P expected;  // compared with ==; a failed parse expects the cleared descriptor
  // Checked apart from expected, because == does not look at it: a procedure with 7 here still
  // equals named("P"). It is -1 unless an option called exactly ActiveFlux is read. Leading white
  // space and a sign are accepted and digits are taken up to the first other character, so "
  // +12abc" gives 12 and "abc" gives 0. Values outside 32 bits are clamped, so -2147483649 becomes
  // INT32_MIN.
  int32_t activeFlux;
};

// Lets a failing test print the label instead of the raw bytes of the row.
std::ostream& operator<<(std::ostream& os, const ProcedureRow& row) { return os << row.label; }

class ProcedureDocument : public testing::TestWithParam<ProcedureRow> {};

TEST_P(ProcedureDocument, ReadsAsExpected) {
  const ProcedureRow& row = GetParam();
  P procedure("stale");
  // The target already holds a parameter, so the comparison below also covers how a read treats
  // content that was there before.
  procedure.parameters().push_back(param("x", P::String, "1"));
  ASSERT_EQ(P::parse(row.document, procedure), row.parsed);
  EXPECT_EQ(procedure, row.expected);
  EXPECT_EQ(procedure.activeFlux(), row.activeFlux);
  // Validity is asserted only for failures, since a successful read may leave the descriptor
  // without a name, as with the row OtherRoot.
  if (!row.parsed) {
    EXPECT_FALSE(procedure.isValid());
  }
}

// Uses the same table as the test above, so a new row must hold for both paths. A difference
// between them points to the conversion of names and values or to one of the two start-tag
// readers.
TEST_P(ProcedureDocument, ReadsTheSameThroughUtf16Names) {
  const ProcedureRow& row = GetParam();
  P procedure;
  ASSERT_EQ(parseUtf16(row.document, procedure), row.parsed);
  EXPECT_EQ(procedure, row.expected);
  EXPECT_EQ(procedure.activeFlux(), row.activeFlux);
}

// Expected after a refusal, and also after a well-formed document in which no element was
// recognised, such as one whose root is procedure in lower case.
const P kCleared;

// Element, attribute, type and option names are matched with their case, and unknown ones are
// ignored without failing. An unknown type falls back to Default and an unknown mode to In. That
// matters for the value, which Out parameters and RefCursor may omit: mode "out" is read as In, so
// a parameter without a value is then refused.
INSTANTIATE_TEST_SUITE_P(
    Reader, ProcedureDocument,
    testing::Values(ProcedureRow{"NameOnly", "<Procedure name=\"P\"/>", true, named("P"), -1},
                    ProcedureRow{
                        "AllAttributes",
                        "<Procedure uid=\"u\" qualifier=\"q\" owner=\"o\" name=\"n\" type=\"t\"/>",
                        true,
                        [] {
                          // The arguments are qualifier, owner, name and type in that order; uid
                          // has no place among them and is set separately.
                          P p("q", "o", "n", "t");
                          p.uid("u");
                          return p;
                        }(),
                        -1},
                    ProcedureRow{
                        "UnknownAttributesIgnored",
                        "<Procedure name=\"P\" description=\"d\" activeFlux=\"3\" x=\"y\"/>", true,
                        named("P"), -1},
                    ProcedureRow{"NoName", "<Procedure uid=\"1\" owner=\"o\"/>", false, kCleared,
                                 -1},
                    ProcedureRow{"EmptyName", "<Procedure name=\"\"/>", false, kCleared, -1},
                    ProcedureRow{"OtherRoot", "<Root><Other name=\"P\"/></Root>", true, kCleared,
                                 -1},
                    ProcedureRow{"NameCaseMatters", "<procedure name=\"P\"/>", true, kCleared, -1},
                    ProcedureRow{"NestedIsStillRead",
                                 "<Root><Box><Procedure name=\"P\"/></Box></Root>", true,
                                 named("P"), -1},
                    ProcedureRow{"CutShort", "<Procedure name=\"P\">", false, kCleared, -1},
                    ProcedureRow{"NotWellFormed", "<Procedure name=\"P\"", false, kCleared, -1},
                    ProcedureRow{"MismatchedTags", "<Procedure name=\"P\"></Parameter>", false,
                                 kCleared, -1},
                    ProcedureRow{"PlainText", "P", false, kCleared, -1},
                    ProcedureRow{"Empty", "", false, kCleared, -1},
                    ProcedureRow{"TextAfterNul",
                                 std::string("<Procedure name=\"P\"/>\0garbage", 29), true,
                                 named("P"), -1},
                    ProcedureRow{
                        "EntitiesReplaced",
                        "<Procedure name=\"a&amp;b&lt;c&gt;&quot;d&quot;&#233;&#x20AC;'\"/>", true,
                        named("a&b<c>\"d\"\xC3\xA9\xE2\x82\xAC'"), -1},
                    ProcedureRow{"NonAsciiKept",
                                 "<Procedure name=\"Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80\"/>", true,
                                 named("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"), -1},
                    ProcedureRow{"InvalidUtf8", "<Procedure name=\"\xC3\x28\"/>", false, kCleared,
                                 -1},
                    ProcedureRow{"ActiveFlux",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"7\"/></Procedure>",
                                 true, named("P"), 7},
                    ProcedureRow{"ActiveFluxZero",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"0\"/></Procedure>",
                                 true, named("P"), 0},
                    ProcedureRow{"ActiveFluxNegative",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"-3\"/></Procedure>",
                                 true, named("P"), -3},
                    ProcedureRow{"ActiveFluxLeadingDigits",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" value=\" "
                                 "+12abc\"/></Procedure>",
                                 true, named("P"), 12},
                    ProcedureRow{"ActiveFluxNoDigits",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"abc\"/></Procedure>",
                                 true, named("P"), 0},
                    ProcedureRow{
                        "ActiveFluxTabSkipped",
                        "<Procedure name=\"P\"><Option name=\"ActiveFlux\" value=\"&#9;5\"/>"
                        "</Procedure>",
                        true, named("P"), 5},
                    ProcedureRow{"ActiveFluxClampedHigh",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"99999999999999999999999\"/></Procedure>",
                                 true, named("P"), INT32_MAX},
                    ProcedureRow{"ActiveFluxClampedLow",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"-2147483649\"/></Procedure>",
                                 true, named("P"), INT32_MIN},
                    ProcedureRow{"ActiveFluxLowest",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\" "
                                 "value=\"-2147483648\"/></Procedure>",
                                 true, named("P"), INT32_MIN},
                    ProcedureRow{
                        "OtherOptionIgnored",
                        "<Procedure name=\"P\"><Option name=\"Colour\" value=\"7\"/></Procedure>",
                        true, named("P"), -1},
                    ProcedureRow{"OptionNameCaseMatters",
                                 "<Procedure name=\"P\"><Option name=\"activeflux\" "
                                 "value=\"7\"/></Procedure>",
                                 true, named("P"), -1},
                    ProcedureRow{"OptionWithoutValue",
                                 "<Procedure name=\"P\"><Option name=\"ActiveFlux\"/></Procedure>",
                                 false, kCleared, -1},
                    ProcedureRow{
                        "OptionEmptyValue",
                        "<Procedure name=\"P\"><Option name=\"Colour\" value=\"\"/></Procedure>",
                        false, kCleared, -1},
                    ProcedureRow{"OptionWithoutName",
                                 "<Procedure name=\"P\"><Option value=\"1\"/></Procedure>", false,
                                 kCleared, -1},
                    ProcedureRow{"OptionBeforeProcedure",
                                 "<Root><Option name=\"ActiveFlux\" value=\"1\"/><Procedure "
                                 "name=\"P\"/></Root>",
                                 false, kCleared, -1},
                    ProcedureRow{
                        "ParameterBeforeProcedure",
                        "<Root><Parameter name=\"a\" value=\"1\"/><Procedure name=\"P\"/></Root>",
                        false, kCleared, -1},
                    ProcedureRow{
                        "DateWithoutFormat",
                        "<Procedure name=\"P\"><Parameter name=\"d\" type=\"Date\" value=\"x\"/>"
                        "</Procedure>",
                        true, named("P", {param("d", P::Date, "x")}), -1},
                    ProcedureRow{
                        "TypeCaseMatters",
                        "<Procedure name=\"P\"><Parameter name=\"d\" type=\"date\" value=\"x\"/>"
                        "</Procedure>",
                        true, named("P", {param("d", P::Default, "x")}), -1},
                    ProcedureRow{
                        "ModeCaseMattersSoNoValueFails",
                        "<Procedure name=\"P\"><Parameter name=\"o\" mode=\"out\"/></Procedure>",
                        false, kCleared, -1},
                    ProcedureRow{
                        "OutWithoutValue",
                        "<Procedure name=\"P\"><Parameter name=\"o\" mode=\"Out\"/></Procedure>",
                        true, named("P", {param("o", P::Default, "", P::Out)}), -1},
                    ProcedureRow{"RefCursorWithoutValue",
                                 "<Procedure name=\"P\"><Parameter name=\"c\" type=\"RefCursor\" "
                                 "mode=\"InOut\"/></Procedure>",
                                 true, named("P", {param("c", P::RefCursor, "", P::InOut)}), -1},
                    ProcedureRow{"ValueLosesApostrophes",
                                 "<Procedure name=\"P\"><Parameter name=\"v\" value=\"'abc'\" "
                                 "prompt=\"'it's'\"/></Procedure>",
                                 true,
                                 [] {
                                   // The document has 'abc' for the value and 'it's' for the
                                   // prompt. One apostrophe is taken off each end and the inner
                                   // one stays.
                                   P::Parameter v = param("v", P::Default, "abc");
                                   v.prompt("it's");
                                   return named("P", {v});
                                 }(),
                                 -1},
                    ProcedureRow{
                        "FormatStringKept",
                        "<Procedure name=\"P\"><Parameter name=\"t\" type=\"Time\" value=\"1\" "
                        "formatString=\"'HH'\"/></Procedure>",
                        true,
                        [] {
                          P::Parameter t = param("t", P::Time, "1");
                          // Unlike value and prompt, the format string keeps its apostrophes,
                          // since they belong to the format.
                          t.formatString("'HH'");
                          return named("P", {t});
                        }(),
                        -1},
                    ProcedureRow{"InvalidParameterFails",
                                 "<Procedure name=\"P\"><Parameter name=\"a\" value=\"1\"/>"
                                 "<Parameter name=\"b\"/></Procedure>",
                                 false, kCleared, -1},
                    ProcedureRow{"ParameterWithoutName",
                                 "<Procedure name=\"P\"><Parameter value=\"1\"/></Procedure>",
                                 false, kCleared, -1},
                    ProcedureRow{
                        "LaterProcedureTagUpdates",
                        "<Procedure name=\"P\" uid=\"u\"><Parameter name=\"a\" value=\"1\"/>"
                        "<Procedure name=\"Q\"/></Procedure>",
                        true,
                        [] {
                          // A second Procedure tag updates the same descriptor instead of starting
                          // afresh. It gives only the name Q, so the uid and the parameter read
                          // before it remain.
                          P p = named("Q", {param("a", P::Default, "1")});
                          p.uid("u");
                          return p;
                        }(),
                        -1},
                    ProcedureRow{"LaterProcedureTagWithoutNameKeepsName",
                                 "<Procedure name=\"P\"><Procedure owner=\"o\"/></Procedure>", true,
                                 [] {
                                   // The missing name is tolerated here because the check looks at
                                   // the descriptor, which already has P from the outer tag. The
                                   // same tag standing first in a document would be refused.
                                   P p = named("P");
                                   p.owner("o");
                                   return p;
                                 }(),
                                 -1},
                    ProcedureRow{
                        "EndTagsAndTextIgnored",
                        "<Procedure name=\"P\">text<![CDATA[<Parameter/>]]><!-- c --><?pi x?>"
                        "</Procedure>",
                        true, named("P"), -1},
                    ProcedureRow{"WorkedExample", kqdql::test::workedExampleDocument(), true,
                                 kqdql::test::workedExampleProcedure(), 2}),
    [](const testing::TestParamInfo<ProcedureRow>& info) { return info.param.label; });

// Compares the fields one by one in addition to the whole-object comparison of the table row, so a
// mismatch names the field and, through the streamed index, the parameter.
TEST(Reader, WorkedExampleKeepsTypesModesAndFormats) {
  P procedure;
  ASSERT_TRUE(P::parse(kqdql::test::workedExampleDocument(), procedure));
  const P expected = kqdql::test::workedExampleProcedure();
  // Ends the test on a wrong count, because the loop indexes both lists up to 3.
  ASSERT_EQ(procedure.parameters().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const P::Parameter& got = procedure.parameters()[i];
    const P::Parameter& want = expected.parameters()[i];
    EXPECT_EQ(got.type(), want.type()) << i;
    EXPECT_EQ(got.mode(), want.mode()) << i;
    EXPECT_EQ(got.formatString(), want.formatString()) << i;
    EXPECT_EQ(got.prompt(), want.prompt()) << i;
  }
  EXPECT_EQ(procedure.activeFlux(), 2);
  EXPECT_TRUE(procedure.description().empty());
  EXPECT_TRUE(procedure.isValid());
}

// Description and custom parameter count do not come from the document: a description attribute is
// ignored. Parsing must therefore leave both alone while it resets the rest.
TEST(Reader, ParseKeepsDescriptionAndCustomParamCount) {
  // The second document has no name and is refused, which covers the clearing done after a
  // failure. That is why the result of parse is not checked in the loop.
  for (const char* document : {"<Procedure name=\"P\"/>", "<Procedure/>"}) {
    P procedure("old");
    procedure.description("mine");
    procedure.nbCustomParams(4);
    P::parse(document, procedure);
    EXPECT_EQ(procedure.description(), "mine") << document;
    EXPECT_EQ(procedure.nbCustomParams(), 4) << document;
  }
}

TEST(Reader, ConstructorFromCharacterTextReadsXml) {
  const P fromPlainText("P");  // a plain character text is a document, not a name
  EXPECT_EQ(fromPlainText, P());
  EXPECT_FALSE(fromPlainText.isValid());
  EXPECT_EQ(fromPlainText.activeFlux(), -1);
  EXPECT_EQ(fromPlainText.nbCustomParams(), 0);

  // The cast selects the character pointer constructor explicitly. Null is accepted and gives the
  // same state as default construction.
  const P fromNull(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNull, P());

  // The temporary string lives until the end of this full expression, so its characters are still
  // valid while the constructor reads them.
  const P fromDocument(kqdql::test::workedExampleDocument().c_str());
  EXPECT_EQ(fromDocument, kqdql::test::workedExampleProcedure());
  EXPECT_EQ(fromDocument.activeFlux(), 2);
}

struct ParameterRow {
  const char* label;
  std::string document;
  bool parsed;
  // For a refused document this is a default Parameter, so nothing from the attempt or from the
  // earlier content may remain.
  P::Parameter expected;
};

std::ostream& operator<<(std::ostream& os, const ParameterRow& row) { return os << row.label; }

class ParameterDocument : public testing::TestWithParam<ParameterRow> {};

TEST_P(ParameterDocument, ReadsAsExpected) {
  const ParameterRow& row = GetParam();
  // Starts with a name, a type and a value of its own. The row NoParameterElement reads
  // successfully yet expects a default Parameter, so the target has to be reset even when no
  // element fills it.
  P::Parameter parameter("stale", P::Date, "v");
  ASSERT_EQ(P::Parameter::parse(row.document, parameter), row.parsed);
  EXPECT_EQ(parameter, row.expected);
}

// Only Parameter elements are accepted here; a Procedure or Option makes the read fail, since no
// procedure is bound to receive it. With two Parameter elements the later one replaces the earlier
// completely: b ends up with an empty value and not the 1 given for a. This differs from repeated
// Procedure tags, which are merged.
INSTANTIATE_TEST_SUITE_P(
    Reader, ParameterDocument,
    testing::Values(
        ParameterRow{"AllAttributes",
                     "<Parameter name=\"p\" type=\"TimeStamp\" value=\"'x'\" formatString=\"f\" "
                     "prompt=\"'q\" mode=\"InOut\"/>",
                     true,
                     [] {
                       P::Parameter p = param("p", P::TimeStamp, "x", P::InOut);
                       p.formatString("f");
                       // The document has a prompt with an apostrophe only at its start, and that
                       // single one is removed too.
                       p.prompt("q");
                       return p;
                     }()},
        ParameterRow{"ProcedureDocumentFails", "<Procedure name=\"P\"/>", false, P::Parameter()},
        ParameterRow{"WorkedExampleFails", kqdql::test::workedExampleDocument(), false,
                     P::Parameter()},
        ParameterRow{"OptionFails", "<Root><Option name=\"ActiveFlux\" value=\"1\"/></Root>", false,
                     P::Parameter()},
        ParameterRow{"SecondOfTwoWins",
                     "<Root><Parameter name=\"a\" type=\"Date\" value=\"1\" prompt=\"p\"/>"
                     "<Parameter name=\"b\" type=\"RefCursor\"/></Root>",
                     true, param("b", P::RefCursor, "")},
        ParameterRow{"NoParameterElement", "<Root/>", true, P::Parameter()},
        ParameterRow{"Invalid", "<Parameter name=\"a\"/>", false, P::Parameter()},
        ParameterRow{"UnknownModeIsIn", "<Parameter name=\"a\" mode=\"Both\" value=\"1\"/>", true,
                     param("a", P::Default, "1")},
        ParameterRow{"NotWellFormed", "<Parameter name=\"a\" value=\"1\">", false, P::Parameter()},
        ParameterRow{"WorkedExampleRow", kqdql::test::workedExampleParameterDocument(), true,
                     kqdql::test::workedExampleProcedure().parameters()[0]}),
    [](const testing::TestParamInfo<ParameterRow>& info) { return info.param.label; });

// The messages and error types raised inside the reader, seen by calling
// the start-tag handler directly.
struct RaisedRow {
  const char* label;
  // Chooses what the handler is bound to, a procedure when true and a lone parameter when false.
  // It is never bound to both, so Procedure and Option elements have no target in the second case.
  bool bindProcedure;
  std::vector<std::u16string> before;  // elements handled first, "Name a=v ..." style
  std::u16string element;
  // A flat list in which names and values alternate, as an XML parser delivers them.
  std::vector<std::u16string> attributes;
  bool invalidData;  // invalid_xml_data, else std::runtime_error itself
  const char* message;
};

std::ostream& operator<<(std::ostream& os, const RaisedRow& row) { return os << row.label; }

// Calls the start-tag handler as a parser would. The list holds pointers into the strings of the
// caller, so those must stay unchanged until the call returns.
void handle(StoredProcedureXmlHandler& handler, const std::u16string& element,
            const std::vector<std::u16string>& attributes) {
  std::vector<const char16_t*> list;
  for (const std::u16string& text : attributes) list.push_back(text.c_str());
  // The list carries no count, so the handler recognises its end by this null pointer. An element
  // without attributes passes the null alone.
  list.push_back(nullptr);
  handler.StartElementHandler(element.c_str(), list.data());
}

class RaisedError : public testing::TestWithParam<RaisedRow> {};

TEST_P(RaisedError, CarriesItsTypeAndMessage) {
  const RaisedRow& row = GetParam();
  P procedure;
  P::Parameter parameter;
  // The pointer type picks the constructor. The handler keeps that pointer, so both possible
  // targets are declared before it and outlive it.
  StoredProcedureXmlHandler handler = row.bindProcedure ? StoredProcedureXmlHandler(&procedure)
                                                        : StoredProcedureXmlHandler(&parameter);
  // Only the first entry is used, and it is given the name P. That makes the bound procedure
  // valid, which Option and Parameter elements require before their own attributes matter.
  if (!row.before.empty()) handle(handler, row.before[0], {u"name", u"P"});
  try {
    handle(handler, row.element, row.attributes);
    // Reached only when the handler accepts the element; without it such a row would pass with
    // nothing checked.
    FAIL() << "nothing raised";
  } catch (const kqdql::invalid_xml_data& error) {
    EXPECT_TRUE(row.invalidData);
    EXPECT_STREQ(error.what(), row.message);
  } catch (const std::runtime_error& error) {
    EXPECT_FALSE(row.invalidData);
    // A catch by reference also accepts derived classes, so the dynamic type is compared to make
    // sure that this is std::runtime_error itself.
    EXPECT_EQ(typeid(error), typeid(std::runtime_error));
    EXPECT_STREQ(error.what(), row.message);
  }
}

// Incomplete definitions raise invalid_xml_data, whereas elements that arrive with no usable
// target raise a plain runtime_error. Option gives the same message whether no procedure is bound
// or the bound one has no name yet. A Parameter with all it needs is still refused when the bound
// procedure is not valid, but a handler bound to a lone parameter needs no procedure at all.
INSTANTIATE_TEST_SUITE_P(
    Reader, RaisedError,
    testing::Values(RaisedRow{"ProcedureWithoutProcedureBound",
                              false,
                              {},
                              u"Procedure",
                              {u"name", u"P"},
                              false,
                              "internal error: xml stored procedure pointer is null"},
                    RaisedRow{"ProcedureWithoutName",
                              true,
                              {},
                              u"Procedure",
                              {u"uid", u"1"},
                              true,
                              "invalid xml stored procedure specification"},
                    RaisedRow{"OptionBeforeProcedure",
                              true,
                              {},
                              u"Option",
                              {u"name", u"ActiveFlux", u"value", u"1"},
                              false,
                              "procedure pointer is null or invalid to catch property data"},
                    RaisedRow{"OptionWithoutProcedureBound",
                              false,
                              {},
                              u"Option",
                              {u"name", u"ActiveFlux", u"value", u"1"},
                              false,
                              "procedure pointer is null or invalid to catch property data"},
                    RaisedRow{"OptionWithoutValue",
                              true,
                              {u"Procedure"},
                              u"Option",
                              {u"name", u"X"},
                              true,
                              "invalid xml property definition"},
                    RaisedRow{"OptionEmptyName",
                              true,
                              {u"Procedure"},
                              u"Option",
                              {u"name", u"", u"value", u"1"},
                              true,
                              "invalid xml property definition"},
                    RaisedRow{"InvalidParameter",
                              true,
                              {u"Procedure"},
                              u"Parameter",
                              {u"name", u"a"},
                              true,
                              "invalid xml parameter definition"},
                    RaisedRow{"InvalidLoneParameter",
                              false,
                              {},
                              u"Parameter",
                              {u"value", u"1"},
                              true,
                              "invalid xml parameter definition"},
                    RaisedRow{"ParameterBeforeProcedure",
                              true,
                              {},
                              u"Parameter",
                              {u"name", u"a", u"value", u"1"},
                              false,
                              "invalid procedure to catch parameter data"}),
    [](const testing::TestParamInfo<RaisedRow>& info) { return info.param.label; });

// Repeated attributes are not well-formed XML, so a parser would refuse such a document and this
// can be reached only by calling the handler directly. Each later value overwrites the earlier:
// the name goes from A to B and the type from Date to UInt8.
TEST(Reader, LaterOfTwoEqualAttributesWins) {
  P procedure;
  StoredProcedureXmlHandler handler(&procedure);
  handle(handler, u"Procedure", {u"name", u"A", u"uid", u"1", u"name", u"B"});
  handle(handler, u"Parameter",
         {u"name", u"x", u"value", u"'1'", u"type", u"Date", u"type", u"UInt8", u"mode", u"Out"});
  EXPECT_EQ(procedure.name(), "B");
  ASSERT_EQ(procedure.parameters().size(), 1u);
  EXPECT_EQ(procedure.parameters()[0], param("x", P::UInt8, "1", P::Out));
}

TEST(Reader, NameLookups) {
  // The order has to match the numeric values of the type enumeration, because the loop compares
  // each index with the result: String is 0 and RefCursor is 15. Reordering or inserting types
  // there requires the same change here.
  const char* types[] = {"String", "Binary", "UInt8",     "SInt8",    "UInt16",  "SInt16",
                         "UInt32", "SInt32", "UInt64",    "SInt64",   "Float32", "Float64",
                         "Time",   "Date",   "TimeStamp", "RefCursor"};
  for (int type = 0; type < 16; ++type) {
    EXPECT_EQ(StoredProcedureXmlHandler::typeFromName(types[type]), type);
  }
  // Only a complete and exact name matches, so a shorter one, a longer one, a trailing space or
  // other case gives Default. The text "Default" gives that result as well.
  for (const char* other : {"Default", "", "date", "Dates", "Dat", "RefCursor "}) {
    EXPECT_EQ(StoredProcedureXmlHandler::typeFromName(other), P::Default) << other;
  }
  EXPECT_EQ(StoredProcedureXmlHandler::modeFromName("In"), P::In);
  EXPECT_EQ(StoredProcedureXmlHandler::modeFromName("Out"), P::Out);
  EXPECT_EQ(StoredProcedureXmlHandler::modeFromName("InOut"), P::InOut);
  // Unrecognised modes become In instead of raising an error, the strictest choice for a parameter
  // without a value.
  for (const char* other : {"out", "INOUT", "", "Outer"}) {
    EXPECT_EQ(StoredProcedureXmlHandler::modeFromName(other), P::In) << other;
  }
}

}  // namespace
