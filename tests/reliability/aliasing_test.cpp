// Text arguments that alias what the call writes: a name of the target,
// its cached text, the error string, the output string itself. Each call
// must give what it gives on a copy of the text taken before the call (and
// a writer what it gives into a separate string then assigned), with no
// read of freed memory (the suite runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace kqdql::test {
namespace {

using Query = KQDataQueryLanguage;
using Procedure = KQStoredProcedure;
using Parameter = KQStoredProcedure::Parameter;

// What a call gives: its result and everything it wrote, as text.
struct Outcome {
  // The result is part of the comparison, so two calls that write the same text but disagree on
  // success are not equal.
  bool result = false;
  std::string written;

  friend bool operator==(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.written == b.written;
  }
};

// GoogleTest finds this through the argument's namespace and prints both outcomes readably when
// they differ.
void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << (outcome.result ? "true " : "false ") << ::testing::PrintToString(outcome.written);
}

// Shows the all-columns flag, columns and tables by reading their fields, without rendering the
// statement. Conditions, GROUP BY and ORDER BY are not shown, so a row that writes into one of
// those needs its own description.
std::string show(const Query& query) {
  std::string text = query.allColumns() ? "* " : "";
  for (const auto& column : query.columns())
    text += "c(" + column.name.str() + "," + column.alias.str() + ")";
  for (const auto& table : query.tables())
    text += "t(" + table.name.str() + "," + table.alias.str() + ")";
  return text;
}

// Taken by value, since the member toString fills the cached text and the caller's object should
// not change by being shown.
std::string show(Procedure procedure) {
  return procedure.toString().str() + "|" + procedure.description().str();
}

std::string show(Parameter parameter) { return parameter.toString().str(); }

// Runs the call once with the text inside the target (aliased) and once
// with a copy of that text taken before the call.
using Call = std::function<Outcome(bool aliased)>;

// One test case. The call builds its objects anew on each run, so the aliased run and the
// reference run cannot influence each other.
struct AliasRow {
  // Not owned: the characters must live as long as the row, which is why built names are kept in
  // static containers below.
  const char* name;
  // The result both runs must give. Comparing the runs alone would not notice if both failed in
  // the same way.
  bool expected;
  Call call;
};

// Prints the row by its name; GoogleTest could otherwise only dump the bytes of the struct.
void PrintTo(const AliasRow& row, std::ostream* os) { *os << row.name; }

// These texts are stored in the fields of the targets and then read from there, so each must be a
// text its reader accepts. This one keeps to SELECT and FROM because the parser refuses some of
// the later clauses.
const char kQuery[] = "SELECT a FROM a_table_with_a_long_name";
// The table of this statement is a Procedure element, which is the form getStoredProcedureDQLSpec
// reads.
const char kProcedureQuery[] = "SELECT a, b FROM <Procedure name=\"the_procedure\"/>";
// Names another procedure than kProcedureQuery, and is a bare element without a SELECT around it.
const char kDocument[] = "<Procedure name=\"the_other_procedure\"/>";
const char kParameterDocument[] = "<Parameter name=\"a_parameter\" value=\"a_value\"/>";

// A statement that holds kQuery in each of its texts.
Query queryHoldingTexts() {
  // Gives the column and the table plain names and aliases, which parse accepts as well. The
  // conditions, GROUP BY and ORDER BY filled in below hold kQuery.
  Query query("SELECT long_column_name AS long_column_alias FROM long_table_name AS long_alias");
  query.condition().expressions.emplace_back(kq_utf8string(kQuery), Query::OpEqual, "1");
  // The condition takes ownership of this object and deletes it when it is cleared, assigned to or
  // destroyed.
  query.condition().subCondition = new Query::Condition;
  query.condition().subCondition->expressions.emplace_back("x", Query::OpLike, kQuery);
  query.havingCondition().expressions.emplace_back(kq_utf8string(kQuery), Query::OpEqual, "1");
  query.groupBy().emplace_back(kq_utf8string(kQuery));
  query.orderBy().emplace_back(kq_utf8string(kQuery), Query::SortAscending);
  return query;
}

// KQDataQueryLanguage::parse(text, target, &error) with text picked from
// the target or the error.
using QueryPick = std::function<const kq_utf8string&(Query&, kq_utf8string&)>;

