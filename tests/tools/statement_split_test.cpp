// The tool's splitting of a text into statements and its formatting of
// them, on their own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "statement_format.h"
#include "statement_split.h"
#include "token_stream.h"
#include "worked_example.h"

namespace kqdql::cli {
namespace {

using namespace std::string_literals;

// The statements as their texts, for readable expectations.
std::vector<std::string> statementTexts(std::string_view text) {
  std::vector<std::string> texts;
  for (const StatementPlace& place : splitStatements(text))
    texts.emplace_back(statementText(text, place));
  return texts;
}

// The splitting the windows must agree with: the whole text tokenized at
// once, split at each ";" token.
std::vector<StatementPlace> splitAtOnce(const std::string& text) {
  std::vector<KQToken> tokens;
  KQDataQueryLanguage::tokenize(text, tokens);
  std::vector<StatementPlace> places;
  // open means that a token has been seen since the last separator, code that one of them was not
  // a comment. A statement is kept only when both hold.
  bool open = false, code = false;
  StatementPlace current;
  for (const KQToken& token : tokens) {
    // Quoted texts, comments and documents are tokens of their own, so a semicolon inside them
    // does not reach this test as punctuation.
    if (token.kind == KQToken::Punctuation && text[token.offset] == ';') {
      if (open && code) places.push_back(current);
      open = code = false;
      continue;
    }
    if (!open) {
      // The place starts at the first token, even a comment, which leaves leading blanks out.
      current.offset = token.offset;
      current.line = token.line;
      current.column = token.column;
      open = true;
    }
    code = code || token.kind != KQToken::Comment;
    // Recomputed at each token, so the length ends with the last token and leaves out blanks
    // before the separator.
    current.length = token.offset + token.length - current.offset;
  }
  // The last statement may have no separator after it.
  if (open && code) places.push_back(current);
  return places;
}

// The size check returns from this function on a mismatch, which keeps the indexing below within
// both vectors. It does not stop the calling test.
void expectSamePlaces(const std::vector<StatementPlace>& actual,
                      const std::vector<StatementPlace>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("statement " + std::to_string(i + 1));
    EXPECT_EQ(actual[i].offset, expected[i].offset);
    EXPECT_EQ(actual[i].length, expected[i].length);
    EXPECT_EQ(actual[i].line, expected[i].line);
    EXPECT_EQ(actual[i].column, expected[i].column);
  }
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> statements;
};

TEST(StatementSplit, SplitsAtSemicolonsOutsideQuotesCommentsAndDocuments) {
  // The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose on
  // conversion to std::string. Bytes that start no token still form statements, so they are not
  // silently dropped from the text.
  const std::vector<SplitCase> cases = {
      {"two", "SELECT a FROM t; SELECT b FROM u", {"SELECT a FROM t", "SELECT b FROM u"}},
      {"trailing separator", "SELECT a FROM t;\n", {"SELECT a FROM t"}},
      {"quoted texts",
       "SELECT 'a;b', \"c;d\", `e;f` FROM t;x",
       {"SELECT 'a;b', \"c;d\", `e;f` FROM t", "x"}},
      {"comment", "SELECT a /* ; */ FROM t; y", {"SELECT a /* ; */ FROM t", "y"}},
      {"document",
       "SELECT a FROM <Procedure name='p;q'><Description>a; b</Description></Procedure>;z",
       {"SELECT a FROM <Procedure name='p;q'><Description>a; b</Description></Procedure>", "z"}},
      {"empty statements", " ; ;\n;SELECT a FROM t;;", {"SELECT a FROM t"}},
      {"comments alone are empty",
       "/* a */; /* b */ SELECT a FROM t /* c */; /* d */",
       {"/* b */ SELECT a FROM t /* c */"}},
      {"nothing", "", {}},
      {"blanks", " \r\n\t ", {}},
      {"unterminated quote runs to the end", "SELECT 'a; SELECT b", {"SELECT 'a; SELECT b"}},
      {"unterminated comment runs to the end", "a; /* b; c", {"a", "/* b; c"}},
      {"bytes no token starts", "\x01; #", {"\x01", "#"}},
      {"a NUL stays in its statement", "SELECT a FROM t\0 x; y"s, {"SELECT a FROM t\0 x"s, "y"}},
      {"a NUL alone", "a;\0;b"s, {"a", "\0"s, "b"}},
      {"a NUL ends an open quote", "'a\0;b"s, {"'a\0"s, "b"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statementTexts(c.text), c.statements);
  }
}

TEST(StatementSplit, PlacesEachStatementInTheText) {
  // Offsets and lengths count bytes, while columns count characters. The first statement is
  // therefore 18 bytes long though it shows 17 characters, as é takes two bytes.
  const std::string text = "SELECT 'é' FROM t;\r\n  /* x */ SELECT b\nFROM u ; \xff; c";
  const std::vector<StatementPlace> places = splitStatements(text);
  // An ASSERT, because the lines below index up to the fourth place.
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].offset, 0u);
  EXPECT_EQ(places[0].length, 18u);
  EXPECT_EQ(places[0].line, 1);
  EXPECT_EQ(places[0].column, 1);
  EXPECT_EQ(places[1].offset, text.find("/*"));
  EXPECT_EQ(places[1].length, text.find(" ;") - text.find("/*"));
  EXPECT_EQ(places[1].line, 2);
  EXPECT_EQ(places[1].column, 3);
  EXPECT_EQ(statementText(text, places[2]), "\xff");
  EXPECT_EQ(places[2].column, 10);
  // After a byte that is not UTF-8, counted as one column.
  EXPECT_EQ(statementText(text, places[3]), "c");
  EXPECT_EQ(places[3].line, 3);
  EXPECT_EQ(places[3].column, 13);
}

