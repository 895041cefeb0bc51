// End-to-end tests of kqdql check and kqdql format, of the note on a TEXT
// that names a file, and of what every output does with hostile input:
// control bytes escaped, output and memory that grow with the input alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "json_reader.h"
#include "run_tool.h"
#include "worked_example.h"

namespace {

using namespace std::string_literals;
using kqdql::test::Json;
using kqdql::test::parseJson;
using kqdql::test::runProgram;
using kqdql::test::ToolRun;

// Runs the built command-line program as a separate process, with input given to it as standard
// input.
ToolRun kqdql(const std::vector<std::string>& args, const std::string& input = std::string()) {
  return runProgram(KQDQL_CLI_PATH, args, input);
}

// Cuts each stream to 2000 bytes, as some tests here produce very large outputs.
std::string describe(const ToolRun& run) {
  std::ostringstream text;
  text << "exit " << run.exitCode << " signal " << run.signal
       << "\nstdout: " << run.out.substr(0, 2000) << "\nstderr: " << run.err.substr(0, 2000);
  return text.str();
}

// A file in the working folder, named after the test so that tests run in
// parallel never share one, removed at the end of the test.
class TempFile {
 public:
  // Works only inside a running test, since the path comes from the current test's name. Two files
  // in one test need different suffixes, or the second overwrites the first and both destructors
  // remove the same path.
  TempFile(const std::string& contents, const std::string& suffix = ".dql") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::string("kqdql_") + test->test_suite_name() + "_" + test->name() + suffix;
    // Parameterised tests have slashes in their names, which would otherwise point into folders
    // that do not exist.
    for (char& c : path_)
      if (c == '/') c = '_';
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before the program is started. Binary mode keeps the bytes and offsets exact.
    std::ofstream(path_, std::ios::binary) << contents;
  }
  // The result is ignored, so a test may remove the file early itself.
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The JSON Lines of a run, each line one object.
std::vector<Json> jsonLines(const ToolRun& run) {
  std::vector<Json> lines;
  std::istringstream in(run.out);
  std::string line, error;
  while (std::getline(in, line)) {
    Json value;
    // A line that does not parse fails the test but is still added, so the number of lines and
    // their indexes stay as printed.
    EXPECT_TRUE(parseJson(line, value, error)) << error << "\n" << line;
    lines.push_back(value);
  }
  return lines;
}

// ---------------------------------------------------------------------------
// check

const std::string kMixed =
    "SELECT a FROM t;\n"
    "SELECT , FROM u; select b from v where;\n"
    "/* only a comment */;\n"
    "select 'x;y' from <Procedure name='p;q'/> ;";

// kMixed counts as four statements: the piece with only a comment is skipped, and the semicolons
// inside the quoted text and the document do not split. Positions refer to the file while the
// caret refers to the excerpt: the third statement starts at column 18 and is 21 long, so its end
// is column 39 in the file and column 22 in the line shown.
TEST(CliCheck, ReportsEachRefusedStatementWhereItStandsInTheFile) {
  const TempFile file(kMixed);
  const ToolRun run = kqdql({"check", file.path()});
  ASSERT_TRUE(run.exited) << describe(run);
  EXPECT_EQ(run.exitCode, 1) << describe(run);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            file.path() +
                ":2:8: error: syntax error detected on ','\n"
                "SELECT , FROM u\n"
                "       ^\n"
                "expected: name, quoted text, number, '(', '*', '+', '-', ALL, DISTINCT\n" +
                file.path() +
                ":2:39: error: Unexpected end of text\n"
                "select b from v where\n"
                "                     ^\n"
                "expected: name, quoted text, number, '(', '+', '-', NOT\n"
                "4 statements, 2 refused\n");
}