// The name has a second job: its prefix chooses between parse and parseStatement. The pointer is
// captured and read again on every run, so it has to stay valid as long as the row is used.
AliasRow parseRow(const char* name, bool expected, QueryPick pick) {
  return {name, expected, [pick, name](bool aliased) {
            Query target = queryHoldingTexts();
            kq_utf8string error(kQuery);
            // Refers into the target or the error string, both of which the call below is going to
            // overwrite.
            const kq_utf8string& text = pick(target, error);
            // Copied after the pick, because a pick may change the target first, and before the
            // call, because the call may destroy the text.
            const kq_utf8string copy = text;
            Outcome outcome;
            // The statement_ rows run parseStatement, the others parse.
            const bool statement = std::string(name).rfind("statement_", 0) == 0;
            // The storage of the argument is the one difference between the two runs; target and
            // error string are in the same state.
            const kq_utf8string& argument = aliased ? text : copy;
            outcome.result = statement ? Query::parseStatement(argument, target, &error)
                                       : Query::parse(argument, target, &error);
            // The error text is compared too, so it must not depend on whether the argument lived
            // inside an output.
            outcome.written = show(target) + "|" + error.str();
            return outcome;
          }};
}

// getStoredProcedureDQLSpec(text, columns, procedure, &error).
using ProcedureQueryPick =
    std::function<const kq_utf8string&(std::vector<Query::Column>&, Procedure&, kq_utf8string&)>;

// Same scheme for a call with three outputs: the column list, the procedure and the error string.
// Each holds kProcedureQuery, so whichever text the pick chooses is one the call can read.
AliasRow procedureQueryRow(const char* name, bool expected, ProcedureQueryPick pick) {
  return {name, expected, [pick](bool aliased) {
            // Name and alias both hold the query, and the call refills this list while its
            // argument may still point into it.
            std::vector<Query::Column> columns{Query::Column(kProcedureQuery, kProcedureQuery)};
            Procedure procedure;
            // A separate string feeds the setters, so filling the procedure does not itself depend
            // on aliasing.
            const kq_utf8string query(kProcedureQuery);
            procedure.uid(query);
            procedure.name(query);
            procedure.type(query);
            procedure.owner(query);
            procedure.qualifier(query);
            procedure.description(query);
            procedure.parameters().emplace_back(kq_utf8string(kProcedureQuery), Procedure::String,
                                                kq_utf8string(kProcedureQuery));
            kq_utf8string error(kProcedureQuery);
            const kq_utf8string& text = pick(columns, procedure, error);
            // Taken before the call for the same reason as in parseRow: afterwards the picked text
            // may be gone or replaced.
            const kq_utf8string copy = text;
            Outcome outcome;
            outcome.result =
                Query::getStoredProcedureDQLSpec(aliased ? text : copy, columns, procedure, &error);
            // Columns are shown by name only; the procedure adds its document and description, and
            // the error string comes last.
            for (const auto& column : columns) outcome.written += column.name.str() + ",";
            outcome.written += "|" + show(procedure) + "|" + error.str();
            return outcome;
          }};
}

// KQStoredProcedure::parse(text, procedure) with text picked from it.
using ProcedurePick = std::function<const kq_utf8string&(Procedure&)>;

// Expects success for all picks, as the fields hold a complete Procedure element. This form of the
// call has no error string, so the procedure is the only output.
AliasRow procedureParseRow(const char* name, ProcedurePick pick) {
  return {name, true, [pick](bool aliased) {
            Procedure procedure;
            procedure.name(kDocument);
            procedure.uid(kDocument);
            procedure.description(kDocument);
            // The document sits in the value of a parameter, a text that belongs to a list inside
            // the procedure and goes away when that list is replaced.
            procedure.parameters().emplace_back(kq_utf8string("p"), Procedure::String,
                                                kq_utf8string(kDocument));
            const kq_utf8string& text = pick(procedure);
            const kq_utf8string copy = text;
            Outcome outcome;
            // Input and output may be the same object here: the parsed text can be the name that
            // parsing is about to replace.
            outcome.result = Procedure::parse(aliased ? text : copy, procedure);
            outcome.written = show(procedure);
            return outcome;
          }};
}

// Parameter::parse(text, parameter) with text picked from it.
using ParameterPick = std::function<const kq_utf8string&(Parameter&)>;

AliasRow parameterParseRow(const char* name, ParameterPick pick) {
  return {name, true, [pick](bool aliased) {
            // Name, value, prompt and format string all hold the document, so each can serve as
            // the text that is parsed into the same parameter.
            Parameter parameter(kq_utf8string(kParameterDocument), Procedure::String,
                                kq_utf8string(kParameterDocument));
            parameter.prompt(kParameterDocument);
            parameter.formatString(kParameterDocument);
            const kq_utf8string& text = pick(parameter);
            const kq_utf8string copy = text;
            Outcome outcome;
            outcome.result = Parameter::parse(aliased ? text : copy, parameter);
            outcome.written = show(parameter);
            return outcome;
          }};
}

// The overloads that give diagnostics, with text picked from the
// diagnostics (a message, an expected token), the error string or the
// target; each of those holds a text the call reads as true.
enum class Reader { kParse, kStatement, kProcedureQuery, kProcedure, kParameter };

