// The library's objects as records (see Records.h), in the shapes of the
// kqdql tool's JSON output; kqdql.mjs turns them into JavaScript objects.
#ifndef KQDQL_WASM_MODELRECORDS_H
#define KQDQL_WASM_MODELRECORDS_H

#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQDiagnostic.h"
#include "KQStoredProcedure.h"
#include "KQToken.h"
#include "Records.h"
#include "Utf16Positions.h"

namespace kqdql::wasm {

// error, then diagnostics [line, column, start, end, message, expected].
void writeFailure(RecordWriter& out, Utf16Positions& places, const kq_utf8string& error,
                  const std::vector<KQDiagnostic>& diagnostics);
// columns [name, alias].
void writeColumns(RecordWriter& out, const std::vector<KQDataQueryLanguage::Column>& columns);
// distinct, allColumns, columns, tables [name, alias, procedureDocument],
// where, groupBy [column], having, orderBy [column, sortOrder]; a
// condition is its levels [operator, expressions [negated, left, op,
// right]] along the nested chain, none for an absent clause.
void writeStatement(RecordWriter& out, const KQDataQueryLanguage& statement);
// uid, qualifier, owner, name, type, activeFlux, parameters [name, type,
// mode, value, formatString, prompt].
void writeProcedure(RecordWriter& out, const KQStoredProcedure& procedure);
// tokens [kind, line, column, start, end]; the tokens that lie inside a
// character another token began are left out.
void writeTokens(RecordWriter& out, Utf16Positions& places, const std::vector<KQToken>& tokens);

// The inverses, for objects JavaScript built; false when the record is
// cut short. A parameter's formatString comes after a flag: 0 for none
// given, when the type's default is taken.
bool readStatement(RecordReader& in, KQDataQueryLanguage& statement);
bool readProcedure(RecordReader& in, KQStoredProcedure& procedure);

}  // namespace kqdql::wasm

#endif