TEST(CliCheck, AcceptedFilesAndStandardInput) {
  const TempFile file("SELECT a FROM t; SELECT b FROM u WHERE c = 1");
  const ToolRun run = kqdql({"check", file.path()});
  EXPECT_EQ(run.exitCode, 0) << describe(run);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "2 statements, 0 refused\n");

  const ToolRun piped = kqdql({"check"}, "SELECT a FROM t;\n SELECT FROM");
  EXPECT_EQ(piped.exitCode, 1) << describe(piped);
  // rfind with position 0 can match only at the very start, so a result of 0 means "starts with";
  // the tests below use the same form.
  EXPECT_EQ(piped.err.rfind("<stdin>:2:9: error: ", 0), 0u) << piped.err;
  EXPECT_NE(piped.err.find("\n2 statements, 1 refused\n"), std::string::npos) << piped.err;

  // A dash takes standard input as one more source among the files, and the summary adds them up:
  // 2 + 1 = 3.
  const ToolRun dash = kqdql({"check", file.path(), "-"}, "SELECT c FROM v");
  EXPECT_EQ(dash.exitCode, 0) << describe(dash);
  EXPECT_EQ(dash.err, "3 statements, 0 refused\n");
}

TEST(CliCheck, JsonLinesGiveEveryStatementAndItsErrorsPlacedInTheFile) {
  const TempFile file(kMixed);
  const ToolRun run = kqdql({"check", "--json", file.path()});
  EXPECT_EQ(run.exitCode, 1) << describe(run);
  const std::vector<Json> lines = jsonLines(run);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  struct Row {
    int line, column;
    std::size_t offset, length;
    bool accepted;
  };
  // Lines and columns count from 1, offsets from 0. The first statement with its semicolon and
  // line end takes 17 bytes, so the second starts at 17; the third starts at 17 + 15 + 2 = 34.
  // Lengths leave out the semicolon and, as the last row shows, the blank before it.
  const Row rows[] = {
      {1, 1, 0, 15, true},
      {2, 1, 17, 15, false},
      {2, 18, 34, 21, false},
      {4, 1, kMixed.find("select 'x"), kMixed.rfind(" ;") - kMixed.find("select 'x"), true}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Json& line = lines[i];
    EXPECT_EQ(line.at("file"), file.path());
    // The index counts statements from 1, without the comment-only piece.
    EXPECT_EQ(line.at("index"), i + 1);
    EXPECT_EQ(line.at("line"), rows[i].line);
    EXPECT_EQ(line.at("column"), rows[i].column);
    EXPECT_EQ(line.at("offset"), rows[i].offset);
    EXPECT_EQ(line.at("length"), rows[i].length);
    EXPECT_EQ(line.at("accepted"), rows[i].accepted);
    EXPECT_EQ(line.at("errors").size(), rows[i].accepted ? 0u : 1u);
  }
  const Json& error = lines[2].at("errors").at(0);
  EXPECT_EQ(error.at("line"), 2);
  EXPECT_EQ(error.at("column"), 39);
  // The offset is that of the semicolon ending the third statement, 34 + 21 = 55: the error stands
  // just past the statement's last byte, counted from the start of the file.
  EXPECT_EQ(error.at("offset"), kMixed.find(";\n/*"));
  EXPECT_EQ(error.at("message"), "Unexpected end of text");
  // JSON keeps the plain spellings.
  EXPECT_EQ(lines[1].at("errors").at(0).at("expected").at(3), "(");
  EXPECT_EQ(run.err, "4 statements, 2 refused\n");
}

// The same file is read twice. Its WHERE clause is accepted under the general rules and refused at
// column 17 under the stored-procedure rules, while the second statement passes both times.
TEST(CliCheck, ProcedureQueriesAreReadWithTheStoredProcedureRules) {
  const TempFile file("SELECT a FROM t WHERE b = 1; SELECT a FROM <Procedure name='p'/>");
  const ToolRun full = kqdql({"check", file.path()});
  EXPECT_EQ(full.exitCode, 0) << describe(full);
  const ToolRun restricted = kqdql({"check", "--procedure-queries", file.path()});
  EXPECT_EQ(restricted.exitCode, 1) << describe(restricted);
  EXPECT_EQ(restricted.err.rfind(file.path() + ":1:17: error: ", 0), 0u) << restricted.err;
  EXPECT_NE(restricted.err.find("2 statements, 1 refused\n"), std::string::npos);
}

