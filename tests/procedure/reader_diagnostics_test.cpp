// The reader's reason for refusing a document, placed in the document, and
// the same inside a stored-procedure query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace kqdql::test {
namespace {

// Checks that a refused document yields an error text and a diagnostic giving the place and reason
// of the refusal. Rows pair a text with the expected places, the parameterized tests read the
// text, and expectPlace compares each diagnostic with its row. When the document stands in a
// query, the query call puts its own diagnostic first and repeats that text in the error; a reader
// reason, if there is one, follows with its place counted from the start of the query. Two tests
// reuse one set of outputs to show that a later call replaces what an earlier one left.
struct Refusal {
  int32_t line;
  // Columns start at 1 and count characters, while offsets start at 0 and count bytes. In the
  // multi-byte row each of the two accented letters takes two bytes but one column, so the
  // Parameter tag has column 23 and offset 24.
  int32_t column;
  std::size_t offset;
  // Counted in bytes. A refused element spans its whole tag, 18 for an Option holding only the
  // name a; a document cut short gives 0, at the offset just past its last byte.
  std::size_t length;
  std::string message;
};

struct ReaderRow {
  // Becomes part of the test name, so it must be unique in its suite and hold only letters, digits
  // and underscores.
  const char* name;
  std::string document;
  Refusal refusal;
};

void PrintTo(const ReaderRow& row, std::ostream* out) { *out << row.name; }

void expectPlace(const KQDiagnostic& diagnostic, const Refusal& refusal) {
  EXPECT_EQ(diagnostic.line, refusal.line);
  EXPECT_EQ(diagnostic.column, refusal.column);
  EXPECT_EQ(diagnostic.offset, refusal.offset);
  EXPECT_EQ(diagnostic.length, refusal.length);
  EXPECT_EQ(diagnostic.message.str(), refusal.message);
  // Refusals carry no list of expected tokens. Only an error of the query grammar fills it, so
  // such a diagnostic cannot be checked with this helper.
  EXPECT_TRUE(diagnostic.expected.empty());
}

class ReaderDiagnostics : public ::testing::TestWithParam<ReaderRow> {};

TEST_P(ReaderDiagnostics, GiveTheReasonAndItsPlace) {
  KQStoredProcedure procedure("P");
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQStoredProcedure::parse(kq_utf8string(GetParam().document), procedure, &error,
                                        &diagnostics));
  EXPECT_FALSE(procedure.isValid());
  EXPECT_EQ(error.str(), GetParam().refusal.message);
  // An assertion that ends the test, since the next line indexes the vector.
  ASSERT_EQ(diagnostics.size(), 1u);
  expectPlace(diagnostics[0], GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ReaderDiagnostics,
    ::testing::Values(
        ReaderRow{"not_well_formed",
                  "<Procedure name=\"p\">\n<Parameter name=\"x\" &/></Procedure>",
                  {2, 21, 41, 1, "not well-formed (invalid token)"}},
        ReaderRow{"cut_short", "<Procedure name=\"p\">", {1, 21, 20, 0, "no element found"}},
        ReaderRow{"procedure_without_name",
                  "<Procedure uid=\"1\"/>",
                  {1, 1, 0, 20, "invalid xml stored procedure specification"}},
        ReaderRow{"option_without_value",
                  "<Procedure name=\"p\">\r\n  <Option name=\"a\"/></Procedure>",
                  {2, 3, 24, 18, "invalid xml property definition"}},
        ReaderRow{"invalid_parameter_after_multi_byte_text",
                  "<Procedure name=\"\xC3\xA9t\xC3\xA9\"><Parameter type=\"date\" mode=\"out\"/>"
                  "</Procedure>",
                  {1, 23, 24, 35, "invalid xml parameter definition"}},
        ReaderRow{"option_before_procedure",
                  "<Root><Option name=\"a\" value=\"b\"/></Root>",
                  {1, 7, 6, 28, "procedure pointer is null or invalid to catch property data"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderDiagnostics, ParameterReadsGiveTheirReasonToo) {
  KQStoredProcedure::Parameter parameter;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQStoredProcedure::Parameter::parse(kq_utf8string("<Procedure name=\"p\"/>"),
                                                   parameter, &error, &diagnostics));
  EXPECT_EQ(error.str(), "internal error: xml stored procedure pointer is null");
  ASSERT_EQ(diagnostics.size(), 1u);
  expectPlace(diagnostics[0], {1, 1, 0, 21, error.str()});
  // The outputs still hold the refusal above, so this also shows that a successful read empties
  // both.
  EXPECT_TRUE(KQStoredProcedure::Parameter::parse(
      kq_utf8string("<Parameter name=\"x\" value=\"1\"/>"), parameter, &error, &diagnostics));
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(diagnostics.empty());
}

TEST(ReaderDiagnostics, DocumentOfAQueryIsPlacedInTheQuery) {
  const std::string query =
      "SELECT a\nFROM <Procedure name=\"p\">\n  <Option name=\"a\"/></Procedure>";
  std::vector<KQDataQueryLanguage::Column> columns;
  KQStoredProcedure procedure;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQDataQueryLanguage::getStoredProcedureDQLSpec(kq_utf8string(query), columns,
                                                              procedure, &error, &diagnostics));
  EXPECT_EQ(error.str(), "Unable to parse stored procedure specification");
  ASSERT_EQ(diagnostics.size(), 2u);
  // The first line and its line feed take 9 bytes and FROM with its space 5, which puts the
  // document at 14. The Option tag is 23 bytes into the document, hence 14 + 23 = 37 below.
  expectPlace(diagnostics[0], {2, 6, 14, 53, error.str()});
  expectPlace(diagnostics[1], {3, 3, 37, 18, "invalid xml property definition"});
}

// What is said about a table is placed at that FROM item, the reader's
// reasons at their offsets inside it, wherever else its text stands.
struct TablePlaceRow {
  const char* name;
  std::string query;
  std::vector<Refusal> diagnostics;
};

void PrintTo(const TablePlaceRow& row, std::ostream* out) { *out << row.name; }

class QueryTablePlaces : public ::testing::TestWithParam<TablePlaceRow> {};

TEST_P(QueryTablePlaces, AreTheFromItems) {
  const TablePlaceRow& row = GetParam();
  std::vector<KQDataQueryLanguage::Column> columns;
  KQStoredProcedure procedure;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQDataQueryLanguage::getStoredProcedureDQLSpec(kq_utf8string(row.query), columns,
                                                              procedure, &error, &diagnostics));
  ASSERT_EQ(diagnostics.size(), row.diagnostics.size());
  // Each row needs at least one expected diagnostic, because its first message doubles as the
  // expected error text.
  EXPECT_EQ(error.str(), row.diagnostics[0].message);
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    SCOPED_TRACE(i);
    expectPlace(diagnostics[i], row.diagnostics[i]);
  }
}

