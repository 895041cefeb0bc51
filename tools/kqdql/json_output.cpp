/*
 * Writes each command's outcome as one JSON object followed by a line feed. A printJson() starts
 * with beginOutcome(), which on a refusal also completes the object, leaving just finish() to
 * call; otherwise the function adds its own members and closes the object itself. The helpers
 * write into whatever object or array is open at that moment, so the order of the calls is the
 * order of the members.
 */
#include "json_output.h"

#include <string>
#include <string_view>

#include "diagnostic_output.h"
#include "json_writer.h"

namespace kqdql::cli {

namespace {

// The length goes along with the pointer, so a zero byte inside the text does not cut it short.
// Nothing is copied; text must outlive the view.
std::string_view view(const kq_utf8string& text) { return {text.data(), text.length()}; }

// Opens the object with the members every command has; a refused input
// also gets its message, and the object is then complete.
bool beginOutcome(JsonWriter& json, std::string_view command, bool accepted,
                  const kq_utf8string& error, const std::vector<KQDiagnostic>& diagnostics) {
  // The result tells who closes the object: after true it is still open and the caller must end
  // it, after false it is already closed and nothing more may be added.
  json.beginObject().key("command").string(command).key("accepted").boolean(accepted);
  if (!accepted) {
    json.key("error").string(view(error));
    writeErrors(json, diagnostics);
    json.endObject();
  }
  return accepted;
}

// Keeps "no text" apart from "empty text": when present is false the member is null, whatever text
// holds.
void writeText(JsonWriter& json, std::string_view name, bool present, const kq_utf8string& text) {
  json.key(name);
  if (present) {
    json.string(view(text));
  } else {
    json.null();
  }
}

// Both members are written for each column, so a missing alias shows as an empty string, not as an
// absent key.
void writeColumns(JsonWriter& json, const std::vector<KQDataQueryLanguage::Column>& columns) {
  json.key("columns").beginArray();
  for (const auto& column : columns) {
    json.beginObject()
        .key("name")
        .string(view(column.name))
        .key("alias")
        .string(view(column.alias))
        .endObject();
  }
  json.endArray();
}

// {"negated", "left", "op", "right"}.
void writePredicate(JsonWriter& json, const KQDataQueryLanguage::ConditionExpression& predicate) {
  // Writes a bare value without a key, so it needs an open array, here the "expressions" of
  // writeCondition().
  json.beginObject()
      .key("negated")
      .boolean(predicate.negated)
      .key("left")
      .string(view(predicate.leftOperand))
      .key("op")
      .string(operatorName(predicate.op))
      .key("right")
      .string(view(predicate.rightOperand))
      .endObject();
}

// A condition as {"operator", "expressions", "nested"}, "nested" the next
// level or null; null for a clause that is absent (no predicates and no
// nested condition). Written in a loop, so any depth is safe.
void writeCondition(JsonWriter& json, std::string_view name,
                    const KQDataQueryLanguage::Condition& condition) {
  json.key(name);
  if (condition.expressions.empty() && condition.subCondition == nullptr) {
    json.null();
    return;
  }
  std::size_t open = 0;
  // Each round leaves its object open right after the "nested" key, so the object begun by the
  // next round becomes that key's value. The expressions must therefore come before "nested".
  for (const auto* level = &condition; level != nullptr; level = level->subCondition) {
    json.beginObject().key("operator").string(connectiveName(level->conditionOperator));
    json.key("expressions").beginArray();
    for (const auto& predicate : level->expressions) writePredicate(json, predicate);
    json.endArray().key("nested");
    ++open;
  }
  // Gives the innermost "nested" its value, after which every opened object is closed. With an AND
  // level over an OR level, open is 2 and the output ends in "nested":null}}.
  json.null();
  for (; open > 0; --open) json.endObject();
}

void writeClauses(JsonWriter& json, const KQDataQueryLanguage& statement) {
  // Absent where and having clauses come out as null, absent groupBy and orderBy clauses as empty
  // arrays.
  writeCondition(json, "where", statement.condition());
  json.key("groupBy").beginArray();
  for (const auto& item : statement.groupBy())
    json.beginObject().key("column").string(view(item.column)).endObject();
  json.endArray();
  writeCondition(json, "having", statement.havingCondition());
  json.key("orderBy").beginArray();
  for (const auto& item : statement.orderBy()) {
    json.beginObject().key("column").string(view(item.column)).key("sortOrder");
    const std::string order = sortOrderName(item.sortOrder);
    // Only SortNone yields an empty name. A value outside the enumeration arrives as its number
    // and is written as a string, such as "7".
    if (order.empty()) {
      json.null();
    } else {
      json.string(order);
    }
    json.endObject();
  }
  json.endArray();
}

// Writes the object without a key, so it serves both as an element of "parameters" and as the
// value of the "parameter" key.
void writeParameter(JsonWriter& json, const KQStoredProcedure::Parameter& parameter) {
  json.beginObject()
      .key("name")
      .string(view(parameter.name()))
      .key("type")
      .string(paramTypeName(parameter.type()))
      .key("mode")
      .string(paramModeName(parameter.mode()))
      .key("value")
      .string(view(parameter.value()))
      .key("formatString")
      .string(view(parameter.formatString()))
      .key("prompt")
      .string(view(parameter.prompt()))
      .endObject();
}

// Unlike writeParameter(), this writes its own key, so it may only be called directly inside an
// open object.
void writeProcedure(JsonWriter& json, const KQStoredProcedure& procedure) {
  json.key("procedure")
      .beginObject()
      .key("uid")
      .string(view(procedure.uid()))
      .key("qualifier")
      .string(view(procedure.qualifier()))
      .key("owner")
      .string(view(procedure.owner()))
      .key("name")
      .string(view(procedure.name()))
      .key("type")
      .string(view(procedure.type()))
      .key("activeFlux")
      .integer(procedure.activeFlux())
      .key("parameters")
      .beginArray();
  for (const auto& parameter : procedure.parameters()) writeParameter(json, parameter);
  json.endArray().endObject();
}

// {"kind", "line", "column", "offset", "length", "text"}.
void writeToken(JsonWriter& json, const KQToken& token, std::string_view text) {
  // The token's text is cut out of text by offset and length, so text must be the very input that
  // was tokenized. An offset beyond its end would make substr() throw.
  json.beginObject()
      .key("kind")
      .string(tokenKindName(token.kind))
      .key("line")
      .integer(token.line)
      .key("column")
      .integer(token.column)
      .key("offset")
      .integer(static_cast<std::int64_t>(token.offset))
      .key("length")
      .integer(static_cast<std::int64_t>(token.length))
      .key("text")
      .string(text.substr(token.offset, token.length))
      .endObject();
}

// Ends the object and the line.
void finish(JsonWriter& json, std::ostream& out) {
  // The line feed bypasses the writer, so whatever the writer still holds has to go out first.
  json.flush();
  out << '\n';
}

}  // namespace

void printJson(const ParseOutcome& outcome, std::ostream& out) {
  JsonWriter json(out);
  if (!beginOutcome(json, "parse", outcome.accepted, outcome.error, outcome.diagnostics))
    return finish(json, out);
  const KQDataQueryLanguage& statement = outcome.statement;
  json.key("distinct")
      .boolean(statement.distinctType() == KQDataQueryLanguage::SelectDistinct)
      .key("allColumns")
      .boolean(statement.allColumns());
  writeColumns(json, statement.columns());
  json.key("tables").beginArray();
  const auto& tables = statement.tables();
  // Goes by index because procedureTables runs parallel to the tables; runParse() fills it with
  // one flag per table of an accepted statement.
  for (std::size_t i = 0; i < tables.size(); ++i) {
    json.beginObject()
        .key("name")
        .string(view(tables[i].name))
        .key("alias")
        .string(view(tables[i].alias))
        .key("procedureDocument")
        .boolean(outcome.procedureTables[i])
        .endObject();
  }
  json.endArray();
  // Without the full reading these keys are left out altogether, so a script can tell a clause
  // that was not read from one that is absent.
  if (outcome.full) writeClauses(json, statement);
  writeText(json, "dql", outcome.rendered, outcome.dql);
  json.endObject();
  finish(json, out);
}

void printJson(const ProcedureOutcome& outcome, std::ostream& out) {
  JsonWriter json(out);
  if (!beginOutcome(json, "procedure", outcome.accepted, outcome.error, outcome.diagnostics))
    return finish(json, out);
  // runProcedure() sets one of the two kinds whenever it accepts, so the else branch can only be a
  // parameter.
  if (outcome.kind == ProcedureOutcome::Kind::Procedure) {
    json.key("kind").string("procedure");
    writeProcedure(json, outcome.procedure);
  } else {
    json.key("kind").string("parameter").key("parameter");
    writeParameter(json, outcome.parameter);
  }
  writeText(json, "document", outcome.written, outcome.document);
  json.endObject();
  finish(json, out);
}

void printJson(const SpQueryOutcome& outcome, std::ostream& out) {
  JsonWriter json(out);
  if (!beginOutcome(json, "spquery", outcome.accepted, outcome.error, outcome.diagnostics))
    return finish(json, out);
  writeColumns(json, outcome.columns);
  // An empty string here means that no alias was found.
  json.key("tableAlias").string(view(outcome.tableAlias));
  writeProcedure(json, outcome.procedure);
  // Stands beside the "procedure" object, not inside it, because writeProcedure() has already
  // closed that.
  json.key("nbCustomParams").integer(outcome.procedure.nbCustomParams());
  json.endObject();
  finish(json, out);
}

void printTokensJson(std::string_view text, std::ostream& out) {
  JsonWriter json(out);
  // Acceptance is written before any token is read, as this command has no refusal; text that
  // forms no proper token appears in the list with the kind "invalid".
  json.beginObject().key("command").string("tokens").key("accepted").boolean(true);
  json.key("tokens").beginArray();
  // Tokens are written as each batch arrives, so a streamed text does not need its full token list
  // in memory. Capturing by reference works because the callback is used only during this call.
  forEachTokenBatch(text, [&](const std::vector<KQToken>& tokens) {
    for (const KQToken& token : tokens) writeToken(json, token, text);
  });
  json.endArray().endObject();
  finish(json, out);
}

}  // namespace kqdql::cli