// Bytes that are not UTF-8 and NUL bytes are the library's to report, one
// statement at a time; the statements after them are checked as usual.
TEST(CliCheck, BadBytesAreReportedPerStatementAndTheRunGoesOn) {
  // The s suffix makes a std::string of the whole literal; as a plain C string it would end at the
  // NUL byte in the second statement.
  const std::string text =
      "SELECT \xff FROM t; SELECT a\0 FROM t; SELECT \x1b FROM u;\nSELECT b FROM v"s;
  const ToolRun run = kqdql({"check", "--json", "-"}, text);
  ASSERT_TRUE(run.exited) << describe(run);
  EXPECT_EQ(run.exitCode, 1) << describe(run);
  const std::vector<Json> lines = jsonLines(run);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_FALSE(lines[0].at("accepted").get<bool>());
  // The length of 16 is given explicitly for the same reason. It shows that the NUL counts as one
  // byte and does not end the statement.
  EXPECT_EQ(lines[1].at("length"), std::string("SELECT a\0 FROM t", 16).size());
  EXPECT_FALSE(lines[2].at("accepted").get<bool>());
  EXPECT_TRUE(lines[3].at("accepted").get<bool>());
  EXPECT_EQ(lines[3].at("line"), 2);

  // In text the bad bytes show escaped.
  const ToolRun shown = kqdql({"check", "-"}, text);
  EXPECT_NE(shown.err.find("SELECT \\xFF FROM t\n"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("SELECT \\x1B FROM u\n"), std::string::npos) << shown.err;
  // The raw escape byte must be absent altogether, not merely accompanied by its escaped form.
  EXPECT_EQ(shown.err.find('\x1b'), std::string::npos);
}

TEST(CliCheck, UnreadableFilesAreReportedAndTheOthersChecked) {
  const TempFile file("SELECT FROM");
  const ToolRun run = kqdql({"check", "/nonexistent/a.dql", file.path()});
  // A file that cannot be read gives exit code 2, which outranks the 1 for the refused statement
  // in the other file.
  EXPECT_EQ(run.exitCode, 2) << describe(run);
  EXPECT_EQ(
      run.err.rfind("kqdql: cannot read '/nonexistent/a.dql': No such file or directory\n", 0), 0u)
      << run.err;
  EXPECT_NE(run.err.find(file.path() + ":1:8: error: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 statement, 1 refused\n"), std::string::npos) << run.err;
}

// The source line shown for a statement keeps to the statement, so that a
// file of many statements on one line is not shown whole for each error.
TEST(CliCheck, OneLineOfManyStatementsShowsEachStatementAlone) {
  std::string text;
  // All statements share one line of about 37,000 bytes.
  for (int i = 0; i < 2000; ++i) text += "SELECT FROM t" + std::to_string(i) + "; ";
  const ToolRun run = kqdql({"check", "-"}, text);
  EXPECT_EQ(run.exitCode, 1);
  // Showing that whole line for each error would take some 74 million bytes; the bound allows 200
  // bytes a statement, 400,000 in all.
  EXPECT_LT(run.err.size(), 200u * 2000u) << run.err.substr(0, 500);
  // The marker covers the whole offending token: ^~~~ is as wide as FROM.
  EXPECT_NE(run.err.find("\nSELECT FROM t1999\n       ^~~~\n"), std::string::npos);
  EXPECT_NE(run.err.find("2000 statements, 2000 refused\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// format

// A statement from random pieces: terms, quoted texts holding separators,
// comments, documents, every clause.
std::string generatedStatement(std::mt19937& random) {
  // Several terms hide a semicolon in quotes or in a comment, so splitting at the wrong place
  // breaks the statement apart.
  const std::vector<std::string> terms = {
      "a", "b.c",      "'x;y'", "COUNT(*)",         "d + 1", "-e", "\"q;\"",
      "2", "SUM(g.h)", "`i j`", "k * l /* ; */ + m"};
  const auto term = [&] { return terms[random() % terms.size()]; };
  std::string text = random() % 2 ? "select " : "SELECT DISTINCT ";
  const int columns = 1 + random() % 3;
  for (int i = 0; i < columns; ++i) {
    text += (i ? ", " : "") + term();
    if (random() % 3 == 0) text += " AS c" + std::to_string(i);
  }
  // About one statement in four selects from a document, whose name also contains a semicolon.
  text += random() % 4 ? "\r\nFROM t u" : " FROM <Procedure name='p;'/> AS d";
  if (random() % 2) {
    text += " WHERE " + term() + " = " + term();
    if (random() % 2) text += " AND (" + term() + " > 1 OR " + term() + " IN (1, ';'))";
  }
  if (random() % 2) text += " GROUP BY a HAVING COUNT(*) >= 2";
  if (random() % 2) text += " ORDER BY 1, a DESC";
  return text;
}

TEST(CliFormat, FormattedFilesCheckCleanAndFormatToThemselves) {
  // The fixed seed makes a failure repeat on the next run of the same program.
  std::mt19937 random(5);
  std::string text = std::string(kqdql::test::kExampleText) + ";\n";
  std::ifstream example(std::string(KQDQL_EXAMPLES_DIR) + "/orders.dql", std::ios::binary);
  text.append(std::istreambuf_iterator<char>(example), std::istreambuf_iterator<char>());
  // The separator goes before each statement, so the text ends without a semicolon.
  for (int i = 0; i < 200; ++i) text += ";\n" + generatedStatement(random);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"format"}, {"format", "--lf"}}) {
    const ToolRun once = kqdql(options, text);
    ASSERT_EQ(once.exitCode, 0) << describe(once);
    EXPECT_EQ(once.err, "");
    const ToolRun checked = kqdql({"check", "-"}, once.out);
    EXPECT_EQ(checked.exitCode, 0) << describe(checked);
    // The total is the worked example, one statement from orders.dql and the 200 generated ones.
    // Adding a statement to that example file changes this number.
    EXPECT_EQ(checked.err, "202 statements, 0 refused\n");
    std::vector<std::string> again = options;
    again.push_back("-");
    // Formatting the formatted text must give the same bytes again, with either kind of line end.
    EXPECT_EQ(kqdql(again, once.out).out, once.out);
  }
  const ToolRun lf = kqdql({"format", "--lf"}, "select a from t; select b from u");
  // A semicolon and an empty line stand between statements, and the last one gets no semicolon.
  // The blank after each keyword is part of the format.
  EXPECT_EQ(lf.out, "SELECT \n  a\nFROM \n  t;\n\nSELECT \n  b\nFROM \n  u\n");
}

// Unlike check, format gives up at the first error: the statement before it has already been
// written, without a separator since none follows it, and the valid third statement is not looked
// at.
TEST(CliFormat, StopsAtTheFirstRefusedStatement) {
  const TempFile file("select a from t;\nselect b from u where; select c from v");
  const ToolRun run = kqdql({"format", "--lf", file.path()});
  EXPECT_EQ(run.exitCode, 1) << describe(run);
  EXPECT_EQ(run.out, "SELECT \n  a\nFROM \n  t\n");
  EXPECT_EQ(run.err, file.path() +
                         ":2:22: error: Unexpected end of text\n"
                         "select b from u where\n"
                         "                     ^\n"
                         "expected: name, quoted text, number, '(', '+', '-', NOT\n");
}

TEST(CliFormat, UsageErrors) {
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  // Only the start of each message is compared, so the last row can leave out the reason given by
  // the system.
  const Row rows[] = {
      {{"format", "--json", "-"}, "kqdql: format has no JSON output\n"},
      {{"format", "a.dql", "b.dql"}, "kqdql: format takes one FILE\n"},
      {{"check", "--lf", "-"}, "kqdql: option '--lf' is only for format\n"},
      {{"parse", "--procedure-queries", "t"},
       "kqdql: option '--procedure-queries' is only for check\n"},
      {{"format", "/nonexistent/a.dql"}, "kqdql: cannot read '/nonexistent/a.dql': "},
  };
  for (const Row& row : rows) {
    // Valid input is supplied each time, so the empty output and exit code 2 come from the
    // arguments alone.
    const ToolRun run = kqdql(row.args, "SELECT a FROM t");
    EXPECT_EQ(run.exitCode, 2) << describe(run);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(row.message, 0), 0u) << run.err;
  }
}

