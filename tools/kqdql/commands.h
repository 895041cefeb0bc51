// The commands, run through the library's public interface. Each
// returns what the library made of the input; printing is left to the
// text and JSON output.
#ifndef KQDQL_TOOLS_COMMANDS_H
#define KQDQL_TOOLS_COMMANDS_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "kq_utf8string.h"

namespace kqdql::cli {

struct ParseOutcome {
  bool full = false;  // read by parseStatement: every clause, not only the select list and FROM
  bool accepted = false;
  KQDataQueryLanguage statement;
  // One flag per table of the statement: its name is a procedure document.
  std::vector<bool> procedureTables;
  bool rendered = false;
  kq_utf8string dql;                      // the DQL the library renders from the statement
  kq_utf8string error;                    // the library's error lines when refused
  std::vector<KQDiagnostic> diagnostics;  // one per error line
};

struct ProcedureOutcome {
  enum class Kind { None, Procedure, Parameter };

  bool accepted = false;
  Kind kind = Kind::None;
  KQStoredProcedure procedure;
  KQStoredProcedure::Parameter parameter;
  bool written = false;
  kq_utf8string document;  // the document the library writes back
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;  // the reader's, for a text that does not read
};

struct SpQueryOutcome {
  bool accepted = false;
  std::vector<KQDataQueryLanguage::Column> columns;
  kq_utf8string tableAlias;  // the alias of the procedure document, if any
  KQStoredProcedure procedure;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
};

// parse(), or with full parseStatement().
ParseOutcome runParse(const std::string& input, bool full);
// Hands the tokens of input to take, a batch at a time: streamed in windows
// where that gives tokenize()'s very tokens, else from one tokenize() of
// the whole text.
void forEachTokenBatch(std::string_view input,
                       const std::function<void(const std::vector<KQToken>&)>& take);
ProcedureOutcome runProcedure(const std::string& input);
SpQueryOutcome runSpQuery(const std::string& input);

// Display names of the parameter enumerations, as the XML form spells
// them; a value outside the enumeration shows as its number.
std::string paramTypeName(KQStoredProcedure::ParamType type);
std::string paramModeName(KQStoredProcedure::ParamMode mode);
std::string tokenKindName(KQToken::Kind kind);
// The DQL spellings: "=" ... "IN", "AND" and "OR", "ASC" and "DESC" (empty
// for SortNone); a value outside the enumeration shows as its number.
std::string operatorName(KQDataQueryLanguage::Operator op);
std::string connectiveName(KQDataQueryLanguage::ConditionOperator connective);
std::string sortOrderName(KQDataQueryLanguage::SortOrder order);

}  // namespace kqdql::cli

#endif
