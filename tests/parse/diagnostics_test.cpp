// Diagnostics of a failed parse: each error line with its place in the
// caller's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql::test {
namespace {

// line and column count from 1, offset from 0. offset and length are in bytes, while column counts
// characters: after "SELECT '\xC3\xA9' FROM t x " the y lies at offset 21 and in column 21, where
// counting bytes would give column 22. A place at the end of the text has length 0 and the text's
// size as its offset.
struct Place {
  int32_t line;
  int32_t column;
  std::size_t offset;
  std::size_t length;
  std::string message;
};

// One place for each line of the error text, in the same order. A single mistake can give several
// lines with the same place, such as "parse error" and the message that names the clause.
struct DiagnosticRow {
  const char* name;
  std::string text;
  std::vector<Place> places;
};

void PrintTo(const DiagnosticRow& row, std::ostream* out) { *out << row.name; }

// The error text's lines without their prefix, in order.
std::vector<std::string> messagesOf(const std::string& error) {
  std::vector<std::string> messages;
  std::size_t from = 0;
  while (from < error.size()) {
    const std::size_t end = error.find('\n', from);
    const std::size_t start = error.find("): ", from) + 3;
    messages.push_back(error.substr(start, end - start));
    // Relies on a line feed at the end of each line, the last one included; that is what brings
    // from to the size of the text and ends the loop.
    from = end + 1;
  }
  return messages;
}

class Diagnostics : public ::testing::TestWithParam<DiagnosticRow> {};

TEST_P(Diagnostics, PlaceEachErrorLineInTheCallersText) {
  KQDataQueryLanguage statement;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(
      KQDataQueryLanguage::parse(kq_utf8string(GetParam().text), statement, &error, &diagnostics));
  const std::vector<Place>& places = GetParam().places;
  // Both size checks are ASSERTs because the loop below indexes all three lists by the same i.
  ASSERT_EQ(diagnostics.size(), places.size()) << error.str();
  const std::vector<std::string> messages = messagesOf(error.str());
  ASSERT_EQ(messages.size(), diagnostics.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(diagnostics[i].line, places[i].line);
    EXPECT_EQ(diagnostics[i].column, places[i].column);
    EXPECT_EQ(diagnostics[i].offset, places[i].offset);
    EXPECT_EQ(diagnostics[i].length, places[i].length);
    EXPECT_EQ(diagnostics[i].message.str(), places[i].message);
    // The message must be the expected one and also the matching line of the error text, so the
    // two outputs cannot drift apart in wording or order.
    EXPECT_EQ(diagnostics[i].message.str(), messages[i]);
  }
}

const char* const kParseError = "parse error";
const char* const kColumn = "Invalid syntax in column expression";
const char* const kNotSupported = "Data query syntax not supported";

INSTANTIATE_TEST_SUITE_P(
    Texts, Diagnostics,
    ::testing::Values(
        DiagnosticRow{"syntax_error_at_keyword",
                      "SELECT a, FROM t",
                      {{1, 11, 10, 4, kParseError}, {1, 11, 10, 4, kColumn}}},
        DiagnosticRow{"invalid_byte",
                      "SELECT [a] FROM t",
                      {{1, 8, 7, 1, "Invalid character in input '['"},
                       {1, 8, 7, 1, kParseError},
                       {1, 8, 7, 1, "Invalid syntax in SELECT clause"}}},
        DiagnosticRow{"unterminated_quoted_text",
                      "SELECT a FROM 'abc",
                      {{1, 15, 14, 4, "Missing the end of literal string ''"},
                       {1, 19, 18, 0, kParseError},
                       {1, 19, 18, 0, "Invalid syntax in table expression"}}},
        DiagnosticRow{"unterminated_comment",
                      "SELECT a,\n/* b",
                      {{2, 1, 10, 4, "Missing the end of comment string ''"},
                       {2, 5, 14, 0, kParseError},
                       {2, 5, 14, 0, kColumn}}},
        DiagnosticRow{
            "end_of_text", "SELECT ((", {{1, 10, 9, 0, kParseError}, {1, 10, 9, 0, kColumn}}},
        DiagnosticRow{"after_multi_line_document",
                      "SELECT a FROM <Procedure\nname=\"p\"\n/> x y z",
                      {{3, 6, 39, 1, kParseError}, {3, 6, 39, 1, kNotSupported}}},
        DiagnosticRow{
            "refused_clause_after_document",
            "SELECT a FROM\n<Procedure\nname=\"p\"\n/> WHERE",
            {{4, 4, 37, 5, "The WHERE clause is not supported in stored procedure queries"}}},
        DiagnosticRow{
            "refused_clause_crlf",
            "SELECT a\r\nFROM t\r\nWHERE b = 1 ORDER BY c",
            {{3, 1, 18, 11, "The WHERE clause is not supported in stored procedure queries"}}},
        DiagnosticRow{
            "refused_group_by_ends_before_lookahead",
            "SELECT a FROM t GROUP BY a, b HAVING",
            {{1, 17, 16, 13, "The GROUP BY clause is not supported in stored procedure queries"}}},
        DiagnosticRow{"crlf_line_ends",
                      "SELECT a FROM t\r\nx y",
                      {{2, 3, 19, 1, kParseError}, {2, 3, 19, 1, kNotSupported}}},
        DiagnosticRow{"multi_byte_characters_before",
                      "SELECT '\xC3\xA9' FROM t x y",
                      {{1, 21, 21, 1, kParseError}, {1, 21, 21, 1, kNotSupported}}},
        DiagnosticRow{
            "quoted_text_over_two_lines",
            "SELECT \"a\nb\" c d FROM t",
            {{2, 6, 15, 1, kParseError}, {2, 6, 15, 1, "Invalid syntax in SELECT clause"}}},
        // Documents that hold a placeholder name or a second start marker
        // are lifted one after another; the places still come out right.
        DiagnosticRow{"after_document_holding_a_placeholder_name",
                      "SELECT a FROM <Procedure n=\"__Stored_Procedure_Table_0__\"/>, <Procedure "
                      "m=\"1\"\n/> x y",
                      {{2, 6, 83, 1, kParseError}, {2, 6, 83, 1, kNotSupported}}},
        DiagnosticRow{"after_document_holding_another",
                      "SELECT a FROM <Procedure a=\"<Procedure b=1/>\"\n/> <Procedure b=1/> x y",
                      {{2, 21, 66, 1, kParseError}, {2, 21, 66, 1, kNotSupported}}},
        DiagnosticRow{
            "document_as_offending_token",
            "SELECT a b <Procedure name=\"p\"\n/> FROM t",
            {{1, 12, 11, 22, kParseError}, {1, 12, 11, 22, "Invalid syntax in SELECT clause"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Diagnostics, EmptyOnSuccessAndLeftAloneWithoutAList) {
  KQDataQueryLanguage statement;
  // Three entries to start with, so that an empty list afterwards shows that a successful parse
  // clears it.
  std::vector<KQDiagnostic> diagnostics(3);
  EXPECT_TRUE(KQDataQueryLanguage::parse(kq_utf8string("SELECT a FROM t"), statement, nullptr,
                                         &diagnostics));
  EXPECT_TRUE(diagnostics.empty());
  kq_utf8string error;
  // A null list is accepted, and the failure still reaches the error text in full, both lines with
  // their prefix.
  EXPECT_FALSE(KQDataQueryLanguage::parse(kq_utf8string("SELECT"), statement, &error, nullptr));
  EXPECT_EQ(error.str(),
            "parse error (line 1): parse error\n"
            "parse error (line 1): Invalid syntax in SELECT clause\n");
}

}  // namespace
}  // namespace kqdql::test