TEST(CliFormat, HelpCoversCheckAndFormat) {
  const ToolRun all = kqdql({"--help"});
  for (const char* part : {"  or:  kqdql check [--procedure-queries] [--json] [FILE... | -]\n",
                           "  or:  kqdql format [--lf] [FILE | -]\n", "N statements, M refused",
                           "\"accepted\", \"errors\"", "--procedure-queries", "--lf"})
    EXPECT_NE(all.out.find(part), std::string::npos) << part;
  const ToolRun check = kqdql({"help", "check"});
  EXPECT_EQ(check.out.rfind("Usage: kqdql check ", 0), 0u) << check.out;
  // The help of one command must not carry over the output description of another.
  EXPECT_EQ(check.out.find("distinct: yes|no"), std::string::npos);
  const ToolRun format = kqdql({"format", "--help"});
  EXPECT_EQ(format.out.rfind("Usage: kqdql format ", 0), 0u) << format.out;
  EXPECT_EQ(format.out.find("JSON output"), std::string::npos);
}

// ---------------------------------------------------------------------------
// A TEXT that names a file

TEST(CliInput, TextNamingAFileIsReadAsTextWithANote) {
  const TempFile file("SELECT a FROM t");
  const std::string name = file.path();
  const ToolRun run = kqdql({"parse", name});
  // With the file gone, the same argument is plain text to the program. The second run thus gives
  // the exact result to expect from the first, apart from the note.
  std::remove(name.c_str());
  const ToolRun without = kqdql({"parse", name});
  EXPECT_EQ(run.exitCode, without.exitCode) << describe(run);
  EXPECT_EQ(run.out, without.out);
  // The note comes first and everything after it must equal the second run's messages.
  EXPECT_EQ(run.err, "kqdql: note: '" + name + "' was read as DQL text, not as a file name; -f '" +
                         name + "' reads the file\n" + without.err);
  // The search is case-sensitive, so the "Note" in the file's own name does not match.
  EXPECT_EQ(without.err.find("note"), std::string::npos);
}

