/*
 * Turns the command line into an Options value and puts the help together from text parts.
 * parseOptions walks the arguments once: words go to takeWord, single inputs to setSource, and
 * flags are merely noted, because the command they belong to may come later. checkCommandOptions
 * then judges the flags against the command and moves what check and format read into the file
 * list. The help parts are kept apart so that the whole help and the help of one command are built
 * from the same strings.
 */
#include "options.h"

#include <cstring>

#include "lsp/lsp_help.h"

namespace kqdql::cli {

namespace {

// The usage lines, the first after "Usage: ", the others after "  or:  ".
constexpr const char kUsageFirst[] = "Usage: ";
// As wide as "Usage: ", seven characters, so the commands line up below each other.
constexpr const char kUsageNext[] = "  or:  ";
// Each usage line brings its own line feed, as usageText joins the parts with nothing between
// them. The brackets name alternatives: setSource refuses a second input.
constexpr const char kUsageParse[] = "kqdql parse [--full] [--json] [TEXT | -f FILE | -]\n";
constexpr const char kUsageProcedure[] = "kqdql procedure [--json] [TEXT | -f FILE | -]\n";
constexpr const char kUsageSpQuery[] = "kqdql spquery [--json] [TEXT | -f FILE | -]\n";
constexpr const char kUsageTokens[] = "kqdql tokens [--json] [TEXT | -f FILE | -]\n";
// FILE... stands for a list here; the words after check are collected, not refused after the
// first.
constexpr const char kUsageCheck[] = "kqdql check [--procedure-queries] [--json] [FILE... | -]\n";
// Neither --json nor a second FILE is offered, in step with what checkCommandOptions refuses.
constexpr const char kUsageFormat[] = "kqdql format [--lf] [FILE | -]\n";
constexpr const char kUsageHelp[] = "kqdql help [COMMAND]\n";
constexpr const char kUsageOptions[] = "kqdql --help | --version\n";

// Begins with a line feed for the empty line after the usage, which ends with its own. The other
// section headings do the same, so sections can be left out without stray gaps.
constexpr const char kSummary[] =
    "\n"
    "Runs the kqdql library on one input and shows what it makes of it, or\n"
    "checks and formats files of DQL statements.\n";

constexpr const char kCommandsHeading[] = "\nCommands:\n";
// In these entries the text begins after 13 characters: two blanks, then the name filled up to
// eleven. Continuation lines are indented by 13 blanks to match, and a new entry should keep that
// column.
constexpr const char kAboutParse[] =
    "  parse      parse a DQL query; show the statement and the DQL the library\n"
    "             renders from it. Without --full only the select list and FROM\n"
    "             are read, as in a stored-procedure query; other clauses are\n"
    "             refused\n";
constexpr const char kAboutProcedure[] =
    "  procedure  read a procedure document (or a lone parameter document); show\n"
    "             the descriptor and the document the library writes back\n";
constexpr const char kAboutSpQuery[] =
    "  spquery    read a stored-procedure query (a DQL query whose FROM clause\n"
    "             holds a procedure document); show its columns, the table's\n"
    "             alias, the procedure, its parameters and the custom-parameter\n"
    "             count\n";
constexpr const char kAboutTokens[] =
    "  tokens     show the tokens of a DQL text as an editor colours them,\n"
    "             comments and procedure documents included\n";
// The rule for separating statements is told here, and the format entry refers back to it. The
// help of format alone does not include this text.
constexpr const char kAboutCheck[] =
    "  check      read files of DQL statements separated by \";\" and report every\n"
    "             statement the library refuses (a \";\" inside quoted text, a\n"
    "             comment or a procedure document does not separate; empty\n"
    "             statements are skipped). Each statement is read as parse --full\n"
    "             reads it, with --procedure-queries as parse reads it\n";
constexpr const char kAboutFormat[] =
    "  format     write each statement of a file as the library renders it,\n"
    "             statements separated as check separates them; the run stops at\n"
    "             the first statement the library refuses\n";
constexpr const char kAboutHelp[] =
    "  help       print the help of one command (COMMAND --help does the same)\n";

// Printed whole in the help of each command that commandHelpText describes, so it has to tell the
// single-input commands from check and format itself. What it says of a terminal is carried out by
// run in main.cpp, and the two must change together.
constexpr const char kInput[] =
    "\n"
    "Input (at most one):\n"
    "  TEXT             the input itself, as one argument\n"
    "  -f, --file FILE  read the input from FILE\n"
    "  -                read the input from standard input\n"
    "  With none of these the input is standard input, unless it is a\n"
    "  terminal: then the usage is printed and the exit status is 2.\n"
    "  The bytes are handed to the library unchanged; it reads up to the first\n"
    "  NUL byte. Use -- before a TEXT that begins with a dash. A TEXT that names\n"
    "  an existing file is still read as DQL text, with a note on standard\n"
    "  error.\n"
    "  check and format read FILE arguments instead (- for standard input);\n"
    "  with none, standard input.\n";

constexpr const char kOptionsHeading[] = "\nOptions:\n";
// An option of one command has its own string, which helpOf can hand out alone; the command in
// parentheses serves the full list, where all of them stand together.
constexpr const char kOptionFull[] =
    "  --full      (parse) read the whole statement, WHERE, GROUP BY, HAVING and\n"
    "              ORDER BY included, and show every clause\n";
// The name is too long for the option column, so its text starts on the next line, at the same 14
// characters as the others.
constexpr const char kOptionProcedureQueries[] =
    "  --procedure-queries\n"
    "              (check) read each statement as a stored-procedure query: the\n"
    "              select list and FROM only, as parse without --full\n";
constexpr const char kOptionLineFeeds[] =
    "  --lf        (format) end lines with LF instead of the library's CR LF\n";
// The options shown with every command. That includes the help of format, hence the words "not
// format" at --json, which format refuses.
constexpr const char kOptions[] =
    "  --json      print JSON on standard output instead of text (not format)\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version of the kqdql library and exit\n";

constexpr const char kTextHeading[] =
    "\n"
    "Text output (for people; line breaks inside the library's texts are shown\n"
    "as plain line feeds, and multi-line texts are indented under their label):\n";
// Describes output made by printText, so a change to the labels there needs one here too.
constexpr const char kTextParse[] =
    "  parse      \"distinct: yes|no\", \"all columns: yes|no\", \"columns:\" with one\n"
    "             \"  name [AS alias]\" line per column, \"tables:\" likewise; a\n"
    "             table that holds a procedure document shows\n"
    "             \"  [procedure document] [AS alias]\" and the document below it;\n"
    "             with --full then \"where:\" and \"having:\", each followed by its\n"
    "             connective (AND or OR) or \"none\", one \"  [NOT ]left op right\"\n"
    "             line per predicate and \"  nested: AND|OR\" with the nested\n"
    "             condition two blanks deeper below it (from the ninth level on\n"
    "             no deeper, the line reading \"nested (level N): AND|OR\"),\n"
    "             \"group by:\" with one\n"
    "             \"  column\" line per item and \"order by:\" with one\n"
    "             \"  column [ASC|DESC]\" line per item; then \"DQL:\" and the\n"
    "             rendered query\n";
constexpr const char kTextProcedure[] =
    "  procedure  \"procedure:\" with name, uid, qualifier, owner, type and active\n"
    "             flux, then \"parameters:\" with one line per parameter\n"
    "             \"  name: Type, Mode[, value \"...\"][, format \"...\"][, prompt \"...\"]\";\n"
    "             for a parameter document \"parameter:\" and its line instead;\n"
    "             then \"document:\" and the document written back\n";
// "As above" points to the parse and procedure entries, which come earlier in the full help.
constexpr const char kTextSpQuery[] =
    "  spquery    \"columns:\" as above, \"table alias: ALIAS\" when the document\n"
    "             has one, \"procedure:\" with the fields that are not empty (and\n"
    "             the active flux unless it is -1), \"parameters:\" as above, then\n"
    "             \"custom parameters: N\"\n";
constexpr const char kTextTokens[] =
    "  tokens     one line per token: \"LINE:COLUMN KIND TEXT\", KIND one of keyword,\n"
    "             name, quoted, number, operator, punctuation, comment, document,\n"
    "             invalid\n";
constexpr const char kTextCheck[] =
    "  check      nothing on standard output; the errors of each refused statement\n"
    "             as a refusal shows them, placed in its file, then the summary\n"
    "             \"N statements, M refused\" on standard error\n";
constexpr const char kTextFormat[] =
    "  format     each statement as the library renders it, followed by \";\", a\n"
    "             line end and an empty line, the last by its line end alone; a\n"
    "             refused statement is shown as check shows it, on standard error\n";
// The doubled backslash is C++ escaping: the help shows \xHH. This part applies to several
// commands and follows the text of each of them.
constexpr const char kTextRefusal[] =
    "  A refusal shows each error as \"INPUT:LINE:COLUMN: error: MESSAGE\" (INPUT\n"
    "  the file, <stdin> or <text>), the line of input with a caret line under\n"
    "  the place, and \"expected: ...\" after a syntax error (punctuation and\n"
    "  operators in quotes: ',', ';', GROUP, ...). In every text output control\n"
    "  bytes and bytes that are not UTF-8 are shown as \\xHH.\n";
constexpr const char kTextNone[] = "  A list without items is shown as \"none\" after its label.\n";

// Ends in "When accepted:", so the entry of a command has to follow directly. That is why
// commandHelpText drops the heading together with an empty entry.
constexpr const char kJsonHeading[] =
    "\n"
    "JSON output (for scripts; texts byte for byte, bytes that are not UTF-8 as\n"
    "U+FFFD):\n"
    "  {\"command\": ..., \"accepted\": true|false, ...}. When refused, \"error\"\n"
    "  holds the message and \"errors\" [{\"line\", \"column\", \"offset\",\n"
    "  \"length\", \"message\", \"expected\"}] its places. When accepted:\n";
constexpr const char kJsonParse[] =
    "  parse      adds \"distinct\", \"allColumns\", \"columns\" [{\"name\", \"alias\"}],\n"
    "             \"tables\" [{\"name\", \"alias\", \"procedureDocument\"}] and \"dql\";\n"
    "             with --full also \"where\" and \"having\" (a condition, or null\n"
    "             without the clause), \"groupBy\" [{\"column\"}] and \"orderBy\"\n"
    "             [{\"column\", \"sortOrder\"}] (\"ASC\", \"DESC\" or null). A\n"
    "             condition is {\"operator\", \"expressions\" [{\"negated\", \"left\",\n"
    "             \"op\", \"right\"}], \"nested\"}: \"operator\" \"AND\" or \"OR\", \"op\"\n"
    "             as DQL writes it (\"=\", \"<>\", \">\", \">=\", \"<\", \"<=\", \"LIKE\",\n"
    "             \"IS NULL\", \"IS NOT NULL\", \"IN\"), \"nested\" a condition or null\n";
constexpr const char kJsonProcedure[] =
    "  procedure  adds \"kind\" (\"procedure\" or \"parameter\"), \"procedure\" or\n"
    "             \"parameter\", and \"document\"\n";
constexpr const char kJsonSpQuery[] =
    "  spquery    adds \"columns\", \"tableAlias\", \"procedure\" and \"nbCustomParams\"\n";
constexpr const char kJsonTokens[] =
    "  tokens     adds \"tokens\" [{\"kind\", \"line\", \"column\", \"offset\",\n"
    "             \"length\", \"text\"}]\n";
// Differs from the other entries in giving one object per statement, so it lists all the fields
// instead of those it adds.
constexpr const char kJsonCheck[] =
    "  check      one object per line and statement (JSON Lines), not one per run:\n"
    "             {\"file\", \"index\", \"line\", \"column\", \"offset\", \"length\",\n"
    "             \"accepted\", \"errors\"}, \"index\" from 1, the place that of the\n"
    "             statement in its file from its first token to its last, the\n"
    "             errors placed in the file; no summary\n";
// Explains the objects that the entries above merely name, so it comes after them. It follows each
// command's JSON entry, whether or not that entry mentions a procedure.
constexpr const char kJsonShapes[] =
    "  A procedure is {\"uid\", \"qualifier\", \"owner\", \"name\", \"type\",\n"
    "  \"activeFlux\", \"parameters\"}; a parameter {\"name\", \"type\", \"mode\",\n"
    "  \"value\", \"formatString\", \"prompt\"}.\n";

// Tells scripts what the statuses mean; the numbers are written out here and do not follow the
// constants that the commands return.
constexpr const char kExitStatus[] =
    "\n"
    "Exit status:\n"
    "  0  the input was accepted (check: every statement)\n"
    "  1  the library refused the input; its message goes to standard error\n"
    "     (with --json, into \"error\"); check: some statement was refused;\n"
    "     format: it stopped at a refused statement\n"
    "  2  usage error: unknown command or option, missing or unreadable input\n";

// The parts of the help that belong to one command.
struct CommandHelp {
  // All five point to the string constants above or to literals, so copies of the struct need no
  // ownership.
  const char* usage;
  const char* about;
  const char* text;
  // Empty for a command without JSON output, which removes the whole JSON section from its help.
  const char* json;
  // The command's own option; when empty, the help lists just the common ones.
  const char* options;
};

// There is no default case, so a compiler can warn when a new command has no entry. Parse and None
// share the return after the switch, though commandHelpText answers None before it gets here.
CommandHelp helpOf(Command command) {
  switch (command) {
    case Command::Procedure:
      return {kUsageProcedure, kAboutProcedure, kTextProcedure, kJsonProcedure, ""};
    case Command::SpQuery:
      return {kUsageSpQuery, kAboutSpQuery, kTextSpQuery, kJsonSpQuery, ""};
    case Command::Tokens:
      return {kUsageTokens, kAboutTokens, kTextTokens, kJsonTokens, ""};
    case Command::Check:
      return {kUsageCheck, kAboutCheck, kTextCheck, kJsonCheck, kOptionProcedureQueries};
    case Command::Format:
      return {kUsageFormat, kAboutFormat, kTextFormat, "", kOptionLineFeeds};
    case Command::Parse:
    case Command::None:
      break;
  }
  return {kUsageParse, kAboutParse, kTextParse, kJsonParse, kOptionFull};
}

// Decides where words, -f and - go: into the list of files for these two commands, into the one
// input source for the rest. It is false for Command::None, so the answer can change once the
// command word has been read.
bool takesFiles(Command command) { return command == Command::Check || command == Command::Format; }

// Compares exactly, case included, and leaves command untouched when it returns false. "help" is
// missing on purpose of the callers' order: takeWord looks for it first, and only where a command
// may stand.
bool commandFromName(const char* name, Command& command) {
  if (std::strcmp(name, "parse") == 0) {
    command = Command::Parse;
  } else if (std::strcmp(name, "procedure") == 0) {
    command = Command::Procedure;
  } else if (std::strcmp(name, "spquery") == 0) {
    command = Command::SpQuery;
  } else if (std::strcmp(name, "tokens") == 0) {
    command = Command::Tokens;
  } else if (std::strcmp(name, "check") == 0) {
    command = Command::Check;
  } else if (std::strcmp(name, "format") == 0) {
    command = Command::Format;
  } else {
    return false;
  }
  return true;
}

// Records one input source; a second one is a usage error.
bool setSource(Options& options, InputSource source, std::string argument, std::string& error) {
  // Any second source is refused, even the same one again, so "-f a -f b" fails and does not let
  // the last one win.
  if (options.source != InputSource::None) {
    error = "give only one input: TEXT, -f FILE or -";
    return false;
  }
  options.source = source;
  options.argument = std::move(argument);
  return true;
}

// A word that is not an option: the command first, then the TEXT; after
// "help", the command whose help is asked for.
bool takeWord(Options& options, const char* word, std::string& error) {
  // Comes first because "help" changes what the next words mean. For "help parse" the first word
  // sets help with no command, the second sets Parse, and a third would be refused just below.
  if (options.help) {
    if (options.command != Command::None) {
      error = "help takes one COMMAND";
      return false;
    }
    if (!commandFromName(word, options.command)) {
      error = std::string("unknown command '") + word + "'";
      return false;
    }
    return true;
  }
  if (options.command == Command::None) {
    // Recognized only in the command's place: in "parse help" the command is already known, and
    // "help" becomes the TEXT.
    if (std::strcmp(word, "help") == 0) {
      options.help = true;
      return true;
    }
    // A command found here is stored straight in options, so the next word takes one of the paths
    // below.
    if (!commandFromName(word, options.command)) {
      error = std::string("unknown command '") + word + "'";
      return false;
    }
    return true;
  }
  if (takesFiles(options.command)) {
    // Names are collected in the order given and not opened here; a missing file is no error of
    // parsing.
    options.files.emplace_back(word);
    return true;
  }
  // With a single-input command a second word ends up here too and fails in setSource, as in
  // "parse a b", often a sign of a missing quote.
  return setSource(options, InputSource::Argument, word, error);
}

// The options that belong to one command, each refused with the others.
bool checkCommandOptions(Options& options, std::string& error) {
  // The word "help" makes the other options meaningless, so they are not judged. Without a command
  // there is nothing to judge them by, and run reports the missing command.
  if (options.help || options.command == Command::None) return true;
  // Returns false so that setting the message and failing fit in one return statement.
  const auto refuse = [&error](const char* option, const char* command) {
    error = std::string("option '") + option + "' is only for " + command;
    return false;
  };
  // Each test names the one command that has the option, so a new command refuses these options
  // without a change here.
  if (options.full && options.command != Command::Parse) return refuse("--full", "parse");
  if (options.procedureQueries && options.command != Command::Check)
    return refuse("--procedure-queries", "check");
  if (options.lineFeeds && options.command != Command::Format) return refuse("--lf", "format");
  // --json is refused with just this command, so the message names the command and not an owner of
  // the option.
  if (options.json && options.command == Command::Format) {
    error = "format has no JSON output";
    return false;
  }
  // A source given before the command is still in options.source, as the command was unknown then.
  // In "-f a.dql check b.dql" a.dql is the source and b.dql the list; inserting at the front gives
  // a.dql, b.dql, the order typed.
  if (!takesFiles(options.command)) return true;
  // -f FILE and - name files here too.
  if (options.source == InputSource::File)
    options.files.insert(options.files.begin(), options.argument);
  // Standard input stays in the list as "-", the same name it gets when it follows the command.
  if (options.source == InputSource::StandardInput)
    options.files.insert(options.files.begin(), "-");
  // The input now stands in the list, so the single source is cleared and holds no second copy.
  options.source = InputSource::None;
  options.argument.clear();
  // Counted after the move above, so "-f a format b" is seen as two files. An empty list passes
  // and means standard input.
  if (options.command == Command::Format && options.files.size() > 1) {
    error = "format takes one FILE";
    return false;
  }
  return true;
}

}  // namespace

// Starts from a fresh Options, so earlier contents are lost. On false, error holds the message and
// options may be half filled, so the caller should not use it.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  options = Options();
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // An empty argument begins with its terminating zero, not a dash, and so counts as a word: an
    // empty TEXT can be given. After "--" everything is a word, dashes or not.
    if (optionsEnded || arg[0] != '-') {
      if (!takeWord(options, arg, error)) return false;
    } else if (std::strcmp(arg, "--") == 0) {
      // The marker itself is not stored; a second "--" is then an ordinary word.
      optionsEnded = true;
    } else if (std::strcmp(arg, "-") == 0 && takesFiles(options.command) && !options.help) {
      // Goes straight into the list to keep its place among the files: "check a - b" reads
      // standard input second.
      options.files.emplace_back(arg);
    } else if (std::strcmp(arg, "-") == 0) {
      // Also taken when the command is not known yet; checkCommandOptions moves it into the list
      // if check or format follows.
      if (!setSource(options, InputSource::StandardInput, std::string(), error)) return false;
    } else if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
      // Returns at once, so later arguments are neither read nor checked. The command seen so far
      // selects the page: "parse --help" shows that of parse, "--help parse" the whole help.
      options.help = true;
      return true;
    } else if (std::strcmp(arg, "--version") == 0) {
      options.version = true;
      return true;
    } else if (std::strcmp(arg, "--json") == 0) {
      // This flag and the next three are stored without a look at the command, which lets "--full
      // parse TEXT" work as well as "parse --full TEXT".
      options.json = true;
    } else if (std::strcmp(arg, "--full") == 0) {
      options.full = true;
    } else if (std::strcmp(arg, "--procedure-queries") == 0) {
      options.procedureQueries = true;
    } else if (std::strcmp(arg, "--lf") == 0) {
      options.lineFeeds = true;
    } else if (std::strcmp(arg, "-f") == 0 || std::strcmp(arg, "--file") == 0) {
      // Checked before either branch below steps to the next argument, so argv[++i] stays inside
      // the array.
      if (i + 1 >= argc) {
        error = std::string("option '") + arg + "' needs a FILE";
        return false;
      }
      if (takesFiles(options.command) && !options.help) {
        // The increment makes the loop pass over the name, which is taken as it is even when it
        // begins with a dash.
        options.files.emplace_back(argv[++i]);
      } else if (!setSource(options, InputSource::File, argv[++i], error))
        return false;
    } else if (std::strncmp(arg, "--file=", 7) == 0 && takesFiles(options.command)) {
      // Seven is the length of "--file=", so "--file=a.dql" yields "a.dql"; nothing after the sign
      // yields an empty name.
      options.files.emplace_back(arg + 7);
    } else if (std::strncmp(arg, "--file=", 7) == 0) {
      if (!setSource(options, InputSource::File, arg + 7, error)) return false;
    } else {
      // Short options cannot be joined: an argument such as "-hf" matches no test above and ends
      // here.
      error = std::string("unknown option '") + arg + "'";
      return false;
    }
  }
  // Waits until the loop is done, when both the command and all the flags are known.
  return checkCommandOptions(options, error);
}

