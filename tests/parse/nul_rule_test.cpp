// Every entry reads its text up to the first NUL byte: documents are
// searched for, scanned and given back from that part only, so each entry
// gives exactly what it gives for the text cut there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace kqdql::test {
namespace {

using Query = KQDataQueryLanguage;
using namespace std::string_literals;

// What one text gives at every entry, written out so that two texts'
// results compare as strings.
std::string describe(const kq_utf8string& text) {
  // Each entry's name is written in front of its return value, so a failed comparison shows which
  // entry gave something else.
  std::string out;
  // Serves columns and tables alike, as both have a name and an alias. An empty list still writes
  // its line feed: column a and table t give "[a|]\n[t|]\n", and a name that changes lists changes
  // the string.
  const auto items = [&out](const auto& list) {
    for (const auto& item : list) out += "[" + item.name.str() + "|" + item.alias.str() + "]";
    out += "\n";
  };
  // Positions are written as line:column@offset+length, so a diagnostic with the right message but
  // a place counted behind the NUL still differs.
  const auto placed = [&out](const std::vector<KQDiagnostic>& diagnostics) {
    for (const KQDiagnostic& d : diagnostics) {
      out += std::to_string(d.line) + ":" + std::to_string(d.column) + "@" +
             std::to_string(d.offset) + "+" + std::to_string(d.length) + " " + d.message.str();
      for (const kq_utf8string& token : d.expected) out += " " + token.str();
      out += "\n";
    }
  };
  Query statement;
  // Three of the entries share this error text and these diagnostics, and two share the statement,
  // so what a call leaves of the previous one's results is compared too.
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  out += "parse " + std::to_string(Query::parse(text, statement, &error, &diagnostics)) + "\n";
  items(statement.columns());
  items(statement.tables());
  out += error.str();
  placed(diagnostics);

  kq_utf8string written;
  out += "parseStatement " +
         std::to_string(Query::parseStatement(text, statement, &error, &diagnostics)) + "\n";
  // Written whether or not the parse succeeded, so the statement left by a failure is compared as
  // well.
  Query::toString(statement, written);
  out += written.str() + "\n" + error.str();
  placed(diagnostics);

  // Tokens are compared by kind and place; a token reaching over the NUL would show in its length.
  std::vector<KQToken> tokens;
  out += "tokenize " + std::to_string(Query::tokenize(text, tokens)) + "\n";
  for (const KQToken& t : tokens) {
    out += std::to_string(t.kind) + "@" + std::to_string(t.offset) + "+" +
           std::to_string(t.length) + " ";
  }
  out += "\nisStoredProcedureDQL " + std::to_string(Query::isStoredProcedureDQL(text)) + "\n";

  std::vector<Query::Column> columns;
  KQStoredProcedure procedure;
  out += "getStoredProcedureDQLSpec " +
         std::to_string(
             Query::getStoredProcedureDQLSpec(text, columns, procedure, &error, &diagnostics)) +
         "\n";
  items(columns);
  kq_utf8string document;
  KQStoredProcedure::toString(procedure, document);
  out += document.str() + "\n" + error.str() + "\n";
  placed(diagnostics);
  return out;
}

// The text is a std::string because it has to carry bytes behind a NUL.
struct NulRow {
  const char* name;
  std::string text;
};

void PrintTo(const NulRow& row, std::ostream* os) { *os << row.name; }

class NulRule : public ::testing::TestWithParam<NulRow> {};

TEST_P(NulRule, EveryEntryReadsTheTextCutAtItsFirstNul) {
  const std::string& text = GetParam().text;
  // Without a NUL, find gives npos and the cut is the whole text; the assertion below then stops a
  // row that would compare a text with itself.
  const std::string cut = text.substr(0, text.find('\0'));
  ASSERT_NE(cut.size(), text.size());
  // Pointer and length are both passed so that the bytes behind the NUL reach the entries at all.
  EXPECT_EQ(describe(kq_utf8string(text.data(), text.size())), describe(kq_utf8string(cut)));
}

const char kProcedure[] = "<Procedure name='x' type='p' owner='o' qualifier='q'/>";

// The s suffix keeps the whole literal. Without it a string built or extended from the literal
// ends at the NUL, and "\0, " would add nothing.
const NulRow kNulRows[] = {
    {"document_closed_behind_the_nul", "SELECT a FROM <Procedure name='x'>\0</Procedure>"s},
    {"start_tag_closed_behind_the_nul", "SELECT a FROM <Procedure name='x\0'/>"s},
    {"document_only_behind_the_nul", "SELECT a FROM t\0 WHERE <Procedure name='x'/>"s},
    {"whole_query_behind_the_nul", "SELECT a FROM "s + kProcedure + "\0, "s + kProcedure},
    {"comment_closed_behind_the_nul", "SELECT a /* \0 */ FROM t"s},
    {"quote_closed_behind_the_nul", "SELECT 'a\0' FROM t"s},
    {"clause_behind_the_nul", "SELECT a FROM t\0 WHERE a = 1"s},
    {"nul_first", "\0SELECT a FROM t"s},
};
INSTANTIATE_TEST_SUITE_P(Texts, NulRule, ::testing::ValuesIn(kNulRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The cut text holds no document, whatever follows the NUL.
TEST(NulRule, ADocumentBehindTheNulMakesNoStoredProcedureQuery) {
  const std::string text = "SELECT a FROM t\0 WHERE <Procedure name='x'/>"s;
  std::vector<Query::Column> columns;
  KQStoredProcedure procedure;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  const kq_utf8string input(text.data(), text.size());
  EXPECT_FALSE(Query::isStoredProcedureDQL(input));
  EXPECT_FALSE(Query::getStoredProcedureDQLSpec(input, columns, procedure, &error, &diagnostics));
  EXPECT_EQ(error.str(), "This query specification is not a stored procedure query");
  ASSERT_EQ(diagnostics.size(), 1u);
  // Offset 0 and length 15 cover "SELECT a FROM t", the part before the NUL; the whole string has
  // 44 bytes.
  EXPECT_EQ(diagnostics[0].offset, 0u);
  EXPECT_EQ(diagnostics[0].length, 15u);
}

// A document that the NUL cuts short is not given back as a name.
TEST(NulRule, NoNameHoldsTheNulOrWhatFollowsIt) {
  // Cut at the NUL, the first text has a start tag without its closing tag and the second ends
  // inside a quoted attribute.
  for (const std::string& text : {"SELECT a FROM <Procedure name='x'>\0</Procedure>"s,
                                  "SELECT a FROM <Procedure name='x\0'/>"s}) {
    SCOPED_TRACE(text);
    Query statement;
    EXPECT_FALSE(Query::parse(kq_utf8string(text.data(), text.size()), statement, nullptr));
    EXPECT_FALSE(
        Query::parseStatement(kq_utf8string(text.data(), text.size()), statement, nullptr));
    EXPECT_TRUE(statement.tables().empty());
  }
}

}  // namespace
}  // namespace kqdql::test