TEST(CliInput, FileReadWithFileOptionGetsNoNote) {
  const TempFile file("SELECT a FROM t");
  const ToolRun run = kqdql({"tokens", "-f", file.path()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
}

// ---------------------------------------------------------------------------
// Control bytes from the input never reach the terminal.

bool holdsControlBytes(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a byte such as 0xC2 would be negative and pass for a control byte
    // below 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    // Newline and tab are allowed because the program's own layout uses them; 0x7F is DEL.
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) return true;
    // In UTF-8 the control characters U+0080 to U+009F are written as C2 80 to C2 9F, while C2 A0
    // and above are ordinary characters. A C2 as the last byte has no second byte to look at.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return true;
  }
  return false;
}

TEST(CliEscapes, AcceptedOutputShowsControlBytesEscaped) {
  // Combines a sequence that sets the window title, one that changes the colour and C2 9B, the
  // single-character form of ESC [.
  const std::string hostile = "\x1b]0;pwned\x07\x1b[31mred\xc2\x9b";
  // Puts control bytes in the column, its alias, the table, both sides of the condition and the
  // sort key, since each is printed in a place of its own.
  const std::string query =
      "SELECT \"" + hostile +
      "\" AS \"\x1b[2J\" FROM \"t\x08\" WHERE \"\x1b\" = '\x07' ORDER BY \"\x1b\"";
  // The literal is split after \x9b because a hex escape takes every hex digit that follows and
  // would swallow the 31.
  const std::string procedure =
      "<Procedure name=\"\xc2\x9b"
      "31m\" owner=\"\xc2\x90\"><Parameter name=\"p\xc2\x9b\" "
      "type=\"String\" value=\"\xc2\x9b\"/></Procedure>";
  const std::vector<std::vector<std::string>> runs = {
      {"parse", "--full", query},
      {"parse", "SELECT \"" + hostile + "\" FROM <Procedure name='\x1b'/> AS \"\x07\""},
      {"procedure", procedure},
      {"spquery", "SELECT \"\x1b\" FROM " + procedure + " AS \"\x1b\""},
      {"tokens", query},
  };
  for (const auto& args : runs) {
    const ToolRun run = kqdql(args);
    ASSERT_TRUE(run.exited) << describe(run);
    // The inputs have to be accepted, otherwise only error messages would be tested and not the
    // normal output.
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_FALSE(holdsControlBytes(run.out)) << args[0] << ": " << run.out;
    EXPECT_FALSE(holdsControlBytes(run.err)) << args[0] << ": " << run.err;
  }
  const ToolRun parse = kqdql({"parse", "--full", query});
  // Escapes are written per byte with capital hex digits, so the two-byte character shows as
  // \xC2\x9B.
  EXPECT_NE(parse.out.find("\"\\x1B]0;pwned\\x07\\x1B[31mred\\xC2\\x9B\""), std::string::npos)
      << parse.out;
}