// Holds an output for each reader in one place, so a single type of pick can reach any of them. A
// reader gets the ones it needs and the rest keep their starting content.
struct Targets {
  Query query;
  std::vector<Query::Column> columns;
  Procedure procedure;
  Parameter parameter;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
};

using TargetsPick = std::function<const kq_utf8string&(Targets&)>;

// Shows messages and expected tokens but no positions. After a successful read any old entry that
// is still there would appear here.
std::string show(const std::vector<KQDiagnostic>& diagnostics) {
  std::string text;
  for (const KQDiagnostic& diagnostic : diagnostics) {
    text += "d(" + diagnostic.message.str();
    for (const kq_utf8string& token : diagnostic.expected) text += "," + token.str();
    text += ")";
  }
  return text;
}

AliasRow diagnosticsRow(const char* name, Reader reader, TargetsPick pick) {
  return {name, true, [reader, pick](bool aliased) {
            // The text has to suit the reader: a SELECT over a Procedure element, a Procedure
            // document, a Parameter document, or a plain statement for the other two.
            const char* accepted = reader == Reader::kProcedureQuery ? kProcedureQuery
                                   : reader == Reader::kProcedure    ? kDocument
                                   : reader == Reader::kParameter    ? kParameterDocument
                                                                     : kQuery;
            // Everything below is filled from this one string, so all picks of a row lead to the
            // same characters in different storage.
            const kq_utf8string read(accepted);
            Targets targets;
            targets.query = queryHoldingTexts();
            targets.procedure.name(read);
            targets.parameter.prompt(read);
            targets.error = read;
            // One old diagnostic with the text as its message and as two expected tokens. The call
            // replaces this list, and with it the storage that its argument may lie in.
            targets.diagnostics.push_back({1, 1, 0, 0, read, {read, read}});
            const kq_utf8string& text = pick(targets);
            // Made before any output is touched; the reference run reads this and leaves the
            // picked string to be overwritten.
            const kq_utf8string copy = text;
            const kq_utf8string& argument = aliased ? text : copy;
            kq_utf8string* error = &targets.error;
            std::vector<KQDiagnostic>* diagnostics = &targets.diagnostics;
            Outcome outcome;
            // Each case passes the same error string and diagnostics and differs in the target it
            // fills.
            switch (reader) {
              case Reader::kParse:
                outcome.result = Query::parse(argument, targets.query, error, diagnostics);
                break;
              case Reader::kStatement:
                outcome.result = Query::parseStatement(argument, targets.query, error, diagnostics);
                break;
              case Reader::kProcedureQuery:
                outcome.result = Query::getStoredProcedureDQLSpec(
                    argument, targets.columns, targets.procedure, error, diagnostics);
                break;
              case Reader::kProcedure:
                outcome.result = Procedure::parse(argument, targets.procedure, error, diagnostics);
                break;
              case Reader::kParameter:
                outcome.result = Parameter::parse(argument, targets.parameter, error, diagnostics);
                break;
            }
            // All targets are written out, including those the reader was not given, so a
            // difference in any of them makes the two runs unequal.
            outcome.written = show(targets.query) + "|" + show(targets.procedure) + "|" +
                              show(targets.parameter) + "|" + targets.error.str() + "|" +
                              show(targets.diagnostics);
            for (const auto& column : targets.columns) outcome.written += column.name.str() + ",";
            return outcome;
          }};
}

// Combines the five readers with the three places that all of them share, which gives 15 rows, and
// adds two rows whose text lies in the target itself, 17 in all.
std::vector<AliasRow> diagnosticsRows() {
  struct Pick {
    const char* name;
    TargetsPick pick;
  };
  const Pick picks[] = {
      {"message", [](Targets& t) -> const kq_utf8string& { return t.diagnostics[0].message; }},
      {"expected_token",
       [](Targets& t) -> const kq_utf8string& { return t.diagnostics[0].expected[1]; }},
      {"error_string", [](Targets& t) -> const kq_utf8string& { return t.error; }},
  };
  struct Entry {
    const char* name;
    Reader reader;
  };
  const Entry entries[] = {{"parse", Reader::kParse},
                           {"statement", Reader::kStatement},
                           {"procedure_query", Reader::kProcedureQuery},
                           {"procedure", Reader::kProcedure},
                           {"parameter", Reader::kParameter}};
  // The test names are made from the rows' names, which must outlive them;
  // a deque keeps them in place as it grows.
  static std::deque<std::string> names;
  std::vector<AliasRow> rows;
  // Stores the name first and takes the pointer from the stored element. A pointer taken from the
  // parameter would dangle once this lambda returns.
  const auto add = [&rows](std::string name, Reader reader, TargetsPick pick) {
    names.push_back(std::move(name));
    rows.push_back(diagnosticsRow(names.back().c_str(), reader, std::move(pick)));
  };
  for (const Entry& entry : entries) {
    for (const Pick& pick : picks) {
      add(std::string("diagnostics_") + entry.name + "_" + pick.name, entry.reader, pick.pick);
    }
  }
  // The name is both the document being parsed and a field that the parse replaces.
  // queryHoldingTexts plays no part here, since this reader fills the procedure.
  add("diagnostics_procedure_name", Reader::kProcedure,
      [](Targets& t) -> const kq_utf8string& { return t.procedure.name(); });
  add("diagnostics_parameter_prompt", Reader::kParameter,
      [](Targets& t) -> const kq_utf8string& { return t.parameter.prompt(); });
  return rows;
}

