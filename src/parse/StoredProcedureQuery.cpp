// Stored-procedure queries: DQL text whose FROM clause holds a procedure
// document in place of a table.
#include <new>
#include <string_view>
#include <vector>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "OutOfMemory.h"
#include "parse/ParseEntry.h"
#include "parse/diagnostics/StoredProcedureQueryDiagnostics.h"
#include "parse/documents/DocumentSearch.h"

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
                   kqdql::StoredProcedureQueryDiagnostics& diagnostics) {
  if (!KQDataQueryLanguage::isStoredProcedureDQL(text)) {
    setError(error, kNotAProcedureQuery);
    diagnostics.add(kNotAProcedureQuery, 0, text.length());
    return false;
  }
  KQDataQueryLanguage statement;
  kq_utf8string parseError;
  if (!kqdql::parseRead(std::string_view(text.data(), text.length()), statement, &parseError,
                        kqdql::kLongestScanText, diagnostics.list())) {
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
    // The reader's fixed reason for exhaustion is not the document's fault.
    if (readerError.str() == kqdql::kOutOfMemory) throw std::bad_alloc();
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

// Whether text lies in what getStoredProcedureDQLSpec clears, the error
// string apart.
bool isCleared(const void* text, const std::vector<KQDataQueryLanguage::Column>& columns,
               const KQStoredProcedure& procedure,
               const std::vector<KQDiagnostic>* diagnostics) noexcept {
  return kqdql::isInList(text, columns) || kqdql::isMemberOf(text, procedure) ||
         kqdql::isInList(text, procedure.parameters()) || kqdql::isInDiagnostics(text, diagnostics);
}

}  // namespace

// The search allocates nothing: the answer is never one that memory
// running out made up.
bool KQDataQueryLanguage::isStoredProcedureDQL(const kq_utf8string& text) {
  return kqdql::holdsStoredProcedureSpecs(kqdql::textBeforeNul(text));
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
  if (error != nullptr && isCleared(error, columns, procedure, diagnostics)) {
    // An error string in what is cleared below is not written.
    return getStoredProcedureDQLSpec(text, columns, procedure, nullptr, diagnostics);
  }
  // A text that is one of those cleared below, or that goes on behind a
  // NUL, is read from a copy of what is read of it; when none can be
  // made, the call fails below without reading it.
  const std::string_view read = kqdql::textBeforeNul(text);
  const bool aliased = read.size() != text.length() || &text == error ||
                       isCleared(&text, columns, procedure, diagnostics);
  kq_utf8string copy;
  if (aliased && kqdql::copyArgument(read, copy)) {
    return getStoredProcedureDQLSpec(copy, columns, procedure, error, diagnostics);
  }
  const std::size_t length = read.size();
  procedure.clear();
  columns.clear();
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
  bool outOfMemory = aliased;
  if (!outOfMemory) {
    try {
      kqdql::StoredProcedureQueryDiagnostics placed(text, diagnostics);
      if (readProcedure(text, columns, procedure, error, placed)) return true;
    } catch (...) {
      outOfMemory = true;
    }
  }
  procedure.clear();
  columns.clear();
  // Whatever reason was being written is not the reason.
  if (outOfMemory) kqdql::reportOutOfMemory(kqdql::kOutOfMemory, length, error, diagnostics);
  return false;
}