TEST(CliEscapes, JsonStaysByteExact) {
  const std::string name = "\x1b]0;pwned\x07\xc2\x9b";
  const ToolRun run = kqdql({"parse", "--json", "SELECT \"" + name + "\" FROM t"});
  EXPECT_EQ(run.exitCode, 0) << describe(run);
  Json json;
  std::string error;
  ASSERT_TRUE(parseJson(run.out, json, error)) << error;
  // Compared after decoding: however the JSON spells the control characters, a reader must get the
  // original bytes back.
  EXPECT_EQ(json.at("columns").at(0).at("name"), name);
}

// Arguments are echoed in messages too, as a file name, a command or an option, and need the same
// escaping as query text.
TEST(CliEscapes, MessagesShowFileNamesAndArgumentsEscaped) {
  const struct {
    std::vector<std::string> args;
    std::string start;
  } rows[] = {
      {{"parse", "-f", "/nonexistent/\x1b[31m"}, "kqdql: cannot read '/nonexistent/\\x1B[31m'"},
      {{"check", "/nonexistent/\x07"}, "kqdql: cannot read '/nonexistent/\\x07'"},
      {{"\x1b[2J"}, "kqdql: unknown command '\\x1B[2J'"},
      {{"parse", "--\x1b"}, "kqdql: unknown option '--\\x1B'"},
  };
  for (const auto& row : rows) {
    const ToolRun run = kqdql(row.args);
    EXPECT_EQ(run.exitCode, 2) << describe(run);
    EXPECT_EQ(run.err.rfind(row.start, 0), 0u) << run.err;
    EXPECT_FALSE(holdsControlBytes(run.err)) << run.err;
  }
}

// ---------------------------------------------------------------------------
// Output and memory grow with the input alone.