// Texts far longer than one window, with statements, quoted texts,
// comments and documents across the window bounds, split as the whole
// text tokenized at once splits them.
TEST(StatementSplit, WindowsAgreeWithOneTokenizationOfTheWholeText) {
  // The long fillers are mostly semicolons inside quotes, documents and comments. A window that
  // lost track of its surroundings would take them for separators and give far too many
  // statements.
  const std::vector<std::string> pieces = {
      "SELECT a, 'x;y' AS b FROM t WHERE c = 1;\n",
      "SELECT é FROM <Procedure name='p;q'><Description>a; b</Description></Procedure> AS d;\r\n",
      "/* a comment; */ SELECT e FROM u;",
      ";;",
      "SELECT \"long" + std::string(70000, ';') + "\" FROM v;\n",
      "SELECT f FROM <Procedure name='r'>" + std::string(150000, ';') + "</Procedure>;",
      "SELECT g /* " + std::string(100000, ';') + " */ FROM w\n;",
      "SELECT " + std::string(200000, 'h') + " FROM x;",
  };
  // The numbers of mt19937 for a given seed are fixed by the standard, and they are used directly,
  // so the same texts are built everywhere.
  std::mt19937 random(7);
  for (int round = 0; round < 4; ++round) {
    std::string text;
    while (text.size() < 1500000) text += pieces[random() % pieces.size()];
    SCOPED_TRACE("round " + std::to_string(round));
    expectSamePlaces(splitStatements(text), splitAtOnce(text));
  }
}

// Texts of long runs of tokens with few blanks, numbers with separators,
// quoted texts, comments and documents longer than a window: streamed in
// windows, the same tokens as one tokenize() of the whole text.
TEST(TokenStream, WindowsGiveTheTokensOfTheWholeText) {
  // The pieces are joined without blanks, so neighbours can merge: the run of n followed by SELECT
  // is one longer word. No expected tokens are listed for that reason; tokenizing the whole text
  // is the reference.
  const std::vector<std::string> pieces = {
      "SELECT a,b,c,1,2,3.5,1e+5, 'x;y' FROM t WHERE c=1;\n",
      "(é)(1,2)(a.b.c)",
      "<Procedure name='p;q'><Description>a; b</Description></Procedure>",
      " <Procedure name='r'>" + std::string(90000, 'x') + "</Procedure> ",
      "\"" + std::string(100000, 'q') + "\"",
      "/* " + std::string(70000, '*') + " */",
      std::string(140000, 'n'),
      "\r\n\t  ",
      "\xff\xe2\x80\xa8",
  };
  std::mt19937 random(3);
  for (int round = 0; round < 4; ++round) {
    std::string text;
    while (text.size() < 1500000) text += pieces[random() % pieces.size()];
    SCOPED_TRACE("round " + std::to_string(round));
    // The comparison below holds only for texts where this is true, so it is checked first.
    ASSERT_TRUE(windowsMatchWholeText(text));
    std::vector<KQToken> whole, streamed, batch;
    KQDataQueryLanguage::tokenize(text, whole);
    // Each call to next() must leave just the new tokens in batch, since every batch is appended
    // in full to streamed.
    TokenStream stream(text);
    while (stream.next(batch)) streamed.insert(streamed.end(), batch.begin(), batch.end());
    ASSERT_EQ(streamed.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      // ASSERT stops at the first differing token and prints its index. One early slip would
      // otherwise be reported for every token after it.
      ASSERT_EQ(streamed[i].offset, whole[i].offset) << i;
      ASSERT_EQ(streamed[i].length, whole[i].length) << i;
      ASSERT_EQ(streamed[i].kind, whole[i].kind) << i;
      ASSERT_EQ(streamed[i].line, whole[i].line) << i;
      ASSERT_EQ(streamed[i].column, whole[i].column) << i;
    }
  }
}

