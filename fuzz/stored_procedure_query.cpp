// Fuzz target: KQDataQueryLanguage::getStoredProcedureDQLSpec on the input
// as a stored-procedure query, cross-checked against parse and
// KQStoredProcedure::parse; then a query built from the input around a
// document the writer made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "diagnostic_checks.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "nul_checks.h"
#include "procedure_builder.h"
#include "procedure_checks.h"
#include "statement_checks.h"

namespace {

using namespace kqdql::fuzz;
using Columns = std::vector<Query::Column>;

const char kNotAQuery[] = "This query specification is not a stored procedure query";
const char kNoTable[] = "Missing tables in FROM clause";
const char kManyTables[] =
    "Not support the execution of more than one stored procedure in one query specification";
const char kUnreadable[] = "Unable to parse stored procedure specification";
const char kInvalid[] = "Invalid stored procedure specification";

Procedure prefilledProcedure() {
  Procedure p(kq_utf8string("Stale"));
  p.owner("dbo");
  p.activeFlux(4);
  p.parameters().emplace_back(kq_utf8string("p"), Procedure::String, kq_utf8string("v"));
  return p;
}

// Why the call failed must agree with what parse and the reader say.
void checkFailureReason(const kq_utf8string& text, const kq_utf8string& error) {
  Query query;
  kq_utf8string parseError;
  const bool parsed = Query::parse(text, query, &parseError);
  if (!parsed) {
    FUZZ_CHECK(error == parseError);
    FUZZ_CHECK(isWellFormedErrorText(error.str(), lastLineOf(text.str())));
    return;
  }
  FUZZ_CHECK(!query.tables().empty());
  FUZZ_CHECK(error != kq_utf8string(kNoTable));
  if (query.tables().size() > 1) {
    FUZZ_CHECK(error == kq_utf8string(kManyTables));
    return;
  }
  Procedure read;
  if (!Procedure::parse(query.tables().front().name, read)) {
    FUZZ_CHECK(error == kq_utf8string(kUnreadable));
  } else {
    FUZZ_CHECK(!read.isValid());
    FUZZ_CHECK(error == kq_utf8string(kInvalid));
  }
}

void checkSuccess(const kq_utf8string& text, const Columns& columns, const Procedure& procedure) {
  FUZZ_CHECK(procedure.isValid());
  FUZZ_CHECK(procedure.nbCustomParams() == countCustomParameters(procedure));
  Query query;
  FUZZ_CHECK(Query::parse(text, query));
  FUZZ_CHECK(query.tables().size() == 1);
  FUZZ_CHECK(sameItems(columns, query.columns()));
  Procedure read;
  FUZZ_CHECK(Procedure::parse(query.tables().front().name, read));
  FUZZ_CHECK(read == procedure);
  FUZZ_CHECK(read.activeFlux() == procedure.activeFlux());
}

bool checkQuery(const kq_utf8string& text, Columns& columns, Procedure& procedure) {
  columns.assign(1, Query::Column(kq_utf8string("stale")));
  procedure = prefilledProcedure();
  kq_utf8string error("stale");
  const bool ok = Query::getStoredProcedureDQLSpec(text, columns, procedure, &error);
  const bool isQuery = Query::isStoredProcedureDQL(text);
  if (ok) {
    FUZZ_CHECK(isQuery);
    FUZZ_CHECK(error.empty());
    checkSuccess(text, columns, procedure);
  } else {
    FUZZ_CHECK(columns.empty());
    FUZZ_CHECK(isClearedProcedure(procedure));
    FUZZ_CHECK(!error.empty());
    if (!isQuery) {
      FUZZ_CHECK(error == kq_utf8string(kNotAQuery));
    } else {
      checkFailureReason(text, error);
    }
  }

  // With diagnostics: the same result and message, each placed in the
  // query; a parse failure's are its error lines, an unreadable document
  // gives its span and then the reader's reason.
  Columns placedColumns;
  Procedure placedProcedure = prefilledProcedure();
  kq_utf8string placedError;
  std::vector<KQDiagnostic> diagnostics(1);
  FUZZ_CHECK(Query::getStoredProcedureDQLSpec(text, placedColumns, placedProcedure, &placedError,
                                              &diagnostics) == ok);
  FUZZ_CHECK(placedError == error);
  FUZZ_CHECK(placedProcedure == procedure);
  const std::string_view bytes(text.data(), text.length());
  for (const KQDiagnostic& diagnostic : diagnostics) checkPlaced(bytes, diagnostic);
  if (ok) {
    FUZZ_CHECK(diagnostics.empty());
  } else if (error.str().rfind("parse error (line ", 0) == 0) {
    checkParseDiagnostics(bytes, error.str(), diagnostics);
  } else {
    FUZZ_CHECK(!diagnostics.empty());
    FUZZ_CHECK(diagnostics[0].message == error);
    FUZZ_CHECK(diagnostics.size() ==
               (error == "Unable to parse stored procedure specification" ? 2u : 1u));
  }

  Columns quietColumns;
  Procedure quietProcedure = prefilledProcedure();
  FUZZ_CHECK(Query::getStoredProcedureDQLSpec(text, quietColumns, quietProcedure, nullptr) == ok);
  FUZZ_CHECK(sameItems(columns, quietColumns));
  FUZZ_CHECK(quietProcedure == procedure);
  FUZZ_CHECK(quietProcedure.nbCustomParams() == procedure.nbCustomParams());
  return ok;
}

// The text as a column's name, one of the procedure's texts or the error
// string: the call gives what it gives on a copy. which picks the text.
void checkAliasedQuery(const kq_utf8string& text, std::size_t which, bool ok,
                       const Columns& expectedColumns, const Procedure& expectedProcedure) {
  Columns columns(1, Query::Column(kq_utf8string("stale")));
  Procedure procedure = prefilledProcedure();
  kq_utf8string error("stale");
  const kq_utf8string* argument = &error;
  switch (which % 4) {
    case 0:
      argument = &(columns.front().alias = text);
      break;
    case 1:
      procedure.name(text);
      argument = &procedure.name();
      break;
    case 2:
      procedure.parameters().front().value(text);
      argument = &procedure.parameters().front().value();
      break;
    default:
      error = text;
      break;
  }
  // A parameter's value is stored with its apostrophes stripped.
  if (*argument != text) return;
  kq_utf8string expectedError;
  Columns unusedColumns;
  Procedure unusedProcedure;
  Query::getStoredProcedureDQLSpec(text, unusedColumns, unusedProcedure, &expectedError);
  FUZZ_CHECK(Query::getStoredProcedureDQLSpec(*argument, columns, procedure, &error) == ok);
  FUZZ_CHECK(sameItems(columns, expectedColumns));
  FUZZ_CHECK(procedure == expectedProcedure);
  FUZZ_CHECK(error == expectedError);
}

const char kNameBytes[] = "abcdefghijklmnopqrstuvwxyz_";

// SELECT over one to three lower-case column names (none of them a keyword,
// since each holds an underscore) from the document of a built descriptor.
void checkBuiltQuery(FuzzBytes& bytes) {
  const uint8_t shape = bytes.byte();
  std::string text = "SELECT ";
  Columns expected;
  if (shape & 0x01) {
    text += "*";
  } else {
    const int count = 1 + shape / 2 % 3;
    for (int i = 0; i < count; ++i) {
      std::string name = "_";
      const int length = bytes.byte() % 6;
      for (int k = 0; k < length; ++k) name += kNameBytes[bytes.byte() % 27];
      text += (i ? ", " : "") + name;
      expected.emplace_back(name);
    }
  }
  text += " FROM ";
  DescriptorBuilder builder(bytes);
  const Procedure built = builder.procedure();
  const kq_utf8string document = checkProcedureRoundTrip(built);
  text += document.str();

  Columns columns;
  Procedure procedure;
  const bool ok = checkQuery(kq_utf8string(text), columns, procedure);
  // An invalid descriptor, or one XML cannot carry, has no document.
  if (document.empty()) return;
  const Procedure readBack = expectedReadBack(built);
  if (!readBack.isValid()) {
    FUZZ_CHECK(!ok);
    return;
  }
  FUZZ_CHECK(ok);
  FUZZ_CHECK(sameItems(columns, expected));
  FUZZ_CHECK(procedure == readBack);
  FUZZ_CHECK(procedure.activeFlux() == expectedActiveFlux(built.activeFlux()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const kq_utf8string text(reinterpret_cast<const char*>(data), size);
  Columns columns;
  Procedure procedure;
  const bool ok = checkQuery(text, columns, procedure);
  checkAliasedQuery(text, size, ok, columns, procedure);
  checkNulRule(text);
  FuzzBytes bytes(data, size);
  checkBuiltQuery(bytes);
  return 0;
}
