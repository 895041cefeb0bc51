// KQDataQueryLanguage::parse and the constructor from a character text:
// documents lifted out of the FROM list and given back, error text, and
// any bytes at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "ParseResult.h"

namespace kqdql::test {
namespace {

using namespace std::string_literals;
using Query = KQDataQueryLanguage;

const std::string kEmpty = "<Procedure name=\"p\" owner=\"o\"/>";
const std::string kWithChildren =
    "<Procedure name=\"q\">\n\r  <Parameter name=\"x\" type=\"String\" value=\"1\"/>\n\r"
    "</Procedure>";

struct EntryRow {
  const char* name;
  std::string text;
  ParsedStatement statement;
};

void PrintTo(const EntryRow& row, std::ostream* os) { *os << row.name; }

class EntryParses : public ::testing::TestWithParam<EntryRow> {};

TEST_P(EntryParses, GivesTheStatementWithDocumentsAsTableNames) {
  Query out;
  kq_utf8string error("left over");
  ASSERT_TRUE(Query::parse(kq_utf8string(GetParam().text), out, &error)) << error;
  EXPECT_EQ(describe(out), GetParam().statement);
  EXPECT_TRUE(error.empty());
}

const EntryRow kEntryRows[] = {
    {"no_document", "SELECT a FROM t", {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
    {"empty_element_document",
     "SELECT a, b FROM " + kEmpty,
     {Query::SelectAll, false, {{"a", ""}, {"b", ""}}, {{kEmpty, ""}}}},
    {"document_with_children_and_alias",
     "SELECT * FROM " + kWithChildren + " AS p",
     {Query::SelectAll, true, {}, {{kWithChildren, "p"}}}},
    {"two_documents",
     "SELECT a FROM " + kEmpty + " x, " + kWithChildren + " y",
     {Query::SelectAll, false, {{"a", ""}}, {{kEmpty, "x"}, {kWithChildren, "y"}}}},
    // An empty element is one document and the later one another, however
    // the closing tag of the second follows the first.
    {"empty_element_then_closing_tag",
     "SELECT a FROM " + kEmpty + " x, (" + kWithChildren + ")",
     {Query::SelectAll, false, {{"a", ""}}, {{kEmpty, "x"}, {kWithChildren, ""}}}},
    {"same_document_twice",
     "SELECT a FROM " + kEmpty + ", " + kEmpty,
     {Query::SelectAll, false, {{"a", ""}}, {{kEmpty, ""}, {kEmpty, ""}}}},
    {"document_as_bare_table", kEmpty + ";", {Query::SelectAll, true, {}, {{kEmpty, ""}}}},
    {"host_placeholder_without_documents",
     "SELECT a FROM __Stored_Procedure_Table_0__",
     {Query::SelectAll, false, {{"a", ""}}, {{"__Stored_Procedure_Table_0__", ""}}}},
    // A placeholder the host wrote stays as written, beside a document.
    {"host_placeholder_with_one_document",
     "SELECT a FROM __Stored_Procedure_Table_0__, " + kEmpty,
     {Query::SelectAll, false, {{"a", ""}}, {{"__Stored_Procedure_Table_0__", ""}, {kEmpty, ""}}}},
    {"placeholder_beyond_the_documents",
     "SELECT a FROM __Stored_Procedure_Table_1__, " + kEmpty,
     {Query::SelectAll, false, {{"a", ""}}, {{"__Stored_Procedure_Table_1__", ""}, {kEmpty, ""}}}},
    // Only table names are given back: a placeholder as a qualifier goes
    // with it, as an alias or a column it stays.
    {"placeholder_as_qualifier_alias_and_column",
     "SELECT __Stored_Procedure_Table_0__.c, __Stored_Procedure_Table_0__ "
     "__Stored_Procedure_Table_0__ FROM " +
         kEmpty + " __Stored_Procedure_Table_0__",
     {Query::SelectAll,
      false,
      {{"c", ""}, {"__Stored_Procedure_Table_0__", "__Stored_Procedure_Table_0__"}},
      {{kEmpty, "__Stored_Procedure_Table_0__"}}}},
    {"quoted_host_placeholder_stays",
     "SELECT a FROM \"__Stored_Procedure_Table_0__\", " + kEmpty,
     {Query::SelectAll, false, {{"a", ""}}, {{"__Stored_Procedure_Table_0__", ""}, {kEmpty, ""}}}},
    // A document anywhere in a name or alias comes back as written.
    {"document_in_a_quoted_column",
     "SELECT '" + kEmpty + "' FROM t",
     {Query::SelectAll, false, {{kEmpty, ""}}, {{"t", ""}}}},
    {"two_documents_side_by_side",
     "SELECT a FROM " + kEmpty + kWithChildren,
     {Query::SelectAll, false, {{"a", ""}}, {{kEmpty + kWithChildren, ""}}}},
    {"document_then_name_bytes",
     "SELECT a FROM " + kEmpty + "x y",
     {Query::SelectAll, false, {{"a", ""}}, {{kEmpty + "x", "y"}}}},
    {"document_as_an_alias",
     "SELECT a " + kEmpty + " FROM t " + kWithChildren,
     {Query::SelectAll, false, {{"a", kEmpty}}, {{"t", kWithChildren}}}},
    // The backslash escapes the document's first byte, as it escapes "<".
    {"escape_before_a_document_in_quotes",
     "SELECT 'a\\" + kEmpty + "' FROM t",
     {Query::SelectAll, false, {{"a" + kEmpty, ""}}, {{"t", ""}}}},
    // The host's own placeholders beside inserted ones, in one name.
    {"host_and_inserted_placeholders_in_one_name",
     "SELECT '__Stored_Procedure_Table_0__" + kEmpty + "__Stored_Procedure_Table_1__' FROM " +
         kWithChildren,
     {Query::SelectAll,
      false,
      {{"__Stored_Procedure_Table_0__" + kEmpty + "__Stored_Procedure_Table_1__", ""}},
      {{kWithChildren, ""}}}},
    {"host_text_that_spells_the_marker_word",
     "SELECT '__LiftedDocumentMarkAAAA_0__" + kEmpty + "' FROM __Stored_Procedure_Table_0__",
     {Query::SelectAll,
      false,
      {{"__LiftedDocumentMarkAAAA_0__" + kEmpty, ""}},
      {{"__Stored_Procedure_Table_0__", ""}}}},
    // The inserted placeholders are spelled with a word the text holds
    // nowhere, not the first one when the text holds it.
    {"host_text_that_spells_the_first_marker",
     "SELECT '__LiftedDocumentMarAAAAA_0__" + kEmpty +
         "' FROM __Stored_Procedure_Table_0__, __LiftedDocumentMarAAAAB_0__",
     {Query::SelectAll,
      false,
      {{"__LiftedDocumentMarAAAAA_0__" + kEmpty, ""}},
      {{"__Stored_Procedure_Table_0__", ""}, {"__LiftedDocumentMarAAAAB_0__", ""}}}},
    {"document_with_markers_in_quotes",
     "SELECT a FROM <Procedure name=\"a>b\" type='/>'/>",
     {Query::SelectAll, false, {{"a", ""}}, {{"<Procedure name=\"a>b\" type='/>'/>", ""}}}},
    {"text_ends_at_the_first_nul",
     "SELECT a FROM t\0 WHERE a = 1"s,
     {Query::SelectAll, false, {{"a", ""}}, {{"t", ""}}}},
    // Bytes that are not UTF-8 pass through unchanged.
    {"invalid_utf8_kept",
     "SELECT 'caf\xE9', \"\xFF\xFE\" FROM `\xC3`"s,
     {Query::SelectAll, false, {{"caf\xE9", ""}, {"\xFF\xFE", ""}}, {{"\xC3", ""}}}},
    {"utf8_names_kept",
     "SELECT '\xE2\x82\xAC' FROM <Procedure name=\"\xC3\xA9\"/>",
     {Query::SelectAll, false, {{"\xE2\x82\xAC", ""}}, {{"<Procedure name=\"\xC3\xA9\"/>", ""}}}},
};
INSTANTIATE_TEST_SUITE_P(Texts, EntryParses, ::testing::ValuesIn(kEntryRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryFailRow {
  const char* name;
  std::string text;
  std::string errors;
};

void PrintTo(const EntryFailRow& row, std::ostream* os) { *os << row.name; }

class EntryFails : public ::testing::TestWithParam<EntryFailRow> {};

TEST_P(EntryFails, ClearsTheStatementAndReturnsEveryErrorLine) {
  Query out(("SELECT old FROM before"));
  ASSERT_EQ(out.columns().size(), 1u);
  kq_utf8string error("left over");
  EXPECT_FALSE(Query::parse(kq_utf8string(GetParam().text), out, &error));
  EXPECT_EQ(error.str(), GetParam().errors);
  EXPECT_EQ(describe(out), describe(Query()));
  // Without an error string the result is the same.
  Query again(("SELECT old FROM before"));
  EXPECT_FALSE(Query::parse(kq_utf8string(GetParam().text), again, nullptr));
  EXPECT_EQ(describe(again), describe(Query()));
}

const EntryFailRow kEntryFailRows[] = {
    {"syntax_error", "SELECT FROM t",
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in SELECT clause\n"},
    // A start marker without an end: nothing is lifted, and the "<" of
    // the complete document before it is the scanner's LT.
    {"unterminated_document_cancels_all", "SELECT a FROM " + kEmpty + ", <Procedure name=\"b\"",
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
    {"start_tag_without_closing_tag", "SELECT a FROM <Procedure name=\"b\"><Parameter name=\"x\"/>",
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
    // Line numbers count the caller's lines, those inside a lifted
    // document included.
    {"lines_counted_after_replacement", "SELECT a FROM\n<Procedure\nname=\"p\"\n/> WHERE",
     "parse error (line 4): The WHERE clause is not supported in stored procedure queries\n"},
    {"refused_clause_with_document", "SELECT a FROM " + kWithChildren + " ORDER BY a",
     "parse error (line 3): The ORDER BY clause is not supported in stored procedure queries\n"},
    {"nul_cuts_the_query_short", "SELECT a\0 FROM t"s,
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in SELECT clause\n"},
    // Documents are searched for in the text up to its first NUL only: a
    // document that a NUL cuts short is no document.
    {"nul_inside_a_document", "SELECT a FROM <Procedure name=\"\0\"/>"s,
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
    {"nul_before_the_closing_tag", "SELECT a FROM <Procedure name='x'>\0</Procedure>"s,
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
    {"invalid_byte_inside", "SELECT \xFF FROM t",
     "parse error (line 1): Invalid character in input '\xFF'\n"
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in SELECT clause\n"},
    {"unterminated_comment", "SELECT a FROM /* t",
     "parse error (line 1): Missing the end of comment string ''\n"
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
    {"document_inside_a_later_document",
     "SELECT a FROM <Procedure/> x, <Procedure n='<Procedure/>'/> y",
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
    // A later document that spells the changed one with a placeholder name
    // does not take its place: that table would come back as another text.
    {"document_spelling_a_changed_one_with_a_placeholder_name",
     "SELECT a FROM <Procedure/> x, <Procedure n='<Procedure/>'/> y, "
     "<Procedure n='__Stored_Procedure_Table_0__'/> z",
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in table expression\n"},
};
INSTANTIATE_TEST_SUITE_P(Texts, EntryFails, ::testing::ValuesIn(kEntryFailRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntryConstructor, ParsesTheTextOrGivesTheEmptyStatement) {
  EXPECT_EQ(describe(Query("SELECT DISTINCT a AS b FROM t")),
            (ParsedStatement{Query::SelectDistinct, false, {{"a", "b"}}, {{"t", ""}}}));
  EXPECT_EQ(describe(Query(("SELECT * FROM " + kEmpty).c_str())),
            (ParsedStatement{Query::SelectAll, true, {}, {{kEmpty, ""}}}));
  EXPECT_EQ(describe(Query("SELECT a FROM t WHERE a = 1")), describe(Query()));
  EXPECT_EQ(describe(Query("")), describe(Query()));
  EXPECT_EQ(describe(Query(static_cast<const char*>(nullptr))), describe(Query()));
}

TEST(EntryLargeTexts, ParseInFull) {
  constexpr int kColumns = 200000;
  std::string text = "SELECT ";
  for (int i = 0; i < kColumns; ++i) text += (i == 0 ? "c" : ", c") + std::to_string(i);
  text += " FROM t, u x";
  Query out;
  ASSERT_TRUE(Query::parse(kq_utf8string(text), out));
  ASSERT_EQ(out.columns().size(), static_cast<std::size_t>(kColumns));
  EXPECT_EQ(out.columns().front().name.str(), "c0");
  EXPECT_EQ(out.columns().back().name.str(), "c" + std::to_string(kColumns - 1));
  EXPECT_EQ(out.tables().size(), 2u);

  // Megabytes inside one quoted name, with commas that are not list items.
  const std::string name(3 << 20, ',');
  Query quoted;
  ASSERT_TRUE(Query::parse(kq_utf8string("SELECT a, '" + name + "' FROM t"), quoted));
  ASSERT_EQ(quoted.columns().size(), 2u);
  EXPECT_EQ(quoted.columns()[1].name.str(), name);
}

TEST(EntryLargeTexts, ManyDocuments) {
  std::string text = "SELECT * FROM ";
  std::vector<std::pair<std::string, std::string>> tables;
  for (int i = 0; i < 5000; ++i) {
    const std::string document = "<Procedure name=\"p" + std::to_string(i % 2500) + "\"/>";
    text += (i == 0 ? "" : ", ") + document;
    tables.emplace_back(document, "");
  }
  Query out;
  ASSERT_TRUE(Query::parse(kq_utf8string(text), out));
  EXPECT_EQ(describe(out), (ParsedStatement{Query::SelectAll, true, {}, tables}));
}

// For a token that spans lines the error text and the diagnostic number
// different lines: the error text the line the scanner stood on when it
// saw the error, the diagnostic the line the token starts on.
TEST(EntryFails, ErrorTextAndDiagnosticLinesOfATokenSpanningLines) {
  Query out;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  EXPECT_FALSE(Query::parse(kq_utf8string("SELECT a FROM t u 'x\ny'"), out, &error, &diagnostics));
  EXPECT_EQ(error.str(),
            "parse error (line 2): parse error\n"
            "parse error (line 2): Data query syntax not supported\n");
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[0].line, 1);
  EXPECT_EQ(diagnostics[0].column, 19);
  EXPECT_EQ(diagnostics[0].offset, 18u);
}

}  // namespace
}  // namespace kqdql::test