// A "<Procedure" that nothing ends neither holds the rest of the text in
// one window nor cancels the documents before it.
TEST(TokenStream, AStartWithoutEndKeepsWindowsSmall) {
  // The first line holds a finished document and then a quoted start that has no end. The document
  // must stay one token, so the semicolon in its name may not split the first statement.
  std::string text = "SELECT a FROM <Procedure name='x;y'/>; SELECT '<Procedure' FROM t;\n";
  for (int i = 0; i < 60000; ++i) text += "SELECT a, b FROM t WHERE c > 1;\n";
  std::vector<KQToken> batch;
  std::size_t largest = 0, count = 0;
  TokenStream stream(text);
  while (stream.next(batch)) {
    largest = std::max(largest, batch.size());
    count += batch.size();
  }
  // The text has 660010 tokens, so a window that ran on to the end in search of the missing end
  // tag would go far beyond this bound.
  EXPECT_LT(largest, 70000u);
  // The first line has two statements of five tokens each, separators included, and each repeated
  // line has eleven.
  EXPECT_EQ(count, 10u + 60000u * 11u);
  const std::vector<std::string> statements = statementTexts(text);
  ASSERT_EQ(statements.size(), 60002u);
  EXPECT_EQ(statements[0], "SELECT a FROM <Procedure name='x;y'/>");
  EXPECT_EQ(statements[1], "SELECT '<Procedure' FROM t");
}

TEST(TokenStream, WindowsDoNotMatchWhereOneDocumentCancelsTheOthers) {
  EXPECT_TRUE(windowsMatchWholeText("SELECT a FROM <Procedure name='x'/>"));
  EXPECT_TRUE(windowsMatchWholeText(""));
  // Here the unfinished start stands outside quotes, after a finished document. Windows and a
  // single tokenization may then differ, and the function has to say so.
  EXPECT_FALSE(windowsMatchWholeText("SELECT a FROM <Procedure name='x'/>, <Procedure"));
  // The explicit length keeps the NUL and the b after it in the text.
  EXPECT_FALSE(windowsMatchWholeText(std::string("a\0b", 3)));
}

TEST(StatementSplit, PlacesDiagnosticsInTheText) {
  const std::string text = "SELECT a FROM t;\n  SELECT b FROM u WHERE;";
  const StatementPlace place = splitStatements(text).at(1);
  KQDataQueryLanguage statement;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQDataQueryLanguage::parseStatement(std::string(statementText(text, place)),
                                                   statement, &error, &diagnostics));
  ASSERT_EQ(diagnostics.size(), 1u);
  const KQDiagnostic placed = placeInText(diagnostics[0], place);
  // The error lies at the end of the 21-byte statement, and 19 + 21 = 40 is the offset of the
  // final semicolon. The column follows the same way: 22 within the statement, starting at column
  // 3, gives 3 + 22 - 1 = 24.
  EXPECT_EQ(placed.offset, text.size() - 1);
  EXPECT_EQ(placed.line, 2);
  EXPECT_EQ(placed.column, 24);
  EXPECT_EQ(placed.message.str(), diagnostics[0].message.str());

  // From a statement's second line on, nothing of the surrounding text stands before it on the
  // line. The line still shifts, 2 + 2 - 1 = 3, but column 4 stays as it is.
  KQDiagnostic second;
  second.line = 2;
  second.column = 4;
  second.offset = 9;
  EXPECT_EQ(placeInText(second, place).line, 3);
  EXPECT_EQ(placeInText(second, place).column, 4);
}

// A refusal is reported as a test failure with the library's message, and whatever text was
// written before it is still returned.
std::string formatted(const std::string& text, LineEnds ends = LineEnds::CrLf) {
  std::string out;
  RefusedStatement refused;
  EXPECT_TRUE(formatText(text, ends, out, &refused)) << refused.error.str();
  return out;
}

TEST(StatementFormat, WritesEachStatementAsTheLibraryRendersIt) {
  const std::string example = test::kExampleText;
  const std::string two = example + ";" + "select x from y";
  // The first statement gives up its last two characters so that the separator follows its text
  // directly. A blank line comes next, and only the last statement ends with a plain line break
  // and no semicolon.
  EXPECT_EQ(formatted(two), example.substr(0, example.size() - 2) + ";\r\n\r\n" +
                                "SELECT \r\n  x\r\nFROM \r\n  y\r\n");
  EXPECT_EQ(formatted(""), "");
  EXPECT_EQ(formatted(" ; /* only */ ;"), "");
}

