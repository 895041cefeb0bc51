/*
 * Flattens statements, procedures, failures and token lists into the number and text streams of a
 * record, and rebuilds statements and procedures from such a record. A list is written as its
 * count and then its items, and the readers take fields in one fixed order, so a field added or
 * moved on one side shifts what follows it on the other. The readers lean on the failure mark of
 * RecordReader: their loops stop once it is set, and their result is its negation.
 */
#include "ModelRecords.h"

#include <memory>

namespace kqdql::wasm {

namespace {

using Statement = KQDataQueryLanguage;

// Walks the subCondition chain in loops, once to count the levels and once to write them, so a
// deep chain costs no call stack. A condition with neither predicates nor a nested level becomes a
// single 0. An outer level without predicates still counts when another hangs below it: such a
// pair writes 2, the outer operator, 0, then the inner level.
void writeCondition(RecordWriter& out, const Statement::Condition& condition) {
  if (condition.expressions.empty() && condition.subCondition == nullptr) {
    out.number(0);
    return;
  }
  std::size_t levels = 0;
  for (const auto* level = &condition; level != nullptr; level = level->subCondition) ++levels;
  out.number(static_cast<std::int64_t>(levels));
  for (const auto* level = &condition; level != nullptr; level = level->subCondition) {
    out.number(level->conditionOperator);
    out.number(static_cast<std::int64_t>(level->expressions.size()));
    for (const auto& predicate : level->expressions) {
      out.flag(predicate.negated);
      out.text(predicate.leftOperand);
      out.number(predicate.op);
      out.text(predicate.rightOperand);
    }
  }
}

// Builds the chain level by level, so that any depth is safe.
void readCondition(RecordReader& in, Statement::Condition& condition) {
  // Zero levels leave condition as it was passed in. The first level fills condition itself; only
  // the later ones are allocated.
  const std::size_t levels = in.count();
  Statement::Condition* level = &condition;
  for (std::size_t i = 0; i < levels && !in.failed(); ++i) {
    if (i > 0) {
      auto nested = std::make_unique<Statement::Condition>();
      // After release() the raw link is the only pointer to the node, so it is attached at once,
      // before the push_back below, which can throw.
      level->subCondition = nested.release();
      level = level->subCondition;
    }
    level->conditionOperator = static_cast<Statement::ConditionOperator>(in.number());
    const std::size_t count = in.count();
    for (std::size_t j = 0; j < count && !in.failed(); ++j) {
      Statement::ConditionExpression predicate;
      predicate.negated = in.flag();
      predicate.leftOperand = in.text();
      predicate.op = static_cast<Statement::Operator>(in.number());
      predicate.rightOperand = in.text();
      level->expressions.push_back(std::move(predicate));
    }
  }
}

void readColumns(RecordReader& in, std::vector<Statement::Column>& columns) {
  const std::size_t count = in.count();
  for (std::size_t i = 0; i < count && !in.failed(); ++i) {
    // The name is read in a statement of its own because C++ does not fix the order in which
    // arguments are evaluated: two reads in one call could swap name and alias. The tables and the
    // orderBy items below follow the same rule.
    kq_utf8string name = in.text();
    columns.emplace_back(name, in.text());
  }
}

void writeParameter(RecordWriter& out, const KQStoredProcedure::Parameter& parameter) {
  out.text(parameter.name());
  out.number(parameter.type());
  out.number(parameter.mode());
  out.text(parameter.value());
  out.text(parameter.formatString());
  out.text(parameter.prompt());
}

}  // namespace

void writeFailure(RecordWriter& out, Utf16Positions& places, const kq_utf8string& error,
                  const std::vector<KQDiagnostic>& diagnostics) {
  out.text(error);
  out.number(static_cast<std::int64_t>(diagnostics.size()));
  for (const KQDiagnostic& diagnostic : diagnostics) {
    out.number(diagnostic.line);
    out.number(diagnostic.column);
    // Line and column pass through as the library counted them, but byte offsets become string
    // indices: behind a single two-byte character, byte 2 is index 1.
    out.number(static_cast<std::int64_t>(places.at(diagnostic.offset)));
    out.number(static_cast<std::int64_t>(places.at(diagnostic.offset + diagnostic.length)));
    out.text(diagnostic.message);
    out.number(static_cast<std::int64_t>(diagnostic.expected.size()));
    for (const kq_utf8string& spelling : diagnostic.expected) out.text(spelling);
  }
}

void writeColumns(RecordWriter& out, const std::vector<Statement::Column>& columns) {
  out.number(static_cast<std::int64_t>(columns.size()));
  for (const auto& column : columns) {
    out.text(column.name);
    out.text(column.alias);
  }
}

void writeStatement(RecordWriter& out, const Statement& statement) {
  out.flag(statement.distinctType() == Statement::SelectDistinct);
  out.flag(statement.allColumns());
  writeColumns(out, statement.columns());
  out.number(static_cast<std::int64_t>(statement.tables().size()));
  for (const auto& table : statement.tables()) {
    out.text(table.name);
    out.text(table.alias);
    // Worked out from the name at the time of writing; the table itself does not carry it.
    out.flag(Statement::isStoredProcedureDQL(table.name));
  }
  writeCondition(out, statement.condition());
  out.number(static_cast<std::int64_t>(statement.groupBy().size()));
  for (const auto& item : statement.groupBy()) out.text(item.column);
  writeCondition(out, statement.havingCondition());
  out.number(static_cast<std::int64_t>(statement.orderBy().size()));
  for (const auto& item : statement.orderBy()) {
    out.text(item.column);
    out.number(item.sortOrder);
  }
}

void writeProcedure(RecordWriter& out, const KQStoredProcedure& procedure) {
  out.text(procedure.uid());
  out.text(procedure.qualifier());
  out.text(procedure.owner());
  out.text(procedure.name());
  out.text(procedure.type());
  out.number(procedure.activeFlux());
  out.number(static_cast<std::int64_t>(procedure.parameters().size()));
  for (const auto& parameter : procedure.parameters()) writeParameter(out, parameter);
}

// Places the tokens first and writes them afterwards, because the count goes ahead of the items
// and must not include dropped ones. If two tokens split a two-byte character at the start of the
// text, the first runs from at(0) = 0 to at(1) = 1 and stays, while the second runs from at(1) = 1
// to at(2) = 1 and is dropped.
void writeTokens(RecordWriter& out, Utf16Positions& places, const std::vector<KQToken>& tokens) {
  // A token may end inside a character (a last byte that the scanner takes
  // into a number); a string's indices cannot tell the bytes of one
  // character apart, so a token left with no units of its own is dropped.
  struct Placed {
    const KQToken* token;
    std::size_t start;
    std::size_t end;
  };
  std::vector<Placed> placed;
  placed.reserve(tokens.size());
  for (const KQToken& token : tokens) {
    const std::size_t start = places.at(token.offset);
    const std::size_t end = places.at(token.offset + token.length);
    // The length test keeps a token that was empty from the start; only one that lost its extent
    // in the conversion goes.
    if (start == end && token.length > 0) continue;
    placed.push_back({&token, start, end});
  }
  out.number(static_cast<std::int64_t>(placed.size()));
  for (const Placed& item : placed) {
    out.number(item.token->kind);
    out.number(item.token->line);
    out.number(item.token->column);
    out.number(static_cast<std::int64_t>(item.start));
    out.number(static_cast<std::int64_t>(item.end));
  }
}

// Appends to the lists of statement, so the caller passes a fresh one. On false, statement holds
// whatever was read before the record ran out.
bool readStatement(RecordReader& in, Statement& statement) {
  statement.distinctType(in.flag() ? Statement::SelectDistinct : Statement::SelectAll);
  statement.allColumns(in.flag());
  readColumns(in, statement.columns());
  const std::size_t tables = in.count();
  for (std::size_t i = 0; i < tables && !in.failed(); ++i) {
    kq_utf8string name = in.text();
    statement.tables().emplace_back(name, in.text());
    // The flag must still be consumed: left in the stream, it would be taken for the length of the
    // next table's name or for the level count of the condition.
    in.flag();  // procedureDocument follows from the name
  }
  readCondition(in, statement.condition());
  const std::size_t groups = in.count();
  for (std::size_t i = 0; i < groups && !in.failed(); ++i)
    statement.groupBy().emplace_back(in.text());
  readCondition(in, statement.havingCondition());
  const std::size_t orders = in.count();
  for (std::size_t i = 0; i < orders && !in.failed(); ++i) {
    kq_utf8string column = in.text();
    statement.orderBy().emplace_back(column, static_cast<Statement::SortOrder>(in.number()));
  }
  return !in.failed();
}

bool readProcedure(RecordReader& in, KQStoredProcedure& procedure) {
  procedure.uid(in.text());
  procedure.qualifier(in.text());
  procedure.owner(in.text());
  procedure.name(in.text());
  procedure.type(in.text());
  procedure.activeFlux(in.number());
  const std::size_t count = in.count();
  for (std::size_t i = 0; i < count && !in.failed(); ++i) {
    // The constructor wants a type before the record has yielded one; Default holds the place
    // until the next statement.
    KQStoredProcedure::Parameter parameter(in.text(), KQStoredProcedure::Default);
    parameter.type(static_cast<KQStoredProcedure::ParamType>(in.number()), false);
    parameter.mode(static_cast<KQStoredProcedure::ParamMode>(in.number()));
    parameter.value(in.text());
    // Without a format of its own, a parameter takes its type's.
    const bool formatGiven = in.flag();
    // The text is read whether or not the flag was set, which keeps both streams in step. The type
    // has to be set by now, since the default format is looked up from it.
    kq_utf8string format = in.text();
    if (!formatGiven) KQStoredProcedure::Parameter::defaultFormatString(parameter.type(), format);
    parameter.formatString(format);
    parameter.prompt(in.text());
    procedure.parameters().push_back(std::move(parameter));
  }
  return !in.failed();
}

}  // namespace kqdql::wasm
