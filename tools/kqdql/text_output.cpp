#include "text_output.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "diagnostic_output.h"

namespace kqdql::cli {

namespace {

std::string_view view(const kq_utf8string& text) { return {text.data(), text.length()}; }

// A text of the input or of the library, as a terminal may show it.
std::string shown(const kq_utf8string& text) { return escapeForTerminal(view(text)); }

// How many levels of a condition get an indentation of their own; deeper
// ones stay at the last and carry their level, so that a line's length
// does not grow with the depth.
constexpr std::size_t kIndentedLevels = 8;

// Writes text line by line, each line indented. The library ends lines
// with CR LF (DQL) or LF CR (XML); either pair, or a lone CR or LF, counts
// as one line break, so people see plain lines whatever the source.
void printIndented(std::ostream& out, const kq_utf8string& text, std::string_view indent) {
  const std::string_view bytes = view(text);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    out << indent << escapeForTerminal(bytes.substr(start, end - start)) << '\n';
    if (end == bytes.size()) break;
    std::size_t next = end + 1;
    if (next < bytes.size() && (bytes[next] == '\r' || bytes[next] == '\n') &&
        bytes[next] != bytes[end])
      ++next;
    start = next;
  }
}

// Whether a procedure's empty fields get a line of their own.
enum class EmptyFields { Shown, Left };

void printField(std::ostream& out, std::string_view label, const kq_utf8string& value,
                EmptyFields empty) {
  if (value.empty() && empty == EmptyFields::Left) return;
  out << "  " << label << ':';
  if (!value.empty()) out << ' ' << shown(value);
  out << '\n';
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// "name" or "name AS alias", as a select-list or FROM item reads.
template <typename Item>
void printNamed(std::ostream& out, const Item& item) {
  out << "  " << shown(item.name);
  if (!item.alias.empty()) out << " AS " << shown(item.alias);
  out << '\n';
}

void printColumns(std::ostream& out, const std::vector<KQDataQueryLanguage::Column>& columns) {
  if (columns.empty()) {
    out << "columns: none\n";
    return;
  }
  out << "columns:\n";
  for (const auto& column : columns) printNamed(out, column);
}

void printTables(std::ostream& out, const ParseOutcome& outcome) {
  const auto& tables = outcome.statement.tables();
  if (tables.empty()) {
    out << "tables: none\n";
    return;
  }
  out << "tables:\n";
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (!outcome.procedureTables[i]) {
      printNamed(out, tables[i]);
      continue;
    }
    out << "  [procedure document]";
    if (!tables[i].alias.empty()) out << " AS " << shown(tables[i].alias);
    out << '\n';
    printIndented(out, tables[i].name, "    ");
  }
}

// "[NOT ]left op right", as the predicate reads.
void printPredicate(std::ostream& out, const KQDataQueryLanguage::ConditionExpression& predicate,
                    std::string_view indent) {
  out << indent << (predicate.negated ? "NOT " : "") << shown(predicate.leftOperand) << ' '
      << operatorName(predicate.op) << ' ' << shown(predicate.rightOperand) << '\n';
}

// The label and the connective, the predicates below, then "nested:" and
// the nested condition the same way, two blanks deeper at each level; past
// kIndentedLevels no deeper, "nested (level N):" saying how deep. A loop,
// as the library's own walks of the chain, so any depth prints.
void printCondition(std::ostream& out, std::string_view label,
                    const KQDataQueryLanguage::Condition& condition) {
  if (condition.expressions.empty() && condition.subCondition == nullptr) {
    out << label << ": none\n";
    return;
  }
  out << label << ':';
  std::size_t depth = 1;
  for (const auto* level = &condition; level != nullptr; level = level->subCondition, ++depth) {
    const std::size_t indented = std::min(depth, kIndentedLevels);
    if (depth > kIndentedLevels) {
      out << std::string(2 * (indented - 1), ' ') << "nested (level " << depth << "):";
    } else if (depth > 1) {
      out << std::string(2 * (indented - 1), ' ') << "nested:";
    }
    out << ' ' << connectiveName(level->conditionOperator) << '\n';
    const std::string indent(2 * indented, ' ');
    for (const auto& predicate : level->expressions) printPredicate(out, predicate, indent);
  }
}

void printGroupBy(std::ostream& out, const std::vector<KQDataQueryLanguage::GroupBy>& items) {
  if (items.empty()) {
    out << "group by: none\n";
    return;
  }
  out << "group by:\n";
  for (const auto& item : items) out << "  " << shown(item.column) << '\n';
}

void printOrderBy(std::ostream& out, const std::vector<KQDataQueryLanguage::OrderBy>& items) {
  if (items.empty()) {
    out << "order by: none\n";
    return;
  }
  out << "order by:\n";
  for (const auto& item : items) {
    out << "  " << shown(item.column);
    const std::string order = sortOrderName(item.sortOrder);
    if (!order.empty()) out << ' ' << order;
    out << '\n';
  }
}

void printQuoted(std::ostream& out, std::string_view label, const kq_utf8string& value) {
  if (!value.empty()) out << ", " << label << " \"" << shown(value) << '"';
}

// One line: "  name: Type, Mode[, value "..."][, format "..."][, prompt "..."]".
void printParameter(std::ostream& out, const KQStoredProcedure::Parameter& parameter) {
  out << "  " << shown(parameter.name()) << ": " << paramTypeName(parameter.type()) << ", "
      << paramModeName(parameter.mode());
  printQuoted(out, "value", parameter.value());
  printQuoted(out, "format", parameter.formatString());
  printQuoted(out, "prompt", parameter.prompt());
  out << '\n';
}

// An active flux of -1 means none, and counts as empty.
void printProcedure(std::ostream& out, const KQStoredProcedure& procedure, EmptyFields empty) {
  out << "procedure:\n";
  printField(out, "name", procedure.name(), empty);
  printField(out, "uid", procedure.uid(), empty);
  printField(out, "qualifier", procedure.qualifier(), empty);
  printField(out, "owner", procedure.owner(), empty);
  printField(out, "type", procedure.type(), empty);
  if (procedure.activeFlux() != -1 || empty == EmptyFields::Shown)
    out << "  active flux: " << procedure.activeFlux() << '\n';
  if (procedure.parameters().empty()) {
    out << "parameters: none\n";
    return;
  }
  out << "parameters:\n";
  for (const auto& parameter : procedure.parameters()) printParameter(out, parameter);
}

// The library's diagnostics in the compiler form, or else its message.
void printRefusal(std::ostream& err, const kq_utf8string& error,
                  const std::vector<KQDiagnostic>& diagnostics, const Source& source) {
  if (!diagnostics.empty()) {
    printDiagnostics(err, source.name, source.text, diagnostics);
    return;
  }
  if (error.empty()) {
    err << "kqdql: the library refused the input without a message\n";
    return;
  }
  err << escapeLines(view(error));
  if (view(error).back() != '\n') err << '\n';
}

}  // namespace