// A writer whose output is one of the texts of the object it writes. The
// reference: write into a separate string, then assign it to that text.
template <typename Object>
AliasRow writerRow(const char* name, std::function<Object()> make,
                   std::function<kq_utf8string&(Object&)> pick,
                   std::function<bool(const Object&, kq_utf8string&)> write,
                   std::function<std::string(const Object&)> describe) {
  // Captures the functions by value, because the row outlives the arguments of this call.
  return {name, true, [=](bool aliased) {
            Object object = make();
            // The output is a field of the object being written, so whatever is written changes
            // what the writer reads next.
            kq_utf8string& out = pick(object);
            Outcome outcome;
            if (aliased) {
              // To match the reference, the writer must be finished with reading the object before
              // it changes the output.
              outcome.result = write(object, out);
            } else {
              // The reference run: the object stays unchanged while it is being written.
              kq_utf8string separate;
              outcome.result = write(object, separate);
              // Assigned only after the whole text exists, so the field ends up with the text of
              // the original object.
              out = separate;
            }
            outcome.written = describe(object);
            return outcome;
          }};
}

// For types with a toString(out) member. What the test looks at is the picked field itself, as
// that is where the text went.
template <typename Object>
AliasRow objectWriterRow(const char* name, std::function<Object()> make,
                         std::function<kq_utf8string&(Object&)> pick) {
  return writerRow<Object>(
      name, make, pick,
      [](const Object& object, kq_utf8string& out) { return object.toString(out); },
      [pick](const Object& object) {
        // The pick needs a non-const object, so it runs on a copy.
        Object copy = object;
        return pick(copy).str();
      });
}

// Two levels with one predicate each; the text is "( left_operand_of_the_first = 1 )AND( (
// left_operand_of_the_second < 2 ) )".
Query::Condition twoLevelCondition() {
  Query::Condition condition;
  condition.expressions.emplace_back("left_operand_of_the_first", Query::OpEqual, "1");
  // Owned by the condition from here on and deleted with it.
  condition.subCondition = new Query::Condition;
  condition.subCondition->expressions.emplace_back("left_operand_of_the_second", Query::OpLess,
                                                   "2");
  return condition;
}

// Returns a procedure with one parameter, so that an output can be chosen at two depths: its own
// name or the value of the parameter.
Procedure procedureWithParameter() {
  Procedure procedure(kq_utf8string("procedure_with_a_long_name"));
  procedure.parameters().emplace_back(kq_utf8string("parameter_with_a_long_name"),
                                      Procedure::String, kq_utf8string("a_long_value_1234"));
  return procedure;
}

// The fields of a procedure are reached only through const getters; a
// host may still hand one of them on as an output.
kq_utf8string& writable(const kq_utf8string& text) { return const_cast<kq_utf8string&>(text); }

// A pick with the result it should lead to. aliasRows makes two cases out of each of these, one
// for parse and one for parseStatement.
struct QueryPickRow {
  const char* name;
  bool expected;
  QueryPick pick;
};

