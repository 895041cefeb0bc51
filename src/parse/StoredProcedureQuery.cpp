// Stored-procedure queries: DQL text whose FROM clause holds a procedure
// document in place of a table.
#include <string_view>
#include <vector>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "parse/QueryDiagnostics.h"
#include "parse/StoredProcedureSpecs.h"

namespace {

constexpr const char* kNotAProcedureQuery =
    "This query specification is not a stored procedure query";
constexpr const char* kNoTable = "Missing tables in FROM clause";
constexpr const char* kMoreThanOneTable =
    "Not support the execution of more than one stored procedure in one query specification";
constexpr const char* kUnreadableProcedure = "Unable to parse stored procedure specification";
constexpr const char* kInvalidProcedure = "Invalid stored procedure specification";

// Replaces the content of error, when there is one.
void setError(kq_utf8string* error, const char* message) {
  if (error != nullptr) *error = kq_utf8string(message);
}

// The parameters the host supplies values for: In and InOut ones that are
// not cursors.
int countCustomParameters(const KQStoredProcedure& procedure) {
  int count = 0;
  for (const KQStoredProcedure::Parameter& parameter : procedure.parameters()) {
    const bool input =
        parameter.mode() == KQStoredProcedure::In || parameter.mode() == KQStoredProcedure::InOut;
    if (input && parameter.type() != KQStoredProcedure::RefCursor) ++count;
  }
  return count;
}

bool readProcedure(const kq_utf8string& text, std::vector<KQDataQueryLanguage::Column>& columns,
                   KQStoredProcedure& procedure, kq_utf8string* error,
                   kqdql::QueryDiagnostics& diagnostics) {
  if (!KQDataQueryLanguage::isStoredProcedureDQL(text)) {
    setError(error, kNotAProcedureQuery);
    diagnostics.add(kNotAProcedureQuery, 0, text.length());
    return false;
  }
  KQDataQueryLanguage statement;
  kq_utf8string parseError;
  if (!KQDataQueryLanguage::parse(text, statement, &parseError, diagnostics.list())) {
    if (error != nullptr && !parseError.empty()) *error = parseError;
    return false;
  }
  if (statement.tables().empty()) {
    setError(error, kNoTable);
    diagnostics.add(kNoTable, 0, text.length());
    return false;
  }
  const kq_utf8string& name = statement.tables().front().name;
  if (statement.tables().size() > 1) {
    setError(error, kMoreThanOneTable);
    diagnostics.addAboutTable(kMoreThanOneTable, 1);
    return false;
  }
  std::vector<KQDiagnostic> inDocument;
  kq_utf8string readerError;
  if (!KQStoredProcedure::parse(name, procedure, &readerError,
                                diagnostics.list() != nullptr ? &inDocument : nullptr)) {
    setError(error, kUnreadableProcedure);
    diagnostics.addAboutTable(kUnreadableProcedure, 0);
    diagnostics.addFromTable(inDocument, 0, name);
    return false;
  }
  if (!procedure.isValid()) {
    setError(error, kInvalidProcedure);
    diagnostics.addAboutTable(kInvalidProcedure, 0);
    return false;
  }
  procedure.nbCustomParams(countCustomParameters(procedure));
  // The statement is discarded: its select list moves over whole.
  columns = std::move(statement.columns());
  return true;
}

}  // namespace

// Like the parse entry, both operations answer memory exhaustion with
// false rather than an exception.

bool KQDataQueryLanguage::isStoredProcedureDQL(const kq_utf8string& text) {
  try {
    std::vector<kqdql::DocumentSpan> documents;
    return kqdql::findStoredProcedureSpecs(std::string_view(text.data(), text.length()), documents);
  } catch (...) {
    return false;
  }
}

bool KQDataQueryLanguage::getStoredProcedureDQLSpec(const kq_utf8string& text,
                                                    std::vector<Column>& columns,
                                                    KQStoredProcedure& procedure,
                                                    kq_utf8string* error) {
  return getStoredProcedureDQLSpec(text, columns, procedure, error, nullptr);
}

bool KQDataQueryLanguage::getStoredProcedureDQLSpec(const kq_utf8string& text,
                                                    std::vector<Column>& columns,
                                                    KQStoredProcedure& procedure,
                                                    kq_utf8string* error,
                                                    std::vector<KQDiagnostic>* diagnostics) {
  // A text that is one of those cleared below is read from a copy; when
  // none can be made, the call fails below without reading it.
  const bool aliased =
      &text == error || kqdql::isInList(&text, columns) || kqdql::isMemberOf(&text, procedure) ||
      kqdql::isInList(&text, procedure.parameters()) || kqdql::isInDiagnostics(&text, diagnostics);
  kq_utf8string copy;
  if (aliased && kqdql::copyArgument(text, copy)) {
    return getStoredProcedureDQLSpec(copy, columns, procedure, error, diagnostics);
  }
  procedure.clear();
  columns.clear();
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
  try {
    kqdql::QueryDiagnostics placed(text, diagnostics);
    if (!aliased && readProcedure(text, columns, procedure, error, placed)) return true;
  } catch (...) {
    // Whatever message was being written is not the reason.
    if (error != nullptr) error->clear();
    if (diagnostics != nullptr) diagnostics->clear();
  }
  procedure.clear();
  columns.clear();
  return false;
}