void printText(const ParseOutcome& outcome, const Source& source, std::ostream& out,
               std::ostream& err) {
  if (!outcome.accepted) {
    printRefusal(err, outcome.error, outcome.diagnostics, source);
    return;
  }
  const KQDataQueryLanguage& statement = outcome.statement;
  out << "distinct: " << yesNo(statement.distinctType() == KQDataQueryLanguage::SelectDistinct)
      << '\n';
  out << "all columns: " << yesNo(statement.allColumns()) << '\n';
  printColumns(out, statement.columns());
  printTables(out, outcome);
  if (outcome.full) {
    printCondition(out, "where", statement.condition());
    printGroupBy(out, statement.groupBy());
    printCondition(out, "having", statement.havingCondition());
    printOrderBy(out, statement.orderBy());
  }
  if (!outcome.rendered) {
    out << "DQL: none (the statement does not render)\n";
    return;
  }
  out << "DQL:\n";
  printIndented(out, outcome.dql, "  ");
}

void printText(const ProcedureOutcome& outcome, const Source& source, std::ostream& out,
               std::ostream& err) {
  if (!outcome.accepted) {
    // The reader's reason, then the tool's summary.
    printDiagnostics(err, source.name, source.text, outcome.diagnostics);
    printRefusal(err, outcome.error, {}, source);
    return;
  }
  if (outcome.kind == ProcedureOutcome::Kind::Procedure) {
    printProcedure(out, outcome.procedure, EmptyFields::Shown);
  } else {
    out << "parameter:\n";
    printParameter(out, outcome.parameter);
  }
  if (!outcome.written) {
    out << "document: none (the library does not write it)\n";
    return;
  }
  out << "document:\n";
  printIndented(out, outcome.document, "  ");
}

void printText(const SpQueryOutcome& outcome, const Source& source, std::ostream& out,
               std::ostream& err) {
  if (!outcome.accepted) {
    printRefusal(err, outcome.error, outcome.diagnostics, source);
    return;
  }
  printColumns(out, outcome.columns);
  if (!outcome.tableAlias.empty()) out << "table alias: " << shown(outcome.tableAlias) << '\n';
  printProcedure(out, outcome.procedure, EmptyFields::Left);
  out << "custom parameters: " << outcome.procedure.nbCustomParams() << '\n';
}

void printTokens(std::string_view text, std::ostream& out) {
  forEachTokenBatch(text, [&](const std::vector<KQToken>& tokens) {
    for (const KQToken& token : tokens) {
      out << token.line << ':' << token.column << ' ' << tokenKindName(token.kind) << ' '
          << escapeForTerminal(text.substr(token.offset, token.length)) << '\n';
    }
  });
}

}  // namespace kqdql::cli