// Texts of the target and the error that parse and parseStatement read.
const std::vector<QueryPickRow>& queryPicks() {
  // Built once and kept, so the names and functions that the rows are made from stay in place
  // between calls.
  static const std::vector<QueryPickRow> picks = {
      QueryPickRow{
          "column_name", true,
          [](Query& q, kq_utf8string&) -> const kq_utf8string& { return q.columns()[0].name; }},
      QueryPickRow{
          "column_alias", true,
          [](Query& q, kq_utf8string&) -> const kq_utf8string& { return q.columns()[0].alias; }},
      QueryPickRow{
          "table_name", true,
          [](Query& q, kq_utf8string&) -> const kq_utf8string& { return q.tables()[0].name; }},
      QueryPickRow{
          "table_alias", true,
          [](Query& q, kq_utf8string&) -> const kq_utf8string& { return q.tables()[0].alias; }},
      // Without the clauses the parser refuses, the cached text parses.
      QueryPickRow{"cached_text", true,
                   [](Query& q, kq_utf8string&) -> const kq_utf8string& {
                     // These have to be cleared before the render, as the text is cached at that
                     // moment. What remains is the SELECT with "( long_column_name ) AS
                     // long_column_alias" and the FROM with "( long_table_name ) AS long_alias".
                     q.condition().clear();
                     q.havingCondition().clear();
                     q.groupBy().clear();
                     q.orderBy().clear();
                     // Returns a reference to the cache inside the statement, which is the same
                     // statement that the parse fills.
                     return q.toString();
                   }},
      QueryPickRow{"error_string", true,
                   [](Query&, kq_utf8string& error) -> const kq_utf8string& { return error; }},
      QueryPickRow{"condition_operand", true,
                   [](Query& q, kq_utf8string&) -> const kq_utf8string& {
                     // This text belongs to the WHERE condition, which the parse clears along with
                     // the rest of the old statement.
                     return q.condition().expressions[0].leftOperand;
                   }},
      QueryPickRow{"nested_condition_operand", true,
                   [](Query& q, kq_utf8string&) -> const kq_utf8string& {
                     // One level deeper: the operand lives in a separately allocated condition,
                     // which is deleted when the chain is cleared.
                     return q.condition().subCondition->expressions[0].rightOperand;
                   }},
      QueryPickRow{"having_operand", true,
                   [](Query& q, kq_utf8string&) -> const kq_utf8string& {
                     return q.havingCondition().expressions[0].leftOperand;
                   }},
      QueryPickRow{
          "group_by_column", true,
          [](Query& q, kq_utf8string&) -> const kq_utf8string& { return q.groupBy()[0].column; }},
      QueryPickRow{
          "order_by_column", true,
          [](Query& q, kq_utf8string&) -> const kq_utf8string& { return q.orderBy()[0].column; }},
      // A text that does not parse: the error lines are the same too.
      QueryPickRow{"failing_text_in_the_error", false,
                   [](Query&, kq_utf8string& error) -> const kq_utf8string& {
                     // Puts the failing statement where the error text will go. The parser must
                     // not lose its input when it starts to report, or the reported lines would
                     // differ from those of the reference.
                     error = kq_utf8string("SELECT FROM where_is_the_column");
                     return error;
                   }},

  };
  return picks;
}

