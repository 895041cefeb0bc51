/*
 * Runs the library's readers over one input and returns what they made of it as plain outcome
 * structs, printing nothing. Each run function stops at a refusal, so the result fields mean
 * something only when accepted is true. Tokens travel differently: they go to a callback in
 * batches instead of into a struct. The name functions turn enumeration values into display text
 * through a table or a switch, and fall back to the decimal number.
 */
#include "commands.h"

#include <new>

#include "token_stream.h"

namespace kqdql::cli {

namespace {

// The library reads procedure documents silently; this is the tool's own
// summary of why it gave up.
constexpr const char kNotADocument[] =
    "not a valid procedure or parameter document: it must be well-formed XML with a named "
    "Procedure element or a valid Parameter element";

}  // namespace

ParseOutcome runParse(const std::string& input, bool full) {
  ParseOutcome outcome;
  outcome.full = full;
  outcome.accepted = full ? KQDataQueryLanguage::parseStatement(
                                input, outcome.statement, &outcome.error, &outcome.diagnostics)
                          : KQDataQueryLanguage::parse(input, outcome.statement, &outcome.error,
                                                       &outcome.diagnostics);
  if (!outcome.accepted) return outcome;
  // One flag is pushed per table, in table order, so procedureTables[i] belongs to tables()[i];
  // the JSON output indexes both with the same i. A refused statement has returned by now and
  // leaves the list empty.
  for (const auto& table : outcome.statement.tables())
    outcome.procedureTables.push_back(KQDataQueryLanguage::isStoredProcedureDQL(table.name));
  outcome.rendered = KQDataQueryLanguage::toString(outcome.statement, outcome.dql);
  return outcome;
}

ProcedureOutcome runProcedure(const std::string& input) {
  ProcedureOutcome outcome;
  const kq_utf8string text(input);
  // A procedure document holds a valid procedure; a parameter document is
  // refused by the procedure reader, so the two readings do not overlap.
  if (KQStoredProcedure::parse(text, outcome.procedure) && outcome.procedure.isValid()) {
    outcome.kind = ProcedureOutcome::Kind::Procedure;
    outcome.written = KQStoredProcedure::toString(outcome.procedure, outcome.document);
  } else if (KQStoredProcedure::Parameter::parse(text, outcome.parameter) &&
             outcome.parameter.isValid()) {
    outcome.kind = ProcedureOutcome::Kind::Parameter;
    outcome.written = KQStoredProcedure::Parameter::toString(outcome.parameter, outcome.document);
  } else {
    // Why the procedure reading failed, when the text did not read at all.
    kq_utf8string reason;
    // The readings above asked for no diagnostics, so the procedure reader runs once more to
    // collect them. The caller gets these diagnostics together with the fixed message, while
    // reason stays local.
    KQStoredProcedure::parse(text, outcome.procedure, &reason, &outcome.diagnostics);
    // Both objects have been through a reader, so they are emptied whatever it left in them; kind
    // is still None here.
    outcome.procedure.clear();
    outcome.parameter.clear();
    outcome.error = kNotADocument;
    return outcome;
  }
  outcome.accepted = true;
  return outcome;
}

SpQueryOutcome runSpQuery(const std::string& input) {
  SpQueryOutcome outcome;
  outcome.accepted = KQDataQueryLanguage::getStoredProcedureDQLSpec(
      input, outcome.columns, outcome.procedure, &outcome.error, &outcome.diagnostics);
  if (!outcome.accepted) return outcome;
  // The procedure reading does not give the alias; the same text parses as
  // a query with the document as its one table.
  KQDataQueryLanguage statement;
  // A failure here does not undo the acceptance: with a refusal, or a table count other than one,
  // tableAlias just stays empty.
  if (KQDataQueryLanguage::parse(input, statement) && statement.tables().size() == 1)
    outcome.tableAlias = statement.tables().front().alias;
  return outcome;
}

void forEachTokenBatch(std::string_view input,
                       const std::function<void(const std::vector<KQToken>&)>& take) {
  std::vector<KQToken> batch;
  // Where windows could give other tokens than the whole text, everything is tokenized at once and
  // take is called a single time with the full list.
  if (!windowsMatchWholeText(input)) {
    // A false return from tokenize() is reported as memory running out, by exception, since this
    // function has no result to carry it.
    if (!KQDataQueryLanguage::tokenize(kq_utf8string(std::string(input)), batch))
      throw std::bad_alloc();
    take(batch);
    return;
  }
  // The same vector is handed to next() each round, so take must copy the tokens it wants to keep
  // after it returns.
  TokenStream stream(input);
  while (stream.next(batch)) take(batch);
}

std::string tokenKindName(KQToken::Kind kind) {
  // The position in the table is the enumeration value, so the entries must stay in the order of
  // KQToken::Kind. Value 2 gives "quoted"; value 9 is one past the last entry and gives "9".
  static const char* const kNames[] = {"keyword",     "name",    "quoted",   "number", "operator",
                                       "punctuation", "comment", "document", "invalid"};
  if (kind >= 0 && kind < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[kind];
  return std::to_string(static_cast<int>(kind));
}

std::string operatorName(KQDataQueryLanguage::Operator op) {
  // Indexed by the operator's value as well: 0 gives "=", 9 gives "IN", and 10 comes back as "10".
  static const char* const kNames[] = {"=",  "<>",   ">",       ">=",          "<",
                                       "<=", "LIKE", "IS NULL", "IS NOT NULL", "IN"};
  if (op >= 0 && op < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[op];
  return std::to_string(static_cast<int>(op));
}

std::string connectiveName(KQDataQueryLanguage::ConditionOperator connective) {
  switch (connective) {
    case KQDataQueryLanguage::CondAnd:
      return "AND";
    case KQDataQueryLanguage::CondOr:
      return "OR";
  }
  // Reached only by a value that matches no case, since each case returns.
  return std::to_string(static_cast<int>(connective));
}

std::string sortOrderName(KQDataQueryLanguage::SortOrder order) {
  switch (order) {
    case KQDataQueryLanguage::SortNone:
      // The empty string stands for "no order given"; writeClauses() in the JSON output turns it
      // into null.
      return std::string();
    case KQDataQueryLanguage::SortAscending:
      return "ASC";
    case KQDataQueryLanguage::SortDescending:
      return "DESC";
  }
  return std::to_string(static_cast<int>(order));
}

std::string paramTypeName(KQStoredProcedure::ParamType type) {
  static const char* const kNames[] = {
      "String", "Binary", "UInt8",   "SInt8",   "UInt16", "SInt16", "UInt32",    "SInt32",
      "UInt64", "SInt64", "Float32", "Float64", "Time",   "Date",   "TimeStamp", "RefCursor"};
  // Tested ahead of the table so that Default gets its own name whatever its numeric value is.
  if (type == KQStoredProcedure::Default) return "Default";
  if (type >= 0 && type < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[type];
  return std::to_string(static_cast<int>(type));
}

std::string paramModeName(KQStoredProcedure::ParamMode mode) {
  switch (mode) {
    case KQStoredProcedure::In:
      return "In";
    case KQStoredProcedure::Out:
      return "Out";
    case KQStoredProcedure::InOut:
      return "InOut";
  }
  return std::to_string(static_cast<int>(mode));
}

}  // namespace kqdql::cli
