// The kqdql tool's own work on files of statements, as growth families:
// check (split, then each statement read on its own), format, and the
// tokens streamed a window at a time, on many statements and on one long
// one.
#include <memory>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "cases.h"
#include "statement_format.h"
#include "statement_split.h"
#include "token_stream.h"

namespace kqdql::bench {

namespace {

using Query = KQDataQueryLanguage;

// count statements with a quoted ";", a comment and a document, one a line.
std::string statementsFile(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += "SELECT a, 'x;y' AS b /* ; */ FROM t" + std::to_string(i) +
            (i % 10 == 0 ? ", <Procedure name='p;'/> AS d" : "") + " WHERE c = 1 AND d > 2;\n";
  }
  return text;
}

// One statement of count columns: SELECT c, c, ... FROM t.
std::string longStatementFile(std::size_t count) {
  std::string text = "SELECT c";
  for (std::size_t i = 1; i < count; ++i) text += ", c";
  return text + " FROM t;\n";
}

// What check does without its output: true when every statement reads.
bool checkAll(const std::string& text) {
  cli::StatementSplitter splitter(text);
  cli::StatementPlace place;
  bool all = true;
  while (splitter.next(place)) {
    Query statement;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    all = Query::parseStatement(std::string(cli::statementText(text, place)), statement, &error,
                                &diagnostics) &&
          all;
  }
  return all;
}

PreparedCase checkCase(const std::string& file) {
  auto text = std::make_shared<const std::string>(file);
  return {[text] { return checkAll(*text); }, text->size()};
}

PreparedCase formatCase(const std::string& file) {
  auto text = std::make_shared<const std::string>(file);
  auto out = std::make_shared<std::string>();
  return {[text, out] { return cli::formatText(*text, cli::LineEnds::Lf, *out); }, text->size()};
}

PreparedCase tokensCase(const std::string& file) {
  auto text = std::make_shared<const std::string>(file);
  auto batch = std::make_shared<std::vector<KQToken>>();
  return {[text, batch] {
            cli::TokenStream stream(*text);
            std::size_t count = 0;
            while (stream.next(*batch)) count += batch->size();
            return count > 0;
          },
          text->size()};
}

std::string sizeName(std::size_t size) {
  return size % 1000 == 0 ? std::to_string(size / 1000) + "k" : std::to_string(size);
}

}  // namespace

void addToolCases(std::vector<Case>& cases) {
  for (std::size_t size = 1000, step = 0; step < 3; size *= 10, ++step) {
    const std::string many = "G_tool_statements_" + sizeName(size);
    cases.push_back({many, "kqdql_check", [size] { return checkCase(statementsFile(size)); }});
    cases.push_back({many, "kqdql_format", [size] { return formatCase(statementsFile(size)); }});
    cases.push_back({many, "kqdql_tokens", [size] { return tokensCase(statementsFile(size)); }});
    const std::string one = "G_tool_long_statement_" + sizeName(size * 10);
    cases.push_back(
        {one, "kqdql_check", [size] { return checkCase(longStatementFile(size * 10)); }});
    cases.push_back(
        {one, "kqdql_tokens", [size] { return tokensCase(longStatementFile(size * 10)); }});
  }
}

}  // namespace kqdql::bench