std::string usageText() {
  // The first part is made a std::string because two character arrays cannot be added; from there
  // each + appends.
  return std::string(kUsageFirst) + kUsageParse + kUsageNext + kUsageProcedure + kUsageNext +
         kUsageSpQuery + kUsageNext + kUsageTokens + kUsageNext + kUsageCheck + kUsageNext +
         kUsageFormat + kUsageNext + lsp::kUsageLsp + kUsageNext + kUsageHelp + kUsageNext +
         kUsageOptions;
}

std::string helpText() {
  // Keeps the commands in one order in every section. A new command needs its parts added here as
  // well as in helpOf, as the two lists are separate.
  return usageText() + kSummary + kCommandsHeading + kAboutParse + kAboutProcedure + kAboutSpQuery +
         kAboutTokens + kAboutCheck + kAboutFormat + lsp::kAboutLsp + kAboutHelp + kInput +
         kOptionsHeading + kOptionFull + kOptionProcedureQueries + kOptionLineFeeds + kOptions +
         kTextHeading + kTextParse + kTextProcedure + kTextSpQuery + kTextTokens + kTextCheck +
         kTextFormat + kTextNone + kTextRefusal + kJsonHeading + kJsonParse + kJsonProcedure +
         kJsonSpQuery + kJsonTokens + kJsonCheck + kJsonShapes + lsp::kLspHelp + kExitStatus;
}

std::string commandHelpText(Command command) {
  // No command asks for the full help, which covers all of them.
  if (command == Command::None) return helpText();
  const CommandHelp help = helpOf(command);
  // For format help.json is "", so json stays empty and the result goes from the text section
  // straight to the exit status.
  const std::string json =
      *help.json == '\0' ? std::string() : std::string(kJsonHeading) + help.json + kJsonShapes;
  // Follows the section order of helpText with one command's parts in place of the full lists, so
  // both read alike.
  return std::string(kUsageFirst) + help.usage + kSummary + kCommandsHeading + help.about + kInput +
         kOptionsHeading + help.options + kOptions + kTextHeading + help.text + kTextNone +
         kTextRefusal + json + kExitStatus;
}

}  // namespace kqdql::cli
