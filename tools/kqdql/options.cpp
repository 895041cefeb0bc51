#include "options.h"

#include <cstring>

namespace kqdql::cli {

namespace {

constexpr const char kUsage[] =
    "Usage: kqdql parse [--json] [TEXT | -f FILE | -]\n"
    "       kqdql procedure [--json] [TEXT | -f FILE | -]\n"
    "       kqdql spquery [--json] [TEXT | -f FILE | -]\n"
    "       kqdql --help | --version\n";

constexpr const char kHelp[] =
    "Usage: kqdql parse [--json] [TEXT | -f FILE | -]\n"
    "       kqdql procedure [--json] [TEXT | -f FILE | -]\n"
    "       kqdql spquery [--json] [TEXT | -f FILE | -]\n"
    "       kqdql --help | --version\n"
    "\n"
    "Runs the kqdql library on one input and shows what it makes of it.\n"
    "\n"
    "Commands:\n"
    "  parse      parse a DQL query; show the statement and the DQL the library\n"
    "             renders from it\n"
    "  procedure  read a procedure document (or a lone parameter document); show\n"
    "             the descriptor and the document the library writes back\n"
    "  spquery    read a stored-procedure query (a DQL query whose FROM clause\n"
    "             holds a procedure document); show its columns, the procedure,\n"
    "             its parameters and the custom-parameter count\n"
    "\n"
    "Input (exactly one):\n"
    "  TEXT            the input itself, as one argument\n"
    "  -f, --file FILE read the input from FILE\n"
    "  -               read the input from standard input\n"
    "  The bytes are handed to the library unchanged; it reads up to the first\n"
    "  NUL byte. Use -- before a TEXT that begins with a dash.\n"
    "\n"
    "Options:\n"
    "  --json      print one JSON object on standard output instead of text\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the library version and exit\n"
    "\n"
    "Text output (for people; line breaks inside the library's texts are shown\n"
    "as plain line feeds, and multi-line texts are indented under their label):\n"
    "  parse      \"distinct: yes|no\", \"all columns: yes|no\", \"columns:\" with one\n"
    "             \"  name [AS alias]\" line per column, \"tables:\" likewise; a\n"
    "             table that holds a procedure document shows\n"
    "             \"  [procedure document] [AS alias]\" and the document below it;\n"
    "             then \"DQL:\" and the rendered query\n"
    "  procedure  \"procedure:\" with name, uid, qualifier, owner, type and active\n"
    "             flux, then \"parameters:\" with one line per parameter\n"
    "             \"  name: Type, Mode[, value \"...\"][, format \"...\"][, prompt \"...\"]\";\n"
    "             for a parameter document \"parameter:\" and its line instead;\n"
    "             then \"document:\" and the document written back\n"
    "  spquery    \"columns:\", \"procedure:\" and \"parameters:\" as above, then\n"
    "             \"custom parameters: N\"\n"
    "  A list without items is shown as \"none\" after its label.\n"
    "\n"
    "JSON output (for scripts; texts byte for byte, bytes that are not UTF-8 as\n"
    "U+FFFD):\n"
    "  {\"command\": ..., \"accepted\": true|false, ...}. When accepted, parse adds\n"
    "  \"distinct\", \"allColumns\", \"columns\" [{\"name\", \"alias\"}], \"tables\"\n"
    "  [{\"name\", \"alias\", \"procedureDocument\"}] and \"dql\"; procedure adds \"kind\"\n"
    "  (\"procedure\" or \"parameter\"), \"procedure\" or \"parameter\", and \"document\";\n"
    "  spquery adds \"columns\", \"procedure\" and \"nbCustomParams\". A procedure is\n"
    "  {\"uid\", \"qualifier\", \"owner\", \"name\", \"type\", \"activeFlux\",\n"
    "  \"parameters\"}; a parameter {\"name\", \"type\", \"mode\", \"value\",\n"
    "  \"formatString\", \"prompt\"}. When refused, \"error\" holds the message.\n"
    "\n"
    "Exit status:\n"
    "  0  the input was accepted\n"
    "  1  the library refused the input; its message goes to standard error\n"
    "     (with --json, into \"error\")\n"
    "  2  usage error: unknown command or option, missing or unreadable input\n";

bool commandFromName(const char* name, Command& command) {
  if (std::strcmp(name, "parse") == 0) {
    command = Command::Parse;
  } else if (std::strcmp(name, "procedure") == 0) {
    command = Command::Procedure;
  } else if (std::strcmp(name, "spquery") == 0) {
    command = Command::SpQuery;
  } else {
    return false;
  }
  return true;
}

// Records one input source; a second one is a usage error.
bool setSource(Options& options, InputSource source, std::string argument, std::string& error) {
  if (options.source != InputSource::None) {
    error = "give only one input: TEXT, -f FILE or -";
    return false;
  }
  options.source = source;
  options.argument = std::move(argument);
  return true;
}

// A word that is not an option: the command first, then the TEXT.
bool takeWord(Options& options, const char* word, std::string& error) {
  if (options.command == Command::None) {
    if (!commandFromName(word, options.command)) {
      error = std::string("unknown command '") + word + "'";
      return false;
    }
    return true;
  }
  return setSource(options, InputSource::Argument, word, error);
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  options = Options();
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (optionsEnded || arg[0] != '-') {
      if (!takeWord(options, arg, error)) return false;
    } else if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
    } else if (std::strcmp(arg, "-") == 0) {
      if (!setSource(options, InputSource::StandardInput, std::string(), error)) return false;
    } else if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
      options.help = true;
      return true;
    } else if (std::strcmp(arg, "--version") == 0) {
      options.version = true;
      return true;
    } else if (std::strcmp(arg, "--json") == 0) {
      options.json = true;
    } else if (std::strcmp(arg, "-f") == 0 || std::strcmp(arg, "--file") == 0) {
      if (i + 1 >= argc) {
        error = std::string("option '") + arg + "' needs a FILE";
        return false;
      }
      if (!setSource(options, InputSource::File, argv[++i], error)) return false;
    } else if (std::strncmp(arg, "--file=", 7) == 0) {
      if (!setSource(options, InputSource::File, arg + 7, error)) return false;
    } else {
      error = std::string("unknown option '") + arg + "'";
      return false;
    }
  }
  return true;
}

const char* helpText() { return kHelp; }

const char* usageText() { return kUsage; }

}  // namespace kqdql::cli