// Puts together the writers, the procedure and parameter rows and the rows with diagnostics, after
// the two parse rows for each query pick.
std::vector<AliasRow> aliasRows() {
  std::vector<AliasRow> rows;
  // KQDataQueryLanguage::parse and parseStatement; the names stay with the
  // rows, which the test names are made from.
  static std::vector<std::string> names;
  // Fills the names once and completely before any pointer into them is taken, because a growing
  // vector moves its strings. A second call finds them in place and adds nothing.
  if (names.empty()) {
    for (const QueryPickRow& pick : queryPicks()) {
      names.push_back(std::string("parse_") + pick.name);
      names.push_back(std::string("statement_") + pick.name);
    }
  }
  for (std::size_t i = 0; i < queryPicks().size(); ++i) {
    const QueryPickRow& pick = queryPicks()[i];
    // Names were stored in pairs, so pick i has its parse name at 2 * i and its statement name
    // right after it: pick 1, the column alias, uses names[2] and names[3].
    rows.push_back(parseRow(names[2 * i].c_str(), pick.expected, pick.pick));
    rows.push_back(parseRow(names[2 * i + 1].c_str(), pick.expected, pick.pick));
  }
  const std::vector<AliasRow> others = {
      // getStoredProcedureDQLSpec
      procedureQueryRow("procedure_query_column_name", true,
                        [](auto& columns, Procedure&, kq_utf8string&) -> const kq_utf8string& {
                          // The column list is an output of the call, so this element may be
                          // destroyed while its name is still the input.
                          return columns[0].name;
                        }),
      procedureQueryRow("procedure_query_column_alias", true,
                        [](auto& columns, Procedure&, kq_utf8string&) -> const kq_utf8string& {
                          return columns[0].alias;
                        }),
      procedureQueryRow(
          "procedure_query_procedure_name", true,
          [](auto&, Procedure& p, kq_utf8string&) -> const kq_utf8string& { return p.name(); }),
      procedureQueryRow(
          "procedure_query_procedure_uid", true,
          [](auto&, Procedure& p, kq_utf8string&) -> const kq_utf8string& { return p.uid(); }),
      procedureQueryRow(
          "procedure_query_procedure_owner", true,
          [](auto&, Procedure& p, kq_utf8string&) -> const kq_utf8string& { return p.owner(); }),
      procedureQueryRow("procedure_query_procedure_description", true,
                        [](auto&, Procedure& p, kq_utf8string&) -> const kq_utf8string& {
                          return p.description();
                        }),
      procedureQueryRow("procedure_query_parameter_value", true,
                        [](auto&, Procedure& p, kq_utf8string&) -> const kq_utf8string& {
                          // Reaches into the parameter list of the procedure, which the call fills
                          // anew.
                          return p.parameters()[0].value();
                        }),
      // The cached document, read as a bare table.
      procedureQueryRow("procedure_query_procedure_cached_text", true,
                        [](auto&, Procedure& p, kq_utf8string&) -> const kq_utf8string& {
                          // Gives the procedure a short plain name before rendering, in place of
                          // the query text that was stored there.
                          p.name("P");
                          // The cached text belongs to the procedure, so filling the procedure may
                          // overwrite the document that is being read.
                          return p.toString();
                        }),
      procedureQueryRow(
          "procedure_query_error_string", true,
          [](auto&, Procedure&, kq_utf8string& error) -> const kq_utf8string& { return error; }),
      procedureQueryRow("procedure_query_error_string_not_a_procedure_query", false,
                        [](auto&, Procedure&, kq_utf8string& error) -> const kq_utf8string& {
                          // kQuery is a good statement, but its table is no Procedure element, so
                          // the call has to return false, with its input lying in the string that
                          // receives the error.
                          error = kq_utf8string(kQuery);
                          return error;
                        }),

      // KQStoredProcedure::parse and Parameter::parse
      procedureParseRow("procedure_name",
                        [](Procedure& p) -> const kq_utf8string& { return p.name(); }),
      procedureParseRow("procedure_uid",
                        [](Procedure& p) -> const kq_utf8string& { return p.uid(); }),
      procedureParseRow("procedure_description",
                        [](Procedure& p) -> const kq_utf8string& { return p.description(); }),
      procedureParseRow(
          "procedure_parameter_value",
          [](Procedure& p) -> const kq_utf8string& { return p.parameters()[0].value(); }),
      procedureParseRow("procedure_cached_text",
                        [](Procedure& p) -> const kq_utf8string& { return p.toString(); }),
      parameterParseRow("parameter_name",
                        [](Parameter& x) -> const kq_utf8string& { return x.name(); }),
      parameterParseRow("parameter_value",
                        [](Parameter& x) -> const kq_utf8string& { return x.value(); }),
      parameterParseRow("parameter_prompt",
                        [](Parameter& x) -> const kq_utf8string& { return x.prompt(); }),
      parameterParseRow("parameter_format_string",
                        [](Parameter& x) -> const kq_utf8string& { return x.formatString(); }),
      parameterParseRow("parameter_cached_text",
                        [](Parameter& x) -> const kq_utf8string& { return x.toString(); }),
  };

  // The writers.
  const auto statementWriter = [](const char* name, std::function<kq_utf8string&(Query&)> pick) {
    // Object is named explicitly because it cannot be deduced from lambdas passed as
    // std::function. The statement has no aliases, which leaves the alias of the table free to
    // serve as an empty output.
    return writerRow<Query>(
        name, [] { return Query("SELECT long_column_name FROM long_table_name"); }, pick,
        [](const Query& q, kq_utf8string& out) { return Query::toString(q, out); },
        [](const Query& q) { return show(q); });
  };
  rows.push_back(statementWriter("write_statement_into_column_name",
                                 [](Query& q) -> kq_utf8string& { return q.columns()[0].name; }));
  // An empty alias: the writer would read what it has written so far.
  rows.push_back(statementWriter("write_statement_into_empty_table_alias",
                                 [](Query& q) -> kq_utf8string& { return q.tables()[0].alias; }));
  // Describes the result by the operand itself, because show leaves conditions out and would give
  // equal texts whatever had been written there.
  rows.push_back(writerRow<Query>(
      "write_statement_into_condition_operand",
      [] {
        Query q("SELECT long_column_name FROM long_table_name");
        // Replaces the WHERE condition as a whole, nested level included.
        q.condition() = twoLevelCondition();
        return q;
      },
      [](Query& q) -> kq_utf8string& {
        // A right operand in the nested level, which the writer reaches only after it has produced
        // most of the text.
        return q.condition().subCondition->expressions[0].rightOperand;
      },
      [](const Query& q, kq_utf8string& out) { return Query::toString(q, out); },
      [](const Query& q) {
        return q.condition().subCondition->expressions[0].rightOperand.str();
      }));
  // The name is needed for the text that replaces it: afterwards the field holds "(
  // long_column_name ) AS long_column_alias".
  rows.push_back(objectWriterRow<Query::Column>(
      "write_column_into_its_name",
      [] { return Query::Column("long_column_name", "long_column_alias"); },
      [](Query::Column& c) -> kq_utf8string& { return c.name; }));
  // Whether there is an alias has to be settled before anything is written into it. The field must
  // end as "long_table_name", with no AS part.
  rows.push_back(objectWriterRow<Query::Table>(
      "write_table_into_its_empty_alias", [] { return Query::Table("long_table_name"); },
      [](Query::Table& t) -> kq_utf8string& { return t.alias; }));
  // With negation the text starts before the operand: the field must become "NOT(
  // long_left_operand LIKE 'long right operand' )".
  rows.push_back(objectWriterRow<Query::ConditionExpression>(
      "write_predicate_into_its_operand",
      [] {
        return Query::ConditionExpression("long_left_operand", Query::OpLike,
                                          "'long right operand'", true);
      },
      [](Query::ConditionExpression& e) -> kq_utf8string& { return e.leftOperand; }));
  // The text equals the column it replaces, so the field must come out unchanged. A writer that
  // emptied its output first would lose the one text it has to write.
  rows.push_back(objectWriterRow<Query::GroupBy>(
      "write_group_by_into_its_column", [] { return Query::GroupBy("long_column_name"); },
      [](Query::GroupBy& g) -> kq_utf8string& { return g.column; }));
  // The column must survive until the direction has been added, giving "long_column_name DESC".
  rows.push_back(objectWriterRow<Query::OrderBy>(
      "write_order_by_into_its_column",
      [] { return Query::OrderBy("long_column_name", Query::SortDescending); },
      [](Query::OrderBy& o) -> kq_utf8string& { return o.column; }));
  // The output lies one level down, so guarding the operands of the outermost level alone would
  // not be enough.
  rows.push_back(
      objectWriterRow<Query::Condition>("write_condition_into_a_nested_operand", twoLevelCondition,
                                        [](Query::Condition& c) -> kq_utf8string& {
                                          return c.subCondition->expressions[0].leftOperand;
                                        }));
  // writable removes the const of the getter. Writing through it is well defined because the
  // object in writerRow is itself not const.
  rows.push_back(writerRow<Procedure>(
      "write_procedure_into_its_name", procedureWithParameter,
      [](Procedure& p) -> kq_utf8string& { return writable(p.name()); },
      [](const Procedure& p, kq_utf8string& out) { return Procedure::toString(p, out); },
      [](const Procedure& p) { return p.name().str(); }));
  // The written value lies inside the parameter list, so the overlap is with a member of a member
  // and not with a field of the procedure.
  rows.push_back(writerRow<Procedure>(
      "write_procedure_into_a_parameter_value", procedureWithParameter,
      [](Procedure& p) -> kq_utf8string& { return writable(p.parameters()[0].value()); },
      [](const Procedure& p, kq_utf8string& out) { return Procedure::toString(p, out); },
      [](const Procedure& p) { return p.parameters()[0].value().str(); }));
  // The lambda returns the parameter by value, so the copy is made while the temporary procedure
  // still exists.
  rows.push_back(writerRow<Parameter>(
      "write_parameter_into_its_value", [] { return procedureWithParameter().parameters()[0]; },
      [](Parameter& x) -> kq_utf8string& { return writable(x.value()); },
      [](const Parameter& x, kq_utf8string& out) { return Parameter::toString(x, out); },
      [](const Parameter& x) { return x.value().str(); }));
  rows.insert(rows.end(), others.begin(), others.end());
  // Kept in a variable because begin and end must come from the same vector; two separate calls
  // would give iterators into different ones.
  const std::vector<AliasRow> withDiagnostics = diagnosticsRows();
  rows.insert(rows.end(), withDiagnostics.begin(), withDiagnostics.end());
  return rows;
}

