// Diagnostics: every statement of the text read on its own, its errors
// placed in the whole text.
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "lsp/features.h"
#include "statement_split.h"

namespace kqdql::lsp {

namespace {

constexpr int kSeverityError = 1;

// The refusals of one statement, placed in it; a refusal the library gave
// no place for (memory ran out) covers the whole statement, as check shows it.
std::vector<KQDiagnostic> refusalsOf(std::string_view statement, Rules rules) {
  const kq_utf8string text(statement.data(), statement.size());
  KQDataQueryLanguage out;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  const bool accepted = rules == Rules::ProcedureQuery
                            ? KQDataQueryLanguage::parse(text, out, &error, &diagnostics)
                            : KQDataQueryLanguage::parseStatement(text, out, &error, &diagnostics);
  if (!accepted && diagnostics.empty()) {
    KQDiagnostic whole;
    std::string message = error.str();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    whole.message = message.empty() ? std::string("The library refused the statement") : message;
    whole.length = statement.size();
    diagnostics.push_back(std::move(whole));
  }
  return diagnostics;
}

// A spelling as the message shows it: punctuation and operators quoted,
// so that a comma stands apart from the commas between them.
std::string shown(const std::string& spelling) {
  for (const char c : spelling) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return spelling;
  }
  return "'" + spelling + "'";
}

nlohmann::json diagnosticJson(const KQDiagnostic& diagnostic, const LineIndex& lines) {
  std::string message = diagnostic.message.str();
  nlohmann::json expected = nlohmann::json::array();
  for (std::size_t i = 0; i < diagnostic.expected.size(); ++i) {
    message += i == 0 ? "; expected: " : ", ";
    message += shown(diagnostic.expected[i].str());
    expected.push_back(diagnostic.expected[i].str());
  }
  return {{"range", rangeOf(lines, diagnostic.offset, diagnostic.length)},
          {"severity", kSeverityError},
          {"source", "kqdql"},
          {"message", message},
          {"data", {{"expected", expected}}}};
}

}  // namespace

nlohmann::json diagnosticsOf(std::string_view text, Rules rules, const LineIndex& lines) {
  nlohmann::json diagnostics = nlohmann::json::array();
  cli::StatementSplitter splitter(text);
  cli::StatementPlace place;
  while (splitter.next(place)) {
    for (const KQDiagnostic& diagnostic : refusalsOf(cli::statementText(text, place), rules)) {
      diagnostics.push_back(diagnosticJson(cli::placeInText(diagnostic, place), lines));
    }
  }
  return diagnostics;
}

}  // namespace kqdql::lsp
