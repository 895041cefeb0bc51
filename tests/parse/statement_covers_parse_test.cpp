// parseStatement reads every text that parse reads, into the same items:
// over the parse corpora, the worked examples and a few names that parse
// shortens. What "the same" allows (parse drops qualifiers, quotes and
// escapes) is defined once, in statement_correspondence.h, which the
// statement fuzz target checks too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "statement_correspondence.h"
#include "worked_example.h"

namespace kqdql::test {
namespace {

namespace fs = std::filesystem;

struct Text {
  std::string name;
  std::string bytes;
};

std::vector<Text> corpus(const char* target) {
  std::vector<Text> texts;
  const fs::path dir = fs::path(KQDQL_FUZZ_CORPUS_DIR) / target;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    texts.push_back(
        {entry.path().filename().string(),
         std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
  }
  return texts;
}

// The number of texts parse accepted; each one parseStatement accepts too,
// with the same items.
int checkCovered(const std::vector<Text>& texts) {
  int accepted = 0;
  for (const Text& text : texts) {
    SCOPED_TRACE(text.name);
    Query read;
    if (!Query::parse(kq_utf8string(text.bytes), read)) continue;
    ++accepted;
    Query written;
    kq_utf8string error;
    EXPECT_TRUE(Query::parseStatement(kq_utf8string(text.bytes), written, &error)) << error.str();
    EXPECT_EQ(fuzz::statementsDiffer(text.bytes, read, written), "");
  }
  return accepted;
}

TEST(StatementCoversParse, OnTheParseCorpora) {
  for (const char* target : {"query_parse", "stored_procedure_query"}) {
    SCOPED_TRACE(target);
    EXPECT_GT(checkCovered(corpus(target)), 10);
  }
}

TEST(StatementCoversParse, OnTheWorkedExamples) {
  // parse refuses the full statement's clauses; the procedure query it reads.
  EXPECT_EQ(
      checkCovered({{"procedure query", workedExampleQuery()}, {"full statement", kExampleText}}),
      1);
}

// Names that parse shortens, and what parseStatement keeps of them.
TEST(StatementCoversParse, KeepsWhatParseDrops) {
  const std::vector<Text> texts = {
      {"qualified quoted", R"(SELECT "q\"x".c, x."y z" AS `w\`v` FROM s.t AS "u")"},
      {"empty quoted aliases", R"(SELECT a AS '' FROM t "")"},
      {"escapes", R"(SELECT x.'\u0041\\b' FROM `t\x`)"},
      {"parentheses", "SELECT (a.b) c, ((d)) FROM ((s.t) u)"},
      {"bare qualified table", "((s.t));"},
      {"document beside a placeholder",
       R"(SELECT "<Procedure name='A'/>" FROM <Procedure name="B"/>)"},
  };
  EXPECT_EQ(checkCovered(texts), static_cast<int>(texts.size()));

  Query written;
  ASSERT_TRUE(Query::parseStatement(kq_utf8string(texts[0].bytes), written, nullptr));
  EXPECT_EQ(written.columns()[0].name.str(), R"("q\"x".c)");
  EXPECT_EQ(written.columns()[1].alias.str(), R"(`w\`v`)");
}

}  // namespace
}  // namespace kqdql::test