class AliasedArgument : public ::testing::TestWithParam<AliasRow> {};

TEST_P(AliasedArgument, GivesWhatACopyOfTheTextGives) {
  // Runs on objects of its own. A read of freed memory ends the test here under AddressSanitizer,
  // even if the outcome would have been right by chance.
  const Outcome aliased = GetParam().call(true);
  EXPECT_EQ(aliased, GetParam().call(false));
  // One check of the result is enough, since the line above has already shown that both runs
  // agree.
  EXPECT_EQ(aliased.result, GetParam().expected);
}

// Row names are used unchanged as test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, AliasedArgument, ::testing::ValuesIn(aliasRows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kqdql::test

namespace kqdql::test {
namespace {

// An error string that lies in what the call clears (a diagnostic's
// message, a name of the target): the call gives what it gives without an
// error string, and writes nothing through it. Under LeakSanitizer a
// string refilled after the list that held it was cleared shows as a leak.
struct OverlapRow {
  // Not owned, like the name of an AliasRow; the rows below pass string literals.
  const char* name;
  // Returns everything observable as one string. With overlapping false the call gets a null error
  // pointer, which is the reference.
  std::function<std::string(bool overlapping)> call;
};

void PrintTo(const OverlapRow& row, std::ostream* os) { *os << row.name; }

// Shows offset, length and message, as in "7+4 text;". These must come out the same even when the
// error string was one of the old messages.
std::string showDiagnostics(const std::vector<KQDiagnostic>& diagnostics) {
  std::string text;
  for (const KQDiagnostic& d : diagnostics) {
    text += std::to_string(d.offset) + "+" + std::to_string(d.length) + " " + d.message.str() + ";";
  }
  return text;
}

// A refused text, so that an error text would be written, and a long
// message, so that it would need a block of its own.
const char kRefused[] = "SELECT a_column_with_a_long_name FROM t WHERE";

// parse or parseStatement, with the error string inside a diagnostic or
// inside the target.
template <typename Entry>
OverlapRow entryRow(const char* name, Entry entry, bool inDiagnostics) {
  // Builds its statement and diagnostics inside the lambda, so both runs start from the same
  // state.
  return {name, [entry, inDiagnostics](bool overlapping) {
            Query out("SELECT a_column_with_a_long_name FROM a_table_with_a_long_name");
            // Two old entries, which the call replaces with its own; the first gets a long message
            // so that it can serve as the error string.
            std::vector<KQDiagnostic> diagnostics(2);
            diagnostics[0].message = "a message long enough for a block of its own";
            kq_utf8string* error = nullptr;
            if (overlapping) {
              // Points into a container that the call clears. From that moment the pointer must
              // not be used, neither for writing the error text nor for emptying it.
              error = inDiagnostics ? &diagnostics[0].message : &out.tables()[0].name;
            }
            // kRefused makes the call fail, so there is an error text that the call would normally
            // write through the pointer.
            const bool result = entry(kq_utf8string(kRefused), out, error, &diagnostics);
            // The error string itself is left out, because the object it pointed to may be gone by
            // now.
            return std::to_string(result) + show(out) + showDiagnostics(diagnostics);
          }};
}

std::vector<OverlapRow> overlapRows() {
  // A lambda names one form of the call with all four arguments, so entryRow can take either
  // function as a plain callable.
  const auto parse = [](const kq_utf8string& text, Query& out, kq_utf8string* error,
                        std::vector<KQDiagnostic>* diagnostics) {
    return Query::parse(text, out, error, diagnostics);
  };
  const auto parseStatement = [](const kq_utf8string& text, Query& out, kq_utf8string* error,
                                 std::vector<KQDiagnostic>* diagnostics) {
    return Query::parseStatement(text, out, error, diagnostics);
  };
  std::vector<OverlapRow> rows = {
      entryRow("parse_error_in_a_diagnostic", parse, true),
      entryRow("parse_error_in_a_table_name", parse, false),
      entryRow("statement_error_in_a_diagnostic", parseStatement, true),
      entryRow("statement_error_in_a_table_name", parseStatement, false),
  };
  // The same two overlaps for the procedure query, written out here because this call fills a
  // column list and a procedure instead of a statement.
  for (const bool inDiagnostics : {true, false}) {
    rows.push_back({inDiagnostics ? "procedure_query_error_in_a_diagnostic"
                                  : "procedure_query_error_in_a_column",
                    [inDiagnostics](bool overlapping) {
                      // One old column with a long name, which can hold the error string in the
                      // second of the two rows.
                      std::vector<Query::Column> columns(
                          1, Query::Column("a_column_with_a_long_name"));
                      Procedure procedure;
                      std::vector<KQDiagnostic> diagnostics(1);
                      kq_utf8string* error = nullptr;
                      if (overlapping)
                        error = inDiagnostics ? &diagnostics[0].message : &columns[0].name;
                      const bool result = Query::getStoredProcedureDQLSpec(
                          kq_utf8string(kRefused), columns, procedure, error, &diagnostics);
                      // Shows the number of columns and not their names, next to the result and
                      // the diagnostics.
                      return std::to_string(result) + std::to_string(columns.size()) +
                             showDiagnostics(diagnostics);
                    }});
  }
  return rows;
}

class OverlappingOutputs : public ::testing::TestWithParam<OverlapRow> {};

TEST_P(OverlappingOutputs, GiveWhatTheCallGivesWithoutAnErrorString) {
  // Compares whole descriptions, so the overlapping error string must change neither the result,
  // nor the targets shown, nor the diagnostics.
  EXPECT_EQ(GetParam().call(true), GetParam().call(false));
}

INSTANTIATE_TEST_SUITE_P(Calls, OverlappingOutputs, ::testing::ValuesIn(overlapRows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kqdql::test
