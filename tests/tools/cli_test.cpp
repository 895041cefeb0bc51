// End-to-end tests of the kqdql tool: each test runs the built program and
// checks its standard output, standard error and exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "run_tool.h"
#include "worked_example.h"

namespace {

using kqdql::test::Json;
using kqdql::test::parseJson;
using kqdql::test::runProgram;
using kqdql::test::ToolRun;

// The build passes the examples directory and the program's path as string macros. The tests
// append names such as "/orders.dql" to this constant, so the macro must not be expected to end in
// a slash.
const std::string kExamples = KQDQL_EXAMPLES_DIR;

// What the tool says when neither reader accepts a document.
const std::string kNotADocument =
    "not a valid procedure or parameter document: it must be well-formed XML with a named "
    "Procedure element or a valid Parameter element\n";

// The library's refusal of a FROM list with two procedure documents.
const std::string kTwoProcedures =
    "Not support the execution of more than one stored procedure in one query specification\n";

// Every run that gets its standard input from a pipe goes through here. Without the second
// argument the program sees empty standard input, so a test that passes "-" or leaves out the
// input argument has to supply it, or the tool is handed an empty text.
ToolRun kqdql(const std::vector<std::string>& args, const std::string& input = std::string()) {
  return runProgram(KQDQL_CLI_PATH, args, input);
}

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison of the
// example documents relies on, since they use LF CR as their line break.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The check is EXPECT because ASSERT contains a plain return and only compiles in a void
  // function. When the file can't be opened, the failure is recorded with its path and an empty
  // string comes back.
  EXPECT_TRUE(file) << path;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Text for failure messages. It puts the exit code next to the signal, so that a crash can be told
// from a refusal.
std::string describe(const ToolRun& run) {
  std::ostringstream text;
  // Both streams are cut to 2000 characters because some runs here take or print over a megabyte,
  // which would bury the failure. substr accepts a count longer than the string, so short output
  // passes through whole.
  text << "exit " << run.exitCode << " signal " << run.signal
       << "\nstdout: " << run.out.substr(0, 2000) << "\nstderr: " << run.err.substr(0, 2000);
  return text.str();
}

// The one JSON object of a --json run, which must be one line.
Json jsonOf(const ToolRun& run) {
  // Stays a null value when the output is empty or can't be parsed. The function only records
  // failures and still returns, because it has a result and so cannot use ASSERT; callers that
  // then look up a key fail a second time.
  Json value;
  std::string error;
  EXPECT_FALSE(run.out.empty());
  // Needed before the next checks: with empty output, size() - 1 would wrap around to the largest
  // size_t, which equals npos, and the one-line check would then pass by accident.
  if (run.out.empty()) return value;
  // The first line break has to be the last character. For "{}\n" the size is 3 and the first
  // break is at 2, so it holds; a second line gives a smaller position and a missing break gives
  // npos, and both fail.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "not one line: " << describe(run);
  // The final line break has been checked already and is left out of the parsed text, so the
  // parser sees the object alone.
  EXPECT_TRUE(parseJson(std::string_view(run.out).substr(0, run.out.size() - 1), value, error))
      << error << "\n"
      << describe(run);
  // Text such as "[]" is valid JSON but would fail later in every lookup by key, so the kind of
  // the top value is checked here once for all callers.
  EXPECT_TRUE(value.is_object());
  return value;
}

// ---------------------------------------------------------------------------
// Plain text output: whole stdout and stderr, for accepted and refused input.

struct TextCase {
  // Becomes the last part of the generated test's name, so within one suite it must be unique and
  // made of letters, digits and underscores only; googletest refuses other names.
  const char* name;
  // The arguments after the program's name, each passed as one argument, so a query with blanks
  // needs no shell quoting.
  std::vector<std::string> args;
  std::string input;  // standard input
  // In this table 0 stands for accepted input and 1 for refused input. Status 2 is covered by the
  // usage cases further down.
  int exitCode;
  // Compared whole, so it must hold every blank the tool prints, also those at line ends such as
  // in "SELECT \n". It is empty for refused input, whose report goes to stderr.
  std::string out;
  std::string err;
};

// googletest finds this overload by argument type and uses it when it lists or reports a case.
// Without it, the struct would be printed as a dump of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Holds no state: it only ties the table of cases to the test body, so each case becomes a test
// that can be run and can fail on its own.
class TextOutput : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOutput, PrintsExactly) {
  const TextCase& c = GetParam();
  const ToolRun run = kqdql(c.args, c.input);
  // An exit code means something only when the program ended by itself, so a run killed by a
  // signal stops here, with the signal in the message. The checks after it are EXPECT, so one
  // failing run shows the differences in status and in both streams.
  ASSERT_TRUE(run.exited) << describe(run);
  EXPECT_EQ(run.exitCode, c.exitCode) << describe(run);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
}

// Shared by the text and the JSON test of spquery. Of its two parameters only one counts as
// custom: x is a plain input and y is a RefCursor, so the expected count is 1 while both appear in
// the parameter list. A tool that merely counted parameters would give 2.
const std::string kSpQueryText =
    "SELECT a, b AS c FROM <Procedure name=\"P\"><Parameter name=\"x\" type=\"SInt32\" "
    "value=\"1\"/><Parameter name=\"y\" type=\"RefCursor\"/></Procedure>";

