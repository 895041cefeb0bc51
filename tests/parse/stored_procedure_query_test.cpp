// Stored-procedure queries: whether a text is one, and the procedure and
// columns it gives, or the message why not.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace kqdql::test {
namespace {

using Query = KQDataQueryLanguage;
using Procedure = KQStoredProcedure;
using Parameter = KQStoredProcedure::Parameter;

// Checks how a text is recognised as a stored-procedure query and then split into its columns and
// a KQStoredProcedure. One document is built from parameters and rendered to XML before it goes
// into a query; the others are written out by hand. The failure table records the answer of
// isStoredProcedureDQL beside the message of getStoredProcedureDQLSpec, because a text can be
// recognised and still be refused. Outputs hold old content before the failing calls, which shows
// that they are cleared.
Parameter parameter(const char* name, Procedure::ParamType type, Procedure::ParamMode mode,
                    const char* value) {
  Parameter out(kq_utf8string(name), type, kq_utf8string(value));
  out.mode(mode);
  return out;
}

// The document of a procedure with one parameter of each mode and an In
// cursor: two of them take values from the host.
std::string fourParameterDocument() {
  Procedure procedure(kq_utf8string("q"), kq_utf8string("o"), kq_utf8string("proc"),
                      kq_utf8string("function"));
  procedure.parameters().push_back(parameter("a", Procedure::String, Procedure::In, "1"));
  procedure.parameters().push_back(parameter("b", Procedure::SInt32, Procedure::Out, ""));
  procedure.parameters().push_back(parameter("c", Procedure::Float64, Procedure::InOut, "2.5"));
  procedure.parameters().push_back(parameter("d", Procedure::RefCursor, Procedure::In, ""));
  kq_utf8string document;
  // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so cannot be
  // used in a function that returns a string.
  EXPECT_TRUE(Procedure::toString(procedure, document));
  return document.str();
}

// Must stay above kFailRows, which builds its texts from it: both are set up at program start, in
// the order they stand in the file.
const std::string kEmptyElement = "<Procedure name=\"p\" owner=\"o\"/>";

using NamePairs = std::vector<std::pair<std::string, std::string>>;

// Turns columns into name and alias pairs, so one comparison covers the whole list and its order.
NamePairs describe(const std::vector<Query::Column>& columns) {
  NamePairs out;
  for (const Query::Column& column : columns)
    out.emplace_back(column.name.str(), column.alias.str());
  return out;
}

TEST(StoredProcedureQuery, GivesTheColumnsAndTheProcedure) {
  const std::string text = "SELECT a, b AS c, 'd e' FROM " + kEmptyElement;
  EXPECT_TRUE(Query::isStoredProcedureDQL(kq_utf8string(text)));
  // One stale column, to show that the result replaces the list and is not appended to it.
  std::vector<Query::Column> columns(1);
  Procedure procedure(kq_utf8string("previous"));
  kq_utf8string error("left over");
  ASSERT_TRUE(Query::getStoredProcedureDQLSpec(kq_utf8string(text), columns, procedure, &error));
  // The quotes around 'd e' are gone here, whereas parseStatement keeps them in a column's name.
  EXPECT_EQ(describe(columns), (NamePairs{{"a", ""}, {"b", "c"}, {"d e", ""}}));
  EXPECT_EQ(procedure.name().str(), "p");
  EXPECT_EQ(procedure.owner().str(), "o");
  EXPECT_TRUE(procedure.parameters().empty());
  EXPECT_EQ(procedure.nbCustomParams(), 0);
  EXPECT_TRUE(error.empty());
}

TEST(StoredProcedureQuery, CountsTheInputParametersThatAreNotCursors) {
  const std::string document = fourParameterDocument();
  const std::string text = "SELECT * FROM " + document + " AS p";
  std::vector<Query::Column> columns;
  Procedure procedure;
  // Runs without an error string and then with one. The second round reuses columns and procedure,
  // so the count of four also shows that parameters do not pile up.
  for (kq_utf8string* error : {static_cast<kq_utf8string*>(nullptr), new kq_utf8string}) {
    ASSERT_TRUE(Query::getStoredProcedureDQLSpec(kq_utf8string(text), columns, procedure, error));
    EXPECT_TRUE(columns.empty());  // "*" has no columns
    EXPECT_EQ(procedure.name().str(), "proc");
    ASSERT_EQ(procedure.parameters().size(), 4u);
    EXPECT_EQ(procedure.parameters()[3].type(), Procedure::RefCursor);
    // Counts a (In) and c (InOut). b is Out only, and d is In but a cursor, which leaves two of
    // the four.
    EXPECT_EQ(procedure.nbCustomParams(), 2);
    // Deleting the null pointer of the first round does nothing.
    delete error;
  }
}

// One row: the text, whether it counts as a stored-procedure query, and the exact message of the
// refusal. The name becomes part of the test's name.
struct FailRow {
  const char* name;
  std::string text;
  bool storedProcedureText;  // what isStoredProcedureDQL says
  std::string error;
};

// gtest finds this through the row's namespace and prints the short name instead of the raw bytes
// of the struct.
void PrintTo(const FailRow& row, std::ostream* os) { *os << row.name; }

class StoredProcedureQueryFails : public ::testing::TestWithParam<FailRow> {};

TEST_P(StoredProcedureQueryFails, WithItsMessageAndNothingElse) {
  const kq_utf8string text(GetParam().text);
  EXPECT_EQ(Query::isStoredProcedureDQL(text), GetParam().storedProcedureText);

  // Columns, name, parameters and message are all filled, so each check below can tell clearing
  // from leaving alone.
  std::vector<Query::Column> columns(2);
  Procedure procedure(kq_utf8string("previous"));
  procedure.parameters().push_back(parameter("a", Procedure::String, Procedure::In, "1"));
  kq_utf8string error("left over");
  EXPECT_FALSE(Query::getStoredProcedureDQLSpec(text, columns, procedure, &error));
  EXPECT_EQ(error.str(), GetParam().error);
  EXPECT_TRUE(columns.empty());
  EXPECT_TRUE(procedure.name().empty());
  EXPECT_TRUE(procedure.parameters().empty());

  // Without an error string: the same result, no message.
  columns.resize(1);
  // Filled again, because the first call emptied it and the checks below would pass without any
  // clearing.
  procedure.name(kq_utf8string("again"));
  EXPECT_FALSE(Query::getStoredProcedureDQLSpec(text, columns, procedure, nullptr));
  EXPECT_TRUE(columns.empty());
  EXPECT_TRUE(procedure.name().empty());
}

const char kNotAQuery[] = "This query specification is not a stored procedure query";
const char kMoreThanOne[] =
    "Not support the execution of more than one stored procedure in one query specification";
const char kUnreadable[] = "Unable to parse stored procedure specification";
const char kInvalid[] = "Invalid stored procedure specification";

const FailRow kFailRows[] = {
    {"ordinary_query", "SELECT a FROM t", false, kNotAQuery},
    {"empty_text", "", false, kNotAQuery},
    {"unterminated_document", "SELECT a FROM " + kEmptyElement + ", <Procedure name=\"x\"", false,
     kNotAQuery},
    {"two_documents", "SELECT a FROM " + kEmptyElement + ", " + kEmptyElement, true, kMoreThanOne},
    {"document_next_to_a_table", "SELECT a FROM t, " + kEmptyElement, true, kMoreThanOne},
    // An empty element and a later document with a closing tag are two
    // documents, not one that spans both.
    {"empty_element_then_closing_tag",
     "SELECT a FROM " + kEmptyElement + ", <Procedure name=\"q\"></Procedure>", true, kMoreThanOne},
    {"query_does_not_parse", "SELECT FROM " + kEmptyElement, true,
     "parse error (line 1): parse error\n"
     "parse error (line 1): Invalid syntax in SELECT clause\n"},
    {"refused_clause", "SELECT a FROM " + kEmptyElement + "\nWHERE a = 1", true,
     "parse error (line 2): The WHERE clause is not supported in stored procedure queries\n"},
    {"document_outside_the_from_list", "SELECT " + kEmptyElement + " FROM t", true, kUnreadable},
    {"malformed_xml", "SELECT a FROM <Procedure name=\"p\"><Parameter name=\"x\"></Procedure>",
     true, kUnreadable},
    {"procedure_without_name", "SELECT a FROM <Procedure owner=\"o\"/>", true, kUnreadable},
    {"parameter_without_value",
     "SELECT a FROM <Procedure name=\"p\"><Parameter name=\"x\" type=\"String\"/></Procedure>",
     true, kUnreadable},
    // Well-formed, but without a Procedure element: it reads, and the
    // procedure it gives is not valid.
    {"other_root_element", "SELECT a FROM <ProcedureList name=\"p\"/>", true, kInvalid},
};
// gtest accepts only letters, digits and underscores in these names and wants them unique, so a
// new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Texts, StoredProcedureQueryFails, ::testing::ValuesIn(kFailRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kqdql::test