// "a = 1 AND (b = 1 OR (a = 1 AND (...)))": depth conditions, each nested
// in the one before.
std::string nestedQuery(int depth) {
  // A depth of 2 gives "a = 1 AND (b = 1 OR (c = 1))": even levels of the loop use a with AND, odd
  // ones b with OR, and c closes the innermost pair.
  std::string query = "SELECT a FROM t WHERE ";
  for (int i = 0; i < depth; ++i)
    query += std::string(i % 2 ? "b" : "a") + " = 1 " + (i % 2 ? "OR (" : "AND (");
  query += "c = 1";
  query += std::string(static_cast<std::size_t>(depth), ')');
  return query;
}

TEST(CliOutput, DeepConditionsPrintInLinesOfBoundedLength) {
  const ToolRun shallow = kqdql({"parse", "--full", "-"}, nestedQuery(3));
  EXPECT_EQ(shallow.exitCode, 0) << describe(shallow);
  // Depth 3 makes four conditions, as the text in the innermost parentheses is one more. It prints
  // as AND although it holds a single expression.
  EXPECT_NE(shallow.out.find("where: AND\n  a = 1\n  nested: OR\n    b = 1\n    nested: AND\n"
                             "      a = 1\n      nested: AND\n        c = 1\n"),
            std::string::npos)
      << shallow.out;

  const ToolRun deep = kqdql({"parse", "--full", "-"}, nestedQuery(3000));
  ASSERT_EQ(deep.exitCode, 0) << describe(deep);
  std::size_t longest = 0;
  // Only the part before "DQL:" is measured, since the statement rendered after it is not laid out
  // one condition a line.
  std::istringstream lines(deep.out.substr(0, deep.out.find("DQL:")));
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  // Two blanks a level would indent level 3001 by 6000 blanks and make the output grow with the
  // square of the depth.
  EXPECT_LT(longest, 60u);
  // Levels 10 and 3001 both stand 14 blanks in: the indentation has stopped growing, and the
  // printed level number tells the depth instead.
  EXPECT_NE(deep.out.find("\n              nested (level 10): OR\n                b = 1\n"),
            std::string::npos)
      << deep.out.substr(0, 2000);
  EXPECT_NE(deep.out.find("\n              nested (level 3001): AND\n                c = 1\n"),
            std::string::npos);
}

// tokens in windows gives the library's very tokens, whatever the size.
TEST(CliOutput, TokensOfALongTextAreTheLibrarys) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "SELECT a,b, 'x;y' /* c */ FROM <Procedure name='p'/> WHERE 1,5 = \"q\";\n";
  // The library called directly in this process supplies the expected tokens for the program's
  // output.
  std::vector<KQToken> tokens;
  KQDataQueryLanguage::tokenize(text, tokens);
  const ToolRun run = kqdql({"tokens", "--json", "-"}, text);
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  Json json;
  std::string error;
  ASSERT_TRUE(parseJson(run.out, json, error)) << error;
  const Json& shown = json.at("tokens");
  ASSERT_EQ(shown.size(), tokens.size());
  // Checks a sample to keep the test quick. As 997 is prime, the steps do not keep landing on the
  // same token of the repeated line.
  for (std::size_t i = 0; i < tokens.size(); i += 997) {
    EXPECT_EQ(shown[i].at("offset"), tokens[i].offset) << i;
    EXPECT_EQ(shown[i].at("line"), tokens[i].line) << i;
    EXPECT_EQ(shown[i].at("length"), tokens[i].length) << i;
  }
  // The stepping may pass over the last token, whose offset would show any drift gathered over the
  // whole text.
  EXPECT_EQ(shown.back().at("offset"), tokens.back().offset);

  const ToolRun lines = kqdql({"tokens", "-"}, text);
  // Without --json each token takes exactly one line, so counting line ends counts tokens.
  EXPECT_EQ(static_cast<std::size_t>(std::count(lines.out.begin(), lines.out.end(), '\n')),
            tokens.size());
}

}  // namespace