// Refusals name the source, line and column, counted from 1, with "<text>" for an argument and
// "<stdin>" for "-". In "SELECT a FROM t ?" the bad byte is the 17th character, so the place is
// 1:17 and the caret follows 16 blanks. The marker spans the refused part as displayed: one
// control byte is shown as the four characters \x01 and gets four marks. One fault can give
// several reports, in a fixed order. The closing lambda takes each test's name from its case.
INSTANTIATE_TEST_SUITE_P(
    Commands, TextOutput,
    ::testing::Values(
        TextCase{"ParseColumnsAndAliases",
                 {"parse", "SELECT DISTINCT a, b AS x FROM t AS u"},
                 "",
                 0,
                 "distinct: yes\n"
                 "all columns: no\n"
                 "columns:\n"
                 "  a\n"
                 "  b AS x\n"
                 "tables:\n"
                 "  t AS u\n"
                 "DQL:\n"
                 "  SELECT DISTINCT \n"
                 "    a, \n"
                 "    ( b ) AS x\n"
                 "  FROM \n"
                 "    ( t ) AS u\n",
                 ""},
        TextCase{"ParseBareTable",
                 {"parse", "t"},
                 "",
                 0,
                 "distinct: no\n"
                 "all columns: yes\n"
                 "columns: none\n"
                 "tables:\n"
                 "  t\n"
                 "DQL:\n"
                 "  SELECT \n"
                 "    * \n"
                 "  FROM \n"
                 "    t\n",
                 ""},
        TextCase{"ParseQualifiedNamesFromStandardInput",
                 {"parse", "-"},
                 "SELECT o.id\nFROM sales.orders o\n",
                 0,
                 "distinct: no\n"
                 "all columns: no\n"
                 "columns:\n"
                 "  id\n"
                 "tables:\n"
                 "  orders AS o\n"
                 "DQL:\n"
                 "  SELECT \n"
                 "    id\n"
                 "  FROM \n"
                 "    ( orders ) AS o\n",
                 ""},
        TextCase{"ParseShowsProcedureDocument",
                 {"parse", "SELECT * FROM <Procedure name=\"P\"/> p"},
                 "",
                 0,
                 "distinct: no\n"
                 "all columns: yes\n"
                 "columns: none\n"
                 "tables:\n"
                 "  [procedure document] AS p\n"
                 "    <Procedure name=\"P\"/>\n"
                 "DQL:\n"
                 "  SELECT \n"
                 "    * \n"
                 "  FROM \n"
                 "    ( <Procedure name=\"P\"/> ) AS p\n",
                 ""},
        // A bad byte fails the parse, however complete the statement
        // before it.
        TextCase{"ParseRefusesTrailingBadByte",
                 {"parse", "SELECT a FROM t ?"},
                 "",
                 1,
                 "",
                 "<text>:1:17: error: Invalid character in input '?'\n"
                 "SELECT a FROM t ?\n"
                 "                ^\n"},
        TextCase{
            "ParseRefusesWhere",
            {"parse", "SELECT a FROM t WHERE a = 1"},
            "",
            1,
            "",
            "<text>:1:17: error: The WHERE clause is not supported in stored procedure queries\n"
            "SELECT a FROM t WHERE a = 1\n"
            "                ^~~~~~~~~~~\n"},
        // The worked statement as the library writes it: every clause, and
        // the condition chain level by level.
        TextCase{"ParseFullShowsEveryClause",
                 {"parse", "--full", "-"},
                 kqdql::test::kExampleText,
                 0,
                 "distinct: yes\n"
                 "all columns: no\n"
                 "columns:\n"
                 "  C.NAME\n"
                 "  SUM(O.AMOUNT) AS TOTAL\n"
                 "tables:\n"
                 "  CUSTOMER AS C\n"
                 "  ORDERS AS O\n"
                 "where: AND\n"
                 "  C.ID = O.CUSTOMER_ID\n"
                 "  NOT C.NAME LIKE 'A%'\n"
                 "  nested: OR\n"
                 "    O.AMOUNT > 100\n"
                 "    O.STATUS IN ('OPEN','HELD')\n"
                 "group by:\n"
                 "  C.NAME\n"
                 "  C.CITY\n"
                 "having: AND\n"
                 "  SUM(O.AMOUNT) >= 500\n"
                 "order by:\n"
                 "  TOTAL DESC\n"
                 "  C.NAME\n"
                 "  C.CITY ASC\n"
                 "DQL:\n"
                 "  SELECT DISTINCT \n"
                 "    C.NAME, \n"
                 "    ( SUM(O.AMOUNT) ) AS TOTAL\n"
                 "  FROM \n"
                 "    ( CUSTOMER ) AS C, \n"
                 "    ( ORDERS ) AS O\n"
                 "  WHERE \n"
                 "    ( ( C.ID = O.CUSTOMER_ID AND NOT( C.NAME LIKE 'A%' ) )AND( ( O.AMOUNT > "
                 "100 OR O.STATUS IN ('OPEN','HELD') ) ) )\n"
                 "  GROUP BY \n"
                 "    C.NAME,   C.CITY\n"
                 "  HAVING \n"
                 "    ( ( SUM(O.AMOUNT) >= 500 ) )\n"
                 "  ORDER BY \n"
                 "    TOTAL DESC,   C.NAME,   C.CITY ASC\n",
                 ""},
        // Written by hand; each nested level two blanks deeper, absent
        // clauses "none".
        TextCase{
            "ParseFullIndentsEachNestedLevel",
            {"parse", "--full",
             "select * from t where a = 1 or (b is null x and (not c in (1, 2) or d <> 'x'))"},
            "",
            0,
            "distinct: no\n"
            "all columns: yes\n"
            "columns: none\n"
            "tables:\n"
            "  t\n"
            "where: OR\n"
            "  a = 1\n"
            "  nested: AND\n"
            "    b IS NULL x\n"
            "    nested: OR\n"
            "      NOT c IN (1, 2)\n"
            "      d <> 'x'\n"
            "group by: none\n"
            "having: none\n"
            "order by: none\n"
            "DQL:\n"
            "  SELECT \n"
            "    * \n"
            "  FROM \n"
            "    t\n"
            "  WHERE \n"
            "    ( ( a = 1 )OR( ( b IS NULL x )AND( ( NOT( c IN (1, 2) ) OR d <> 'x' ) ) ) )\n",
            ""},
        TextCase{"ParseFullRefusesAConditionTheChainCannotHold",
                 {"parse", "--full", "SELECT a FROM t WHERE (a = 1 OR b = 2) AND (c = 3 OR d = 4)"},
                 "",
                 1,
                 "",
                 "<text>:1:23: error: A condition in parentheses must be the last operand of its "
                 "AND or OR\n"
                 "SELECT a FROM t WHERE (a = 1 OR b = 2) AND (c = 3 OR d = 4)\n"
                 "                      ^~~~~~~~~~~~~~~~\n"},
        // Tabs stay so that the caret lines up; control bytes are escaped.
        TextCase{"ParseRefusalShowsTheLineWithACaret",
                 {"parse", "SELECT a,\n\t\x01 FROM t"},
                 "",
                 1,
                 "",
                 "<text>:2:2: error: Invalid character in input '\\x01'\n"
                 "\t\\x01 FROM t\n"
                 "\t^~~~\n"
                 "<text>:2:2: error: parse error\n"
                 "\t\\x01 FROM t\n"
                 "\t^~~~\n"
                 "expected: name, quoted text, '('\n"
                 "<text>:2:2: error: Invalid syntax in column expression\n"
                 "\t\\x01 FROM t\n"
                 "\t^~~~\n"},
        TextCase{"TokensOnePerLine",
                 {"tokens", "SELECT a /* c */\nFROM 't"},
                 "",
                 0,
                 "1:1 keyword SELECT\n"
                 "1:8 name a\n"
                 "1:10 comment /* c */\n"
                 "2:1 keyword FROM\n"
                 "2:6 invalid 't\n",
                 ""},
        TextCase{"ParseRefusesEmptyText",
                 {"parse", ""},
                 "",
                 1,
                 "",
                 "<text>:1:1: error: parse error\n"
                 "\n"
                 "^\n"
                 "expected: name, quoted text, '(', SELECT\n"
                 "<text>:1:1: error: Data query syntax not supported\n"
                 "\n"
                 "^\n"},
        TextCase{"ParseRefusalCountsLines",
                 {"parse", "-"},
                 "SELECT a\nFROM",
                 1,
                 "",
                 "<stdin>:2:5: error: parse error\n"
                 "FROM\n"
                 "    ^\n"
                 "expected: name, quoted text, '('\n"
                 "<stdin>:2:5: error: Invalid syntax in table expression\n"
                 "FROM\n"
                 "    ^\n"},
        TextCase{"ParseTextAfterDoubleDash",
                 {"parse", "--", "-t"},
                 "",
                 1,
                 "",
                 "<text>:1:1: error: parse error\n"
                 "-t\n"
                 "^\n"
                 "expected: name, quoted text, '(', SELECT\n"
                 "<text>:1:1: error: Data query syntax not supported\n"
                 "-t\n"
                 "^\n"},
        TextCase{"ProcedureDocument",
                 {"procedure", "<Procedure name=\"P\"/>"},
                 "",
                 0,
                 "procedure:\n"
                 "  name: P\n"
                 "  uid:\n"
                 "  qualifier:\n"
                 "  owner:\n"
                 "  type:\n"
                 "  active flux: -1\n"
                 "parameters: none\n"
                 "document:\n"
                 "  <Procedure name=\"P\"/>\n",
                 ""},
        TextCase{"ProcedureLoneParameter",
                 {"procedure", "-"},
                 "<Parameter name=\"day\" type=\"Date\" value=\"'2008-01-01'\" mode=\"InOut\"/>\n",
                 0,
                 "parameter:\n"
                 "  day: Date, InOut, value \"2008-01-01\"\n"
                 "document:\n"
                 "  <Parameter name=\"day\" type=\"Date\" value=\"2008-01-01\" mode=\"InOut\"/>\n",
                 ""},
        TextCase{"ProcedureRefusesUnnamed",
                 {"procedure", "<Procedure/>"},
                 "",
                 1,
                 "",
                 "<text>:1:1: error: invalid xml stored procedure specification\n"
                 "<Procedure/>\n"
                 "^~~~~~~~~~~~\n"
                 "not a valid procedure or parameter document: it must be well-formed XML with a "
                 "named Procedure element or a valid Parameter element\n"},
        TextCase{"ProcedureRefusesNonXml",
                 {"procedure", "not xml"},
                 "",
                 1,
                 "",
                 "<text>:1:1: error: syntax error\n"
                 "not xml\n"
                 "^\n"
                 "not a valid procedure or parameter document: it must be well-formed XML with a "
                 "named Procedure element or a valid Parameter element\n"},
        TextCase{"ProcedureRefusesCutShort",
                 {"procedure",
                  "<Procedure name=\"P\"><Parameter name=\"x\" type=\"Float64\" "
                  "mode=\"Out\"/>"},
                 "",
                 1,
                 "",
                 "<text>:1:68: error: no element found\n"
                 "<Procedure name=\"P\"><Parameter name=\"x\" type=\"Float64\" mode=\"Out\"/>\n"
                 "                                                                   ^\n"
                 "not a valid procedure or parameter document: it must be well-formed XML with a "
                 "named Procedure element or a valid Parameter element\n"},
        TextCase{"ProcedureRefusesParameterWithoutValue",
                 {"procedure", "<Parameter name=\"p\" type=\"String\"/>"},
                 "",
                 1,
                 "",
                 "<text>:1:1: error: invalid xml parameter definition\n"
                 "<Parameter name=\"p\" type=\"String\"/>\n"
                 "^~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
                 "not a valid procedure or parameter document: it must be well-formed XML with a "
                 "named Procedure element or a valid Parameter element\n"},
        TextCase{"ProcedureRefusesOtherRoot", {"procedure", "<Other/>"}, "", 1, "", kNotADocument},
        TextCase{"SpQuery",
                 {"spquery", kSpQueryText},
                 "",
                 0,
                 "columns:\n"
                 "  a\n"
                 "  b AS c\n"
                 "procedure:\n"
                 "  name: P\n"
                 "parameters:\n"
                 "  x: SInt32, In, value \"1\"\n"
                 "  y: RefCursor, In\n"
                 "custom parameters: 1\n",
                 ""},
        // The fields that are set, and the alias, the procedure reading
        // alone would not give.
        TextCase{"SpQueryShowsTheAliasAndTheFieldsThatAreSet",
                 {"spquery"},
                 "SELECT * FROM <Procedure owner=\"dbo\" name=\"P\" type=\"q\"><Option "
                 "name=\"ActiveFlux\" value=\"0\"/></Procedure> AS p",
                 0,
                 "columns: none\n"
                 "table alias: p\n"
                 "procedure:\n"
                 "  name: P\n"
                 "  owner: dbo\n"
                 "  type: q\n"
                 "  active flux: 0\n"
                 "parameters: none\n"
                 "custom parameters: 0\n",
                 ""},
        // Without an input argument, standard input is the input when it is
        // not a terminal.
        TextCase{"ParseReadsStandardInputWithoutInputArgument",
                 {"parse"},
                 "SELECT a FROM t",
                 0,
                 "distinct: no\n"
                 "all columns: no\n"
                 "columns:\n"
                 "  a\n"
                 "tables:\n"
                 "  t\n"
                 "DQL:\n"
                 "  SELECT \n"
                 "    a\n"
                 "  FROM \n"
                 "    t\n",
                 ""},
        TextCase{"SpQueryRefusesPlainQuery",
                 {"spquery", "SELECT a FROM t"},
                 "",
                 1,
                 "",
                 "<text>:1:1: error: This query specification is not a stored procedure query\n"
                 "SELECT a FROM t\n"
                 "^~~~~~~~~~~~~~~\n"},
        TextCase{"SpQueryRefusesTwoProcedures",
                 {"spquery", "SELECT a FROM <Procedure name=\"P\"/>, <Procedure name=\"Q\"/>"},
                 "",
                 1,
                 "",
                 "<text>:1:38: error: Not support the execution of more than one stored procedure "
                 "in one query specification\n"
                 "SELECT a FROM <Procedure name=\"P\"/>, <Procedure name=\"Q\"/>\n"
                 "                                     ^~~~~~~~~~~~~~~~~~~~~\n"},
        TextCase{"SpQueryRefusesUnreadableDocument",
                 {"spquery", "SELECT a FROM <Procedure/>"},
                 "",
                 1,
                 "",
                 "<text>:1:15: error: Unable to parse stored procedure specification\n"
                 "SELECT a FROM <Procedure/>\n"
                 "              ^~~~~~~~~~~~\n"
                 "<text>:1:15: error: invalid xml stored procedure specification\n"
                 "SELECT a FROM <Procedure/>\n"
                 "              ^~~~~~~~~~~~\n"},
        TextCase{"SpQueryRefusesInvalidProcedure",
                 {"spquery", "SELECT a FROM <Procedurex name=\"P\"/>"},
                 "",
                 1,
                 "",
                 "<text>:1:15: error: Invalid stored procedure specification\n"
                 "SELECT a FROM <Procedurex name=\"P\"/>\n"
                 "              ^~~~~~~~~~~~~~~~~~~~~~\n"},
        TextCase{
            "SpQueryRefusesClause",
            {"spquery", "SELECT a FROM <Procedure name=\"P\"/> GROUP BY a"},
            "",
            1,
            "",
            "<text>:1:37: error: The GROUP BY clause is not supported in stored procedure queries\n"
            "SELECT a FROM <Procedure name=\"P\"/> GROUP BY a\n"
            "                                    ^~~~~~~~~~\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Usage errors: exit status 2, a message on stderr, nothing on stdout.

struct UsageCase {
  // Names the generated test, under the same rules as in the table of text cases.
  const char* name;
  std::vector<std::string> args;
  // The test puts "kqdql: " in front and searches for the result, so this is the start of the
  // message and may stop early where the rest depends on the system or is checked by another case.
  std::string message;  // part of stderr
};

// Overloaded on the case type, so that usage cases are reported by name as well.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// A separate suite because these cases are checked differently: a fixed status and part of a
// message in place of whole streams.
class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, ExitsWithTwo) {
  const UsageCase& c = GetParam();
  // A valid query waits on standard input in every case, so status 2 can't come from missing or
  // refused input. For example, "spquery --full" has no input argument and must still fail because
  // of the option.
  const ToolRun run = kqdql(c.args, "SELECT a FROM t");
  ASSERT_TRUE(run.exited) << describe(run);
  // Status 2 keeps a wrong command line apart from status 1, which says that the input was read
  // and refused. A script can tell the two by the status alone.
  EXPECT_EQ(run.exitCode, 2) << describe(run);
  EXPECT_EQ(run.out, "");
  // The "kqdql: " prefix is part of the search, so the message has to carry the program's name.
  // Only a part is compared because usage text follows it.
  EXPECT_NE(run.err.find("kqdql: " + c.message), std::string::npos) << run.err;
}

// Covers the command, the options, the number of inputs and the reading of files. An unreadable
// file counts as a usage error, not as refused input. The long form and the directory case give
// only the start of the message; the first missing-file case checks the system's reason as well.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "no command given"},
        UsageCase{"OnlyJson", {"--json"}, "no command given"},
        UsageCase{"UnknownCommand", {"frobnicate", "t"}, "unknown command 'frobnicate'"},
        UsageCase{"UnknownOption", {"parse", "--bogus", "t"}, "unknown option '--bogus'"},
        UsageCase{"UnknownShortOption", {"procedure", "-x"}, "unknown option '-x'"},
        UsageCase{"FileOptionWithoutFile", {"parse", "-f"}, "option '-f' needs a FILE"},
        UsageCase{"TwoTexts", {"parse", "t", "u"}, "give only one input: TEXT, -f FILE or -"},
        UsageCase{"TextAndStandardInput", {"parse", "-", "t"}, "give only one input"},
        UsageCase{"TextAndFile", {"parse", "t", "-f", "x"}, "give only one input"},
        UsageCase{"FullOutsideParse", {"spquery", "--full"}, "option '--full' is only for parse"},
        UsageCase{"MissingFile",
                  {"parse", "-f", "/nonexistent/query.dql"},
                  "cannot read '/nonexistent/query.dql': No such file or directory"},
        UsageCase{"MissingFileLongForm",
                  {"spquery", "--file=/nonexistent/query.dql"},
                  "cannot read '/nonexistent/query.dql'"},
        UsageCase{"DirectoryAsFile", {"procedure", "-f", KQDQL_EXAMPLES_DIR}, "cannot read '"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table checks the message only, so this adds what has to follow it on stderr: the usage lines
// and the pointer to the full help. Both are searched for, which leaves their exact layout open.
TEST(Cli, UsageErrorShowsUsage) {
  const ToolRun run = kqdql({"parse", "--bogus"});
  EXPECT_NE(run.err.find("Usage: kqdql parse"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("kqdql --help"), std::string::npos) << run.err;
}

// Help that was asked for is a success: status 0 and text on stdout. The same usage lines after a
// wrong command line go to stderr with status 2.
TEST(Cli, HelpDocumentsCommandsOutputAndExitStatus) {
  // Three spellings of the same request; the option forms work without any command.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
    const ToolRun run = kqdql(args);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ(run.err, "");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The same idiom is used for the other prefix checks below.
    EXPECT_EQ(run.out.rfind("Usage: kqdql parse [--full] [--json] [TEXT | -f FILE | -]\n", 0), 0u);
    // Samples from each section of the help: usage lines, options, the text and JSON output
    // formats and the exit statuses. The help may be reworded freely around them, but dropping or
    // renaming one of these fails here.
    for (const char* part :
         {"  or:  kqdql procedure", "  or:  kqdql spquery", "  or:  kqdql help [COMMAND]", "--json",
          "--full", "--version", "distinct: yes|no", "nested: AND|OR", "\"orderBy\"",
          "[procedure document]", "custom parameters: N", "Exit status:", "  2  usage error"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
}

// "help COMMAND" and "COMMAND --help" give that command's part of the help
// and none of the others'.
TEST(Cli, CommandHelpIsThatCommandsPart) {
  // One request for a command's help, with a marker that must be in it and one that must not. The
  // pair shows that the help was really divided, since the full help would contain both markers.
  struct Row {
    std::vector<std::string> args;
    // Ends in a blank so that the whole command name has to match, not just its first letters.
    const char* usage;
    const char* own;      // a line only this command's help has
    const char* foreign;  // a line of another command's help
  };
  // Both forms of the request are covered. In the last row -h comes after --json and before an
  // option that doesn't exist, and the expected status is still 0: asking for help wins over the
  // bad option after it.
  const Row rows[] = {
      {{"help", "parse"}, "Usage: kqdql parse ", "distinct: yes|no", "custom parameters: N"},
      {{"parse", "--help"}, "Usage: kqdql parse ", "  --full ", "custom parameters: N"},
      {{"help", "procedure"}, "Usage: kqdql procedure ", "\"kind\"", "--full"},
      {{"spquery", "--json", "-h", "--bogus"},
       "Usage: kqdql spquery ",
       "table alias: ALIAS",
       "\"kind\""},
  };
  for (const Row& row : rows) {
    const ToolRun run = kqdql(row.args);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(row.usage, 0), 0u) << run.out;
    // The full help joins its usage lines with "or:". Its absence shows that only one command's
    // usage line was printed.
    EXPECT_EQ(run.out.find("  or:  "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(row.own), std::string::npos) << row.own;
    EXPECT_EQ(run.out.find(row.foreign), std::string::npos) << row.foreign;
    // The exit statuses hold for all commands, so each command's help repeats that section even
    // though the rest is cut down to its own part.
    EXPECT_NE(run.out.find("Exit status:"), std::string::npos);
  }
}

// Two ways to ask for help that can't be given: a command that doesn't exist and two commands at
// once. The second has valid names only, so what is refused there is the number of arguments.
TEST(Cli, HelpOfAnUnknownCommandIsAUsageError) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"help", "bogus"}, {"help", "parse", "spquery"}}) {
    const ToolRun run = kqdql(args);
    EXPECT_EQ(run.exitCode, 2) << describe(run);
    EXPECT_EQ(run.out, "");
    // The general usage is expected, on stderr, because no single command was identified whose own
    // help could be shown.
    EXPECT_NE(run.err.find("Usage: kqdql parse"), std::string::npos) << run.err;
  }
}

// On a terminal, no input argument means no input: the usage, exit 2.
TEST(Cli, NoInputOnATerminalIsAUsageError) {
  // Two commands, with and without --json. The JSON option must not change the outcome: a usage
  // error stays plain text on stderr and leaves stdout empty.
  for (const auto& args : std::vector<std::vector<std::string>>{{"parse"}, {"spquery", "--json"}}) {
    // The other runner gives the program a pipe, where a missing input argument means "read
    // standard input". Only this one makes standard input a terminal, and without the tool's check
    // for that the program would sit waiting for someone to type.
    const ToolRun run = kqdql::test::runProgramOnTerminal(KQDQL_CLI_PATH, args);
    ASSERT_TRUE(run.exited) << describe(run);
    EXPECT_EQ(run.exitCode, 2) << describe(run);
    EXPECT_EQ(run.out, "");
    // The message must come first, with the usage on the very next line. The general usage begins
    // with parse, so the same text is expected for spquery.
    EXPECT_EQ(run.err.rfind("kqdql: no input given\nUsage: kqdql parse", 0), 0u) << run.err;
  }
}

// The expected version comes from the build, so a new project version needs no change here.
TEST(Cli, VersionIsTheProjectVersion) {
  const ToolRun run = kqdql({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The three literals are joined at compile time, which works only while the macro expands to a
  // string literal.
  EXPECT_EQ(run.out, "kqdql " KQDQL_EXPECTED_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

// ---------------------------------------------------------------------------
// JSON output.

TEST(CliJson, ParseGivesTheStatement) {
  // Here --json stands in front of the command, whereas most other tests put it behind, so both
  // positions are covered.
  const ToolRun run = kqdql({"--json", "parse", "SELECT DISTINCT a, b AS x FROM t AS u, v"});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  EXPECT_EQ(run.err, "");
  // Named and kept to the end of the test because columns and tables below are references into it.
  const Json json = jsonOf(run);
  EXPECT_EQ(json.at("command").get<std::string>(), "parse");
  EXPECT_TRUE(json.at("accepted").get<bool>());
  EXPECT_TRUE(json.at("distinct").get<bool>());
  EXPECT_FALSE(json.at("allColumns").get<bool>());
  // The size is checked with ASSERT before indexing, so a short list ends the test with a clear
  // message and not with a failed lookup.
  const Json& columns = json.at("columns");
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns.at(0).at("name").get<std::string>(), "a");
  // A missing alias is an empty string, not null and not a missing key, so a reader of the JSON
  // can take it without a test.
  EXPECT_EQ(columns.at(0).at("alias").get<std::string>(), "");
  EXPECT_EQ(columns.at(1).at("name").get<std::string>(), "b");
  EXPECT_EQ(columns.at(1).at("alias").get<std::string>(), "x");
  const Json& tables = json.at("tables");
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables.at(0).at("name").get<std::string>(), "t");
  EXPECT_EQ(tables.at(0).at("alias").get<std::string>(), "u");
  EXPECT_FALSE(tables.at(0).at("procedureDocument").get<bool>());
  EXPECT_EQ(tables.at(1).at("name").get<std::string>(), "v");
  // The JSON carries the statement exactly as the library writes it, with CR LF breaks and a blank
  // after each comma. The text output of the same statement shows plain LF and indents each line
  // by two blanks. An aliased item is written as "( b ) AS x", an item without alias as it stands.
  EXPECT_EQ(json.at("dql").get<std::string>(),
            "SELECT DISTINCT \r\n  a, \r\n  ( b ) AS x\r\nFROM \r\n  ( t ) AS u, \r\n  v\r\n");
}

// With --full every clause, and a condition level by level; the DQL is
// the text read, so the statement read back is the one written.
TEST(CliJson, ParseFullGivesEveryClause) {
  // The raw string needs its own delimiter: the operand "('OPEN','HELD')" contains a closing
  // parenthesis followed by a quote, which would end a plain raw string in the middle. In the
  // value itself, null for "nested" ends a chain, and a null sort order means that none was
  // written, which is kept apart from an explicit ASC. The DQL text is left out here and compared
  // separately.
  const Json expected = Json::parse(R"json(
    {"command": "parse", "accepted": true, "distinct": true, "allColumns": false,
     "columns": [{"name": "C.NAME", "alias": ""}, {"name": "SUM(O.AMOUNT)", "alias": "TOTAL"}],
     "tables": [{"name": "CUSTOMER", "alias": "C", "procedureDocument": false},
                {"name": "ORDERS", "alias": "O", "procedureDocument": false}],
     "where": {
       "operator": "AND",
       "expressions": [
         {"negated": false, "left": "C.ID", "op": "=", "right": "O.CUSTOMER_ID"},
         {"negated": true, "left": "C.NAME", "op": "LIKE", "right": "'A%'"}],
       "nested": {
         "operator": "OR",
         "expressions": [
           {"negated": false, "left": "O.AMOUNT", "op": ">", "right": "100"},
           {"negated": false, "left": "O.STATUS", "op": "IN", "right": "('OPEN','HELD')"}],
         "nested": null}},
     "groupBy": [{"column": "C.NAME"}, {"column": "C.CITY"}],
     "having": {
       "operator": "AND",
       "expressions": [{"negated": false, "left": "SUM(O.AMOUNT)", "op": ">=", "right": "500"}],
       "nested": null},
     "orderBy": [{"column": "TOTAL", "sortOrder": "DESC"}, {"column": "C.NAME", "sortOrder": null},
                 {"column": "C.CITY", "sortOrder": "ASC"}]}
  )json");
  const std::string text = kqdql::test::kExampleText;
  // Both options together, in the order opposite to the one used in the refusal test, with the
  // statement on standard input because it has several lines.
  const ToolRun run = kqdql({"parse", "--full", "--json", "-"}, text);
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  EXPECT_EQ(run.err, "");
  // Not const, because a member is removed below.
  Json json = jsonOf(run);
  // This works because the example is already laid out as the library writes it, down to blanks
  // and line breaks. A statement with the same meaning but another layout would come back changed.
  EXPECT_EQ(json.at("dql").get<std::string>(), text);
  // Taken out after its own check, so that the rest can be compared as one value. That comparison
  // also fails on an extra member, which separate lookups would miss.
  json.erase("dql");
  EXPECT_EQ(json, expected) << json.dump(2);
}

// On what both read, --full adds the four clauses and changes nothing
// else: plain parse keeps its output, and absent clauses are null or [].
TEST(Cli, ParseFullAddsTheClausesToWhatParseShows) {
  // The lines --full must add when no clause is present, in the order in which it prints them.
  const std::string clauses = "where: none\ngroup by: none\nhaving: none\norder by: none\n";
  // Four forms of input that both ways of reading accept: a column list, a bare table name, a
  // statement in parentheses and a procedure document. None has a WHERE, GROUP BY, HAVING or ORDER
  // BY clause, which plain parse would refuse.
  for (const std::string input : {"SELECT DISTINCT a, b AS x FROM t AS u, v", "t",
                                  "(SELECT * FROM t)", "SELECT * FROM <Procedure name=\"P\"/> p"}) {
    const ToolRun plain = kqdql({"parse", input});
    const ToolRun full = kqdql({"parse", "--full", input});
    // Both runs must have been accepted before the texts are used: a refused run has empty output
    // without a "DQL:" line, and insert would throw on the npos that find returns.
    ASSERT_EQ(plain.exitCode, 0) << describe(plain);
    ASSERT_EQ(full.exitCode, 0) << describe(full);
    std::string expected = plain.out;
    // The expected text is made from the plain output by putting the four lines between the tables
    // and the DQL section. Any other difference, even a blank, fails the comparison.
    expected.insert(expected.find("DQL:\n"), clauses);
    EXPECT_EQ(full.out, expected) << input;

    // The same rule for JSON, worked in the other direction: the four members are removed from the
    // full object and the remainder must equal the plain one.
    Json plainJson = jsonOf(kqdql({"parse", "--json", input}));
    Json fullJson = jsonOf(kqdql({"parse", "--full", "--json", input}));
    // Plain parse leaves the member out altogether, while --full gives null. A reader can thus
    // tell "not looked at" from "not there".
    EXPECT_FALSE(plainJson.contains("where")) << input;
    EXPECT_TRUE(fullJson.at("where").is_null()) << input;
    EXPECT_TRUE(fullJson.at("having").is_null()) << input;
    // The two conditions are null when absent, but the two lists are empty arrays, so a reader can
    // loop over them without a check.
    EXPECT_EQ(fullJson.at("groupBy"), Json::array()) << input;
    EXPECT_EQ(fullJson.at("orderBy"), Json::array()) << input;
    // Erasing by key does nothing when a key is missing, so the checks above are what proves that
    // the four members exist.
    for (const char* key : {"where", "groupBy", "having", "orderBy"}) fullJson.erase(key);
    EXPECT_EQ(fullJson, plainJson) << input;
  }
}

// With --json a refusal is a result like any other: one object on stdout, status 1 and an empty
// stderr. The status alone still tells whether the input was accepted.
TEST(CliJson, RefusalGoesIntoTheObject) {
  struct Row {
    std::string command;
    // The command line built from it adds --json as well, so rows that name --json here pass it
    // twice and show that repeating it does no harm.
    std::string option;  // besides --json
    std::string input;
    // The whole "error" string. Whether it ends in a line break depends on where the message comes
    // from: the two parse messages do, the other two don't.
    std::string error;
  };
  // Each input has exactly one fault on its first line, which the checks of the places below
  // depend on. The text output ends the procedure message with a line break that the JSON value
  // lacks, so substr cuts that last character off.
  const Row rows[] = {
      {"parse", "--json", "SELECT a FROM t ORDER BY a DESC, 2",
       "parse error (line 1): The ORDER BY clause is not supported in stored procedure "
       "queries\n"},
      {"parse", "--full", "SELECT a FROM t WHERE a BETWEEN 1 AND 2",
       "parse error (line 1): BETWEEN is not supported: write two comparisons joined by AND\n"},
      {"procedure", "--json", "<Procedure/>", kNotADocument.substr(0, kNotADocument.size() - 1)},
      {"spquery", "--json", "SELECT a FROM t",
       "This query specification is not a stored procedure query"},
  };
  for (const Row& row : rows) {
    // The row's option goes before --json and the input comes last, as one argument.
    const ToolRun run = kqdql({row.command, row.option, "--json", row.input});
    EXPECT_EQ(run.exitCode, 1) << describe(run);
    EXPECT_EQ(run.err, "") << row.command;
    const Json json = jsonOf(run);
    EXPECT_EQ(json.at("command").get<std::string>(), row.command);
    EXPECT_FALSE(json.at("accepted").get<bool>());
    EXPECT_EQ(json.at("error").get<std::string>(), row.error);
    // Beside the message, its places.
    const Json& errors = json.at("errors");
    // One fault gives one entry. An input whose single fault is reported several times, like the
    // bad byte in the text cases, would not fit this table.
    ASSERT_EQ(errors.size(), 1u) << run.out;
    EXPECT_EQ(errors.at(0).at("line").get<std::int64_t>(), 1);
    // Offsets count from 0 over the whole text and columns count from 1 within a line, so this
    // relation holds on the first line only. For "SELECT a FROM t" refused by spquery, the offset
    // is 0 and the column 1.
    EXPECT_EQ(errors.at(0).at("column").get<std::int64_t>(),
              1 + errors.at(0).at("offset").get<std::int64_t>());
    // Only the type is checked: the list of expected tokens is there for every error, also when
    // there is nothing to list.
    EXPECT_TRUE(errors.at(0).at("expected").is_array());
    // Just command, accepted, error and errors. A refused input must not leave parts of a
    // statement, such as columns, in the object.
    EXPECT_EQ(json.size(), 4u) << run.out;
  }
}

// A blank gives no token, and a whole procedure document is one token, however many names and
// quotes it has inside. That leaves two tokens for this text.
TEST(CliJson, TokensGiveKindPlaceAndText) {
  const ToolRun run = kqdql({"tokens", "--json", "a <Procedure name=\"p\"/>"});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  const Json json = jsonOf(run);
  EXPECT_EQ(json.at("command").get<std::string>(), "tokens");
  const Json& tokens = json.at("tokens");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens.at(1).at("kind").get<std::string>(), "document");
  // The name is at 0 and the blank at 1, so the document starts at 2. Its length is 21: 10 for
  // "<Procedure", 1 for the blank, 8 for the attribute and 2 for "/>".
  EXPECT_EQ(tokens.at(1).at("offset").get<std::int64_t>(), 2);
  EXPECT_EQ(tokens.at(1).at("length").get<std::int64_t>(), 21);
  EXPECT_EQ(tokens.at(1).at("text").get<std::string>(), "<Procedure name=\"p\"/>");
}

TEST(CliJson, ControlCharactersAndQuotesAreEscaped) {
  // After C++ has read the literal, the quoted name holds an a, the byte 1, a backslash with a
  // quote, a b, a tab and a c. The backslash keeps the inner quote from ending the name and is not
  // part of the name itself.
  const ToolRun run = kqdql({"parse", "--json", "SELECT \"a\x01\\\"b\tc\" FROM t"});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  EXPECT_NE(run.out.find(R"("name":"a\u0001\"b\tc")"), std::string::npos) << run.out;
  // Reading the same output back has to give the name's real characters, so the escaping loses
  // nothing.
  EXPECT_EQ(jsonOf(run).at("columns").at(0).at("name").get<std::string>(), "a\x01\"b\tc");
}

// The library's message names the refused byte, which on its own is not
// UTF-8 (the lead byte of a two-byte sequence); the text output shows it
// escaped, the JSON output replaces it.
TEST(CliJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // The letter is two bytes long, C3 A9, and stands in an unquoted name, where the tool refuses
  // its first byte.
  const std::string query = "SELECT a\xc3\xa9 FROM t";
  const ToolRun text = kqdql({"parse", query});
  EXPECT_EQ(text.exitCode, 1) << describe(text);
  // The text output writes the byte as a backslash, an x and two capital hex digits. The next
  // check makes sure that the raw byte doesn't appear in that place as well, where it would make
  // the message invalid UTF-8.
  EXPECT_NE(text.err.find("Invalid character in input '\\xC3'"), std::string::npos) << text.err;
  EXPECT_EQ(text.err.find("input '\xc3'"), std::string::npos) << text.err;

  const ToolRun run = kqdql({"parse", "--json", query});
  EXPECT_EQ(run.exitCode, 1) << describe(run);
  // The raw output must hold the replacement as an escape in plain ASCII. The check after it reads
  // the JSON back and expects EF BF BD, the UTF-8 form of the same character U+FFFD.
  EXPECT_NE(run.out.find(R"(Invalid character in input '\ufffd')"), std::string::npos) << run.out;
  EXPECT_NE(
      jsonOf(run).at("error").get<std::string>().find("Invalid character in input '\xef\xbf\xbd'"),
      std::string::npos);
}

TEST(CliJson, ProcedureGivesDescriptorAndDocument) {
  // The attributes are deliberately not in the order in which the library writes them: value comes
  // after formatString and prompt here but before them in the document expected below.
  const ToolRun run = kqdql(
      {"procedure", "--json",
       "<Procedure uid=\"1\" owner=\"dbo\" name=\"P\" type=\"query\"><Option name=\"ActiveFlux\" "
       "value=\"3\"/><Parameter name=\"t\" type=\"Time\" formatString=\"HH:mm\" prompt=\"When\" "
       "value=\"12:00\"/></Procedure>"});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  const Json json = jsonOf(run);
  EXPECT_EQ(json.at("kind").get<std::string>(), "procedure");
  const Json& procedure = json.at("procedure");
  EXPECT_EQ(procedure.at("uid").get<std::string>(), "1");
  // The input has no qualifier. The member is still there, as an empty string.
  EXPECT_EQ(procedure.at("qualifier").get<std::string>(), "");
  EXPECT_EQ(procedure.at("owner").get<std::string>(), "dbo");
  EXPECT_EQ(procedure.at("name").get<std::string>(), "P");
  EXPECT_EQ(procedure.at("type").get<std::string>(), "query");
  // Taken from the Option element and given as a number. A document without that option gives -1,
  // as the plain text case shows.
  EXPECT_EQ(procedure.at("activeFlux").get<double>(), 3);
  const Json& parameter = procedure.at("parameters").at(0);
  EXPECT_EQ(parameter.at("name").get<std::string>(), "t");
  EXPECT_EQ(parameter.at("type").get<std::string>(), "Time");
  // The input names no mode, and the descriptor fills in the default. The document below leaves
  // the mode out, so a default is not written back as if it had been given.
  EXPECT_EQ(parameter.at("mode").get<std::string>(), "In");
  EXPECT_EQ(parameter.at("value").get<std::string>(), "12:00");
  EXPECT_EQ(parameter.at("formatString").get<std::string>(), "HH:mm");
  EXPECT_EQ(parameter.at("prompt").get<std::string>(), "When");
  // This is the library's own writing of the descriptor, not the input text: attributes in fixed
  // order, one child element per line, two blanks of indentation. The breaks are LF CR, the
  // reverse of the CR LF in a written statement, so the two must not be unified.
  EXPECT_EQ(json.at("document").get<std::string>(),
            "<Procedure uid=\"1\" owner=\"dbo\" name=\"P\" type=\"query\">\n\r"
            "  <Option name=\"ActiveFlux\" value=\"3\"/>\n\r"
            "  <Parameter name=\"t\" type=\"Time\" value=\"12:00\" formatString=\"HH:mm\" "
            "prompt=\"When\"/>\n\r"
            "</Procedure>");
}

// A Parameter element can be the root of a document too. This one has no value and is accepted, as
// a RefCursor with mode Out; the String parameter without value and mode in the text cases is
// refused.
TEST(CliJson, LoneParameter) {
  const ToolRun run = kqdql({"procedure", "--json", "-"},
                            "<Parameter name=\"c\" type=\"RefCursor\" mode=\"Out\"/>");
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  const Json json = jsonOf(run);
  // "kind" tells a reader which of the two members to look for. Only the matching one is present,
  // and the next check makes sure of that.
  EXPECT_EQ(json.at("kind").get<std::string>(), "parameter");
  EXPECT_FALSE(json.contains("procedure"));
  EXPECT_EQ(json.at("parameter").at("type").get<std::string>(), "RefCursor");
  EXPECT_EQ(json.at("parameter").at("mode").get<std::string>(), "Out");
  EXPECT_EQ(json.at("document").get<std::string>(),
            "<Parameter name=\"c\" type=\"RefCursor\" mode=\"Out\"/>");
}

TEST(CliJson, SpQueryGivesColumnsProcedureAndCount) {
  const ToolRun run = kqdql({"spquery", "--json", kSpQueryText});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  const Json json = jsonOf(run);
  ASSERT_EQ(json.at("columns").size(), 2u);
  EXPECT_EQ(json.at("columns").at(1).at("name").get<std::string>(), "b");
  EXPECT_EQ(json.at("columns").at(1).at("alias").get<std::string>(), "c");
  // The JSON has the member even without an alias, while the text output of the same query leaves
  // the "table alias:" line out.
  EXPECT_EQ(json.at("tableAlias").get<std::string>(), "");
  EXPECT_EQ(json.at("procedure").at("name").get<std::string>(), "P");
  EXPECT_EQ(json.at("procedure").at("parameters").size(), 2u);
  // One less than the number of parameters just above: x is counted and the RefCursor y is not.
  EXPECT_EQ(json.at("nbCustomParams").get<double>(), 1);
}

// ---------------------------------------------------------------------------
// The shipped examples.

TEST(CliExamples, ProcedureDocumentIsWrittenBackByteForByte) {
  const std::string path = kExamples + "/orders-procedure.xml";
  const std::string document = readFile(path);
  // Guards the fixture itself. An editor or a checkout that converts line breaks would otherwise
  // show up as a puzzling difference in the comparison below, as if the tool were at fault.
  ASSERT_NE(document.find("\n\r"), std::string::npos) << "the file must keep its LF CR breaks";

  const ToolRun json = kqdql({"procedure", "--json", "-f", path});
  ASSERT_EQ(json.exitCode, 0) << describe(json);
  // The whole file is compared, so attribute order, indentation and the very last byte count as
  // well. The file has to stay in the exact form the library writes.
  EXPECT_EQ(jsonOf(json).at("document").get<std::string>(), document);

  // The long option form with "=", where the run above used -f. Both must read the same file.
  const ToolRun text = kqdql({"procedure", "--file=" + path});
  ASSERT_EQ(text.exitCode, 0) << describe(text);
  // The text output shows a value twice in different forms: decoded as "north & east" in the
  // parameter list and escaped as &amp; in the document. The document's LF CR breaks come out as
  // plain LF here, with two more blanks in front of each line, so only the JSON form keeps it byte
  // for byte.
  EXPECT_EQ(text.out,
            "procedure:\n"
            "  name: GetOrders\n"
            "  uid: 17\n"
            "  qualifier: SALES\n"
            "  owner: dbo\n"
            "  type:\n"
            "  active flux: 2\n"
            "parameters:\n"
            "  from_date: Date, In, value \"2008-01-01\", format \"yyyy-MM-dd\", prompt \"First "
            "order date\"\n"
            "  region: String, InOut, value \"north & east\"\n"
            "  total: Float64, Out\n"
            "  rows: RefCursor, In\n"
            "document:\n"
            "  <Procedure uid=\"17\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\">\n"
            "    <Option name=\"ActiveFlux\" value=\"2\"/>\n"
            "    <Parameter name=\"from_date\" type=\"Date\" value=\"2008-01-01\" "
            "formatString=\"yyyy-MM-dd\" prompt=\"First order date\"/>\n"
            "    <Parameter name=\"region\" type=\"String\" value=\"north &amp; east\" "
            "mode=\"InOut\"/>\n"
            "    <Parameter name=\"total\" type=\"Float64\" mode=\"Out\"/>\n"
            "    <Parameter name=\"rows\" type=\"RefCursor\"/>\n"
            "  </Procedure>\n");
}

// Plain parse treats the document as the name of a table and hands it through as text. Nothing in
// it is rewritten, unlike in the procedure command.
TEST(CliExamples, QueryParsesWithItsProcedureDocument) {
  const std::string path = kExamples + "/orders.dql";
  const ToolRun run = kqdql({"parse", "--json", "-f", path});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  const Json json = jsonOf(run);
  EXPECT_TRUE(json.at("distinct").get<bool>());
  ASSERT_EQ(json.at("columns").size(), 3u);
  EXPECT_EQ(json.at("columns").at(1).at("name").get<std::string>(), "customer");
  EXPECT_EQ(json.at("columns").at(1).at("alias").get<std::string>(), "buyer");
  // The document is full of blanks, quotes and names, and still counts as a single entry of the
  // FROM list.
  ASSERT_EQ(json.at("tables").size(), 1u);
  const Json& table = json.at("tables").at(0);
  EXPECT_TRUE(table.at("procedureDocument").get<bool>());
  EXPECT_EQ(table.at("alias").get<std::string>(), "o");
  // get returns a new string, and binding it to a const reference keeps it alive to the end of the
  // test.
  const std::string& name = table.at("name").get<std::string>();
  EXPECT_EQ(name.rfind("<Procedure uid=\"17\"", 0), 0u) << name;
  // The closing tag is 12 characters long. Together with the prefix check this shows that the name
  // covers the document from end to end, without the alias that follows it in the query.
  EXPECT_EQ(name.substr(name.size() - 12), "</Procedure>");
  // The document stands in the text as written, line breaks included.
  EXPECT_NE(readFile(path).find(name), std::string::npos);

  const ToolRun text = kqdql({"parse", "-f", path});
  ASSERT_EQ(text.exitCode, 0) << describe(text);
  // In the text output a placeholder takes the name's place and the document follows on its own
  // lines, four blanks in, so the alias stays easy to find.
  EXPECT_NE(text.out.find("tables:\n  [procedure document] AS o\n    <Procedure uid=\"17\""),
            std::string::npos)
      << text.out;
}

TEST(CliExamples, QueryIsAStoredProcedureQuery) {
  const ToolRun run = kqdql({"spquery", "-f", kExamples + "/orders.dql"});
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  // Only the beginning is compared: the columns in query order, then the alias, then the
  // procedure. The alias line depends on the query, and the descriptor's own fields are covered by
  // the procedure test.
  EXPECT_EQ(
      run.out.rfind(
          "columns:\n  order_id\n  customer AS buyer\n  total\ntable alias: o\nprocedure:\n", 0),
      0u)
      << run.out;
  // The two lines are searched for as one text, so the count has to follow directly after the last
  // parameter. It is 2, although the example procedure document above lists four parameters.
  EXPECT_NE(run.out.find("  rows: RefCursor, In\ncustom parameters: 2\n"), std::string::npos)
      << run.out;
}

// ---------------------------------------------------------------------------
// Large and arbitrary input: always exit 0 or 1, never a crash.

TEST(CliInput, MegabyteQueryOnStandardInput) {
  // Written before the loop because the first column has no comma in front of it; the loop adds c1
  // to c149999.
  std::string query = "SELECT c0";
  constexpr int kColumns = 150000;
  for (int i = 1; i < kColumns; ++i) query += ", c" + std::to_string(i);
  query += " FROM t";
  // Guards the test's own claim about size. The columns and the text around them come to 1,238,902
  // bytes, above the 1,048,576 required, but a smaller column count could quietly drop below it.
  ASSERT_GT(query.size(), 1u << 20);

  // Passed on standard input because operating systems limit the length of an argument.
  const ToolRun run = kqdql({"parse", "--json", "-"}, query);
  ASSERT_EQ(run.exitCode, 0) << describe(run);
  const Json json = jsonOf(run);
  // The full count shows that no column was lost or joined; the last name then shows that the
  // order held to the end.
  ASSERT_EQ(json.at("columns").size(), static_cast<std::size_t>(kColumns));
  EXPECT_EQ(json.at("columns").at(kColumns - 1).at("name").get<std::string>(), "c149999");
}

// Recursion without a limit could end in a crash on such input. The parser has to stop at its own
// limit and report an ordinary refusal, status 1.
TEST(CliInput, DeepNestingIsRefused) {
  const ToolRun run = kqdql({"parse", "-"}, std::string(20000, '(') + "SELECT a FROM t");
  ASSERT_TRUE(run.exited) << describe(run);
  EXPECT_EQ(run.exitCode, 1);
  // Refused at the 9999th parenthesis, long before the SELECT. The column follows from the depth
  // the parser allows, so changing that limit changes this number. Only the start is compared,
  // because the report may repeat the line of 20,015 characters.
  EXPECT_EQ(run.err.rfind("<stdin>:1:9999: error: parser stack overflow\n", 0), 0u)
      << run.err.substr(0, 200);
}

TEST(CliInput, OnlyTheTextBeforeTheFirstNulCounts) {
  // The length has to be given: built from the literal alone, the string would end at the NUL in
  // front and be empty. The 13 characters are the NUL and the 12 of " WHERE a = 1".
  const std::string tail("\0 WHERE a = 1", 13);
  // Plain parse refuses a WHERE clause, so status 0 is proof that the text after the NUL was not
  // read. Standard input is used because a command-line argument can't contain a NUL.
  const ToolRun parse = kqdql({"parse", "--json", "-"}, "SELECT a FROM t" + tail);
  EXPECT_EQ(parse.exitCode, 0) << describe(parse);
  EXPECT_EQ(jsonOf(parse).at("tables").at(0).at("name").get<std::string>(), "t");

  // The same tail after the root element would make the XML malformed, so acceptance again shows
  // that it was cut off.
  const ToolRun procedure = kqdql({"procedure", "--json", "-"}, "<Procedure name=\"P\"/>" + tail);
  EXPECT_EQ(procedure.exitCode, 0) << describe(procedure);
  EXPECT_EQ(jsonOf(procedure).at("document").get<std::string>(), "<Procedure name=\"P\"/>");
}

// Checks one run on arbitrary input: a clean exit with 0 or 1, nothing on
// stderr (so no sanitizer report either), and one JSON object that agrees
// with the exit status.
void expectCleanJsonRun(const ToolRun& run, const std::string& what) {
  // ASSERT ends only this function, not the test that called it, so the caller's loop goes on and
  // one run can report several failing inputs.
  ASSERT_TRUE(run.exited) << what << "\n" << describe(run);
  ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << what << "\n" << describe(run);
  // Holds for refusals too, since --json puts the error into the object. That is what makes any
  // stray text on stderr a failure.
  ASSERT_EQ(run.err, "") << what;
  const Json json = jsonOf(run);
  // The object and the status are two reports of one outcome. For instance, a refusal with status
  // 1 must carry "accepted": false.
  ASSERT_EQ(json.at("accepted").get<bool>(), run.exitCode == 0) << what;
}

TEST(CliInput, MegabyteOfRandomBytes) {
  // A fixed seed makes the bytes the same in each run, so a failure can be repeated. Another
  // standard library may still give other bytes, as the standard doesn't fix how a distribution
  // uses the generator.
  std::mt19937 random(1234);
  // Drawn as int because the standard doesn't allow the char types for this distribution. Both
  // bounds are included, so all 256 values can occur, NUL among them.
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(1 << 20, '\0');
  for (auto& b : bytes) b = static_cast<char>(byte(random));
  for (const char* command : {"parse", "procedure", "spquery"}) {
    expectCleanJsonRun(kqdql({command, "--json", "-"}, bytes), command);
    // The second run takes the path that prints reports as text, which has to cope with the same
    // bytes. Its stderr isn't compared, since a refusal is meant to write there.
    const ToolRun text = kqdql({command, "-"}, bytes);
    ASSERT_TRUE(text.exited && (text.exitCode == 0 || text.exitCode == 1)) << describe(text);
  }
}

// Short texts made of pieces of queries and documents, mixed at random,
// reach far more of the library than uniform random bytes do.
TEST(CliInput, RandomPiecesOfQueriesAndDocuments) {
  // Many pieces are broken on purpose: openings without an end, lone quotes, an unknown entity and
  // single bytes that are not UTF-8. The NUL is built with a count because the literal "\0" would
  // convert to an empty string. A piece can be listed twice to make it more frequent, as each
  // entry is equally likely.
  const std::vector<std::string> pieces = {"SELECT ",
                                           "DISTINCT ",
                                           "*",
                                           ", ",
                                           " FROM ",
                                           "a",
                                           "t.b",
                                           " AS ",
                                           "x",
                                           "(",
                                           ")",
                                           ";",
                                           " WHERE a = 1",
                                           " AND ",
                                           " OR NOT b IN (1, 2)",
                                           " HAVING c IS NULL x",
                                           " GROUP BY a",
                                           " ORDER BY a",
                                           "<Procedure",
                                           " name=\"P\"",
                                           ">",
                                           "/>",
                                           "</Procedure>",
                                           "<Parameter name=\"p\" type=\"Date\" value=\"1\"/>",
                                           "<Option name=\"ActiveFlux\" value=\"2\"/>",
                                           "'",
                                           "\"",
                                           "`",
                                           "\\",
                                           "\\u65",
                                           "/*",
                                           "*/",
                                           "\n",
                                           "\r",
                                           "\t",
                                           "&amp;",
                                           "&bogus;",
                                           "\xff",
                                           "\xc3",
                                           "\xe2\x82\xac",
                                           std::string(1, '\0'),
                                           "\x01",
                                           "0x1",
                                           "1,",
                                           ".5e-3"};
  // One generator serves all commands and is not reset between them, so each command gets its own
  // inputs. Adding a command or a piece, or changing the number of rounds, changes the inputs that
  // follow.
  std::mt19937 random(99);
  // The upper bound is included, hence the size less one; the size itself would index past the
  // end.
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  // Zero is possible too, so empty input is among the texts that may be tried.
  std::uniform_int_distribution<int> count(0, 24);
  const std::vector<std::vector<std::string>> commands = {
      {"parse"}, {"parse", "--full"}, {"procedure"}, {"spquery"}};
  // A copy, because the options are appended to it and the list of commands is const.
  for (std::vector<std::string> args : commands) {
    args.insert(args.end(), {"--json", "-"});
    // With four command lines this makes 160 runs of the program, each a process of its own.
    for (int round = 0; round < 40; ++round) {
      std::string input;
      // The count is drawn once, when the loop starts, and then counted down; each step draws a
      // piece from the same generator.
      for (int n = count(random); n > 0; --n) input += pieces[pick(random)];
      // The input goes into the failure message, so that a failing text can be taken from the
      // report and tried alone. Both forms of parse are labelled "parse" there, as only the first
      // argument is shown.
      expectCleanJsonRun(kqdql(args, input), args[0] + ": " + input);
    }
  }
}

}  // namespace
