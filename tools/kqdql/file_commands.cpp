/*
 * Splits files into statements and has the library read each one by itself. Checking goes on past
 * refused statements and unreadable files and sums them up in Totals, while formatting stops at
 * the first refusal. Diagnostics are placed in the whole file before they are shown, so a reader
 * can find them there. An unreadable file decides the exit status ahead of any refusal.
 */
#include "file_commands.h"

#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "diagnostic_output.h"
#include "input.h"
#include "json_writer.h"
#include "statement_format.h"
#include "statement_split.h"

namespace kqdql::cli {

namespace {

// How a message names a file.
std::string displayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

// The files to read: standard input when none is named.
std::vector<std::string> filesOf(const Options& options) {
  // The result holds at least one path, which runFormat() relies on when it takes front().
  return options.files.empty() ? std::vector<std::string>{"-"} : options.files;
}

// The library's diagnostics placed in the file; a refusal without any
// gets one at the statement, with the library's message.
std::vector<KQDiagnostic> placedDiagnostics(const StatementPlace& place, const kq_utf8string& error,
                                            const std::vector<KQDiagnostic>& diagnostics) {
  std::vector<KQDiagnostic> placed;
  for (const KQDiagnostic& diagnostic : diagnostics)
    placed.push_back(placeInText(diagnostic, place));
  // A refused statement must show at least one error, so one covering the whole statement is made
  // up here. Its message is the library's text or, if that is empty, a fixed sentence.
  if (placed.empty()) {
    KQDiagnostic whole;
    // printDiagnostics() ends the message with its own line feed and escapes any inside it, so
    // trailing ones are cut first: "bad\n\n" becomes "bad".
    std::string message = error.str();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    whole.message = message.empty() ? std::string("The library refused the statement") : message;
    whole.length = place.length;
    placed.push_back(placeInText(whole, place));
  }
  return placed;
}

void printRefusedStatement(std::ostream& err, const std::string& name, std::string_view text,
                           const StatementPlace& place,
                           const std::vector<KQDiagnostic>& diagnostics) {
  // The stretch is the statement itself, so with several statements on one line only the refused
  // one is printed.
  printDiagnostics(err, name, text, diagnostics, {place.offset, place.offset + place.length});
}

// {"file", "index", "line", "column", "offset", "length", "accepted", "errors"}.
void printStatementJson(std::ostream& out, const std::string& name, std::size_t index,
                        const StatementPlace& place, bool accepted,
                        const std::vector<KQDiagnostic>& diagnostics) {
  // Each statement gets its own writer and a complete object. The writer is flushed before the
  // line feed, which goes straight to out and must come after the object.
  JsonWriter json(out);
  json.beginObject()
      .key("file")
      .string(name)
      .key("index")
      .integer(static_cast<std::int64_t>(index))
      .key("line")
      .integer(place.line)
      .key("column")
      .integer(place.column)
      .key("offset")
      .integer(static_cast<std::int64_t>(place.offset))
      .key("length")
      .integer(static_cast<std::int64_t>(place.length))
      .key("accepted")
      .boolean(accepted);
  writeErrors(json, diagnostics);
  json.endObject().flush();
  out << '\n';
}

struct Totals {
  std::size_t statements = 0;
  std::size_t refused = 0;
};

void checkText(const Options& options, const std::string& name, std::string_view text,
               std::ostream& out, std::ostream& err, Totals& totals) {
  StatementSplitter splitter(text);
  StatementPlace place;
  // The index starts again at 1 for each text, whereas totals runs on across all files.
  for (std::size_t index = 1; splitter.next(place); ++index) {
    // The library sees only this statement's bytes, so the positions it reports must go through
    // placedDiagnostics() to fit the file.
    const kq_utf8string statement(std::string(statementText(text, place)));
    KQDataQueryLanguage parsed;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    const bool accepted =
        options.procedureQueries
            ? KQDataQueryLanguage::parse(statement, parsed, &error, &diagnostics)
            : KQDataQueryLanguage::parseStatement(statement, parsed, &error, &diagnostics);
    ++totals.statements;
    if (!accepted) ++totals.refused;
    const std::vector<KQDiagnostic> placed =
        accepted ? std::vector<KQDiagnostic>() : placedDiagnostics(place, error, diagnostics);
    // JSON gets a line for accepted statements too, with an empty errors list; the text form
    // mentions only refused ones.
    if (options.json) {
      printStatementJson(out, name, index, place, accepted, placed);
    } else if (!accepted) {
      printRefusedStatement(err, name, text, place, placed);
    }
  }
}

}  // namespace

int runCheck(const Options& options, std::ostream& out, std::ostream& err) {
  Totals totals;
  bool unreadable = false;
  std::string text, error;
  for (const std::string& path : filesOf(options)) {
    if (!readFile(path, text, error)) {
      err << "kqdql: " << escapeForTerminal(error) << '\n';
      unreadable = true;
      // The remaining files are still checked; the flag keeps the failure for the exit status.
      continue;
    }
    checkText(options, displayName(path), text, out, err, totals);
  }
  // The summary goes to err in JSON mode as well, so that out carries nothing but JSON Lines.
  err << totals.statements << (totals.statements == 1 ? " statement, " : " statements, ")
      << totals.refused << " refused\n";
  // Takes precedence over refusals: one unreadable file and two refused statements give ExitUsage,
  // not ExitRefused.
  if (unreadable) return ExitUsage;
  return totals.refused == 0 ? ExitSuccess : ExitRefused;
}

int runFormat(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string path = filesOf(options).front();
  std::string text, error;
  if (!readFile(path, text, error)) {
    err << "kqdql: " << escapeForTerminal(error) << '\n';
    return ExitUsage;
  }
  RefusedStatement refused;
  const LineEnds ends = options.lineFeeds ? LineEnds::Lf : LineEnds::CrLf;
  // Pieces go to out as they are produced, so the statements before a refused one have already
  // been written when this returns false.
  if (formatStatements(
          text, ends, [&out](std::string_view piece) { out << piece; }, &refused))
    return ExitSuccess;
  // Diagnostics found in refused are shown as they stand; only a refusal without any goes through
  // placedDiagnostics(), which makes one for the whole statement.
  const std::vector<KQDiagnostic> shown = refused.diagnostics.empty()
                                              ? placedDiagnostics(refused.place, refused.error, {})
                                              : refused.diagnostics;
  // The statements before it come first, on a terminal too.
  out.flush();
  printRefusedStatement(err, displayName(path), text, refused.place, shown);
  return ExitRefused;
}

}  // namespace kqdql::cli