const char kUnreadable[] = "Unable to parse stored procedure specification";
const char kMoreThanOne[] =
    "Not support the execution of more than one stored procedure in one query specification";

// In the first row the same document also stands in the quoted column at offset 8, so a plain text
// search would place the error there; the FROM item is at 65 and its Option at 65 + 20 = 85. In
// the last row the place is the quoted name t with its quotes, not the parenthesis or the owner
// before it.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryTablePlaces,
    ::testing::Values(
        TablePlaceRow{
            "QuotedColumnHoldsTheSameDocument",
            "SELECT \"<Procedure name='p'><Option name='a'/></Procedure>\" FROM "
            "<Procedure name='p'><Option name='a'/></Procedure>",
            {{1, 66, 65, 50, kUnreadable}, {1, 86, 85, 18, "invalid xml property definition"}}},
        TablePlaceRow{"OrdinaryTableBesideADocument",
                      "SELECT <Procedure name=\"p\"/>.a FROM t",
                      {{1, 37, 36, 1, kUnreadable}, {1, 37, 36, 1, "syntax error"}}},
        TablePlaceRow{
            "AdjacentDocumentsAreOneTable",
            "SELECT a FROM <Procedure name='p'/><Procedure name='q'/>",
            {{1, 15, 14, 42, kUnreadable}, {1, 36, 35, 1, "junk after document element"}}},
        TablePlaceRow{"SecondTableIsAnOrdinaryName",
                      "SELECT a FROM <Procedure name='x'/>, t",
                      {{1, 38, 37, 1, kMoreThanOne}}},
        TablePlaceRow{"QuotedTableName",
                      "SELECT a FROM <Procedure name='x'/>, (owner.\"t\") AS u",
                      {{1, 45, 44, 3, kMoreThanOne}}}));

TEST(ReaderDiagnostics, QueryChecksAndParseErrorsArePlacedToo) {
  std::vector<KQDataQueryLanguage::Column> columns;
  KQStoredProcedure procedure;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQDataQueryLanguage::getStoredProcedureDQLSpec(
      kq_utf8string("SELECT a FROM <Procedure name=\"p\"/>, <Procedure name=\"q\"/>"), columns,
      procedure, &error, &diagnostics));
  ASSERT_EQ(diagnostics.size(), 1u);
  const char* const moreThanOne =
      "Not support the execution of more than one stored procedure in one "
      "query specification";
  expectPlace(diagnostics[0], {1, 38, 37, 21, moreThanOne});
  ASSERT_FALSE(KQDataQueryLanguage::getStoredProcedureDQLSpec(
      kq_utf8string("SELECT a, FROM <Procedure name=\"p\"/>"), columns, procedure, &error,
      &diagnostics));
  ASSERT_EQ(diagnostics.size(), 2u);
  // Offset 10 is the F of FROM, where the grammar wanted another column after the comma.
  EXPECT_EQ(diagnostics[0].offset, 10u);
  EXPECT_FALSE(diagnostics[0].expected.empty());
  EXPECT_TRUE(KQDataQueryLanguage::getStoredProcedureDQLSpec(
      kq_utf8string("SELECT a FROM <Procedure name=\"p\"/>"), columns, procedure, &error,
      &diagnostics));
  EXPECT_TRUE(diagnostics.empty());
}

}  // namespace
}  // namespace kqdql::test