// The chosen line ends apply to the breaks the formatter writes itself. Replacing every \r\n in
// the finished output would also change the quoted text and the comment, and with them the
// statement's content.
TEST(StatementFormat, LineFeedsLeaveLineBreaksInsideQuotedTextAlone) {
  const std::string text = "select 'a\r\nb' x, c /* d\r\ne */ + 1 from t; select 1 from u";
  const std::string crlf = formatted(text);
  const std::string lf = formatted(text, LineEnds::Lf);
  EXPECT_EQ(
      lf,
      "SELECT \n  ( 'a\r\nb' ) AS x, \n  c /* d\r\ne */ + 1\nFROM \n  t;\n\nSELECT \n  1\nFROM "
      "\n  u\n");
  // Formatting must be stable: its own output, given back with the same line ends, comes out
  // unchanged.
  EXPECT_EQ(formatted(lf, LineEnds::Lf), lf);
  EXPECT_EQ(formatted(crlf), crlf);
}

TEST(StatementFormat, StopsAtTheFirstRefusedStatement) {
  const std::string text = "select a from t;\nselect from u; select b from v";
  std::string out;
  RefusedStatement refused;
  EXPECT_FALSE(formatText(text, LineEnds::Lf, out, &refused));
  // The output keeps the statements before the refused one, closed by a line break and without a
  // separator. The valid third statement is not written.
  EXPECT_EQ(out, "SELECT \n  a\nFROM \n  t\n");
  // The index counts from 1.
  EXPECT_EQ(refused.index, 2u);
  EXPECT_EQ(refused.place.line, 2);
  EXPECT_EQ(refused.place.offset, text.find("select from"));
  ASSERT_EQ(refused.diagnostics.size(), 1u);
  EXPECT_EQ(refused.diagnostics[0].line, 2);
  EXPECT_EQ(refused.diagnostics[0].column, 8);
  EXPECT_EQ(refused.diagnostics[0].offset, text.find("from u"));
  EXPECT_FALSE(refused.error.empty());
}

// A statement from random pieces: terms, aliases, quoted texts holding
// separators, comments, every clause.
std::string generatedStatement(std::mt19937& random) {
  // Semicolons occur only inside quotes or comments, so a generated statement never splits by
  // itself and the caller can count on one statement for each call.
  const std::vector<std::string> terms = {"a",     "b.c",    "'x;y'",   "COUNT(*)", "d + 1",
                                          "-e",    "\"q;\"", "f /*;*/", "SUM(g.h)", "2",
                                          "`i j`", "k * l",  "m - n"};
  const auto term = [&] { return terms[random() % terms.size()]; };
  std::string text = random() % 2 ? "select " : "SELECT DISTINCT ";
  const int columns = 1 + random() % 3;
  for (int i = 0; i < columns; ++i) {
    // The comma goes before each column but the first, and an alias carries the column's number,
    // so two columns may read "a, b.c AS al1".
    text += (i ? ", " : "") + term();
    if (random() % 3 == 0) text += " AS al" + std::to_string(i);
  }
  text += "\nFROM t" + std::to_string(random() % 9);
  if (random() % 2) text += " u, v AS w";
  if (random() % 2) {
    text += " WHERE " + term() + " = " + term();
    if (random() % 2) text += " AND " + term() + " LIKE 'z%'";
    if (random() % 2) text += " AND (" + term() + " > 1 OR " + term() + " IN (1, 2))";
  }
  if (random() % 2) {
    // HAVING is added only within GROUP BY, so the clause never stands without its grouping.
    text += " GROUP BY a, b";
    if (random() % 2) text += " HAVING COUNT(*) >= 2";
  }
  if (random() % 2) text += " ORDER BY 1, a DESC";
  return text;
}

TEST(StatementFormat, FormattedTextFormatsToItselfAndEveryStatementParses) {
  std::mt19937 random(11);
  std::string text = std::string(test::kExampleText) + ";\n";
  // Every seventh statement, starting with the first, is followed by two empty ones. They must
  // vanish from the output, which leaves the example and 300 generated statements, 301 in all.
  for (int i = 0; i < 300; ++i) text += generatedStatement(random) + (i % 7 ? ";" : ";\n;;");
  for (const LineEnds ends : {LineEnds::CrLf, LineEnds::Lf}) {
    const std::string once = formatted(text, ends);
    EXPECT_EQ(formatted(once, ends), once);
    const std::vector<StatementPlace> places = splitStatements(once);
    EXPECT_EQ(places.size(), 301u);
    // Stable output alone could still be broken SQL, so each statement is cut out of the formatted
    // text and parsed again.
    for (const StatementPlace& place : places) {
      KQDataQueryLanguage statement;
      kq_utf8string error;
      EXPECT_TRUE(KQDataQueryLanguage::parseStatement(std::string(statementText(once, place)),
                                                      statement, &error))
          << error.str();
    }
  }
}

}  // namespace
}  // namespace kqdql::cli
