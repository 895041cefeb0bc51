// The functions kqdql.mjs calls. Each takes its input as bytes that
// JavaScript allocated (the UTF-8 text, or a record block) and returns a
// record block that JavaScript reads and frees; null when memory ran
// out. Every exception stops here: none may unwind into JavaScript.
#include <emscripten/emscripten.h>
#include <malloc.h>

#include <cstdint>
#include <string_view>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "ModelRecords.h"
#include "kqdql/version.h"

namespace {

using kqdql::wasm::RecordReader;
using kqdql::wasm::RecordWriter;
using kqdql::wasm::Utf16Positions;

template <typename Write>
std::uint8_t* answer(Write write) noexcept {
  try {
    RecordWriter out;
    write(out);
    return out.release();
  } catch (...) {
    return nullptr;
  }
}

// ok, then what writeSuccess writes, or the failure placed in the text.
template <typename WriteSuccess>
void writeOutcome(RecordWriter& out, std::string_view text, bool ok, const kq_utf8string& error,
                  const std::vector<KQDiagnostic>& diagnostics, WriteSuccess writeSuccess) {
  out.flag(ok);
  if (ok) {
    writeSuccess();
  } else {
    Utf16Positions places(text);
    kqdql::wasm::writeFailure(out, places, error, diagnostics);
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kqdql_version() { return kqdqlVersion(); }

// ok, then the statement, or the failure.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kqdql_parse(const char* bytes, std::size_t length,
                                               int wholeStatement) {
  return answer([&](RecordWriter& out) {
    const kq_utf8string text(bytes, length);
    KQDataQueryLanguage statement;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    const bool ok = wholeStatement != 0
                        ? KQDataQueryLanguage::parseStatement(text, statement, &error, &diagnostics)
                        : KQDataQueryLanguage::parse(text, statement, &error, &diagnostics);
    writeOutcome(out, std::string_view(bytes, length), ok, error, diagnostics,
                 [&] { kqdql::wasm::writeStatement(out, statement); });
  });
}

// ok, then the DQL text.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kqdql_to_dql(const std::uint8_t* record) {
  return answer([&](RecordWriter& out) {
    RecordReader in(record);
    KQDataQueryLanguage statement;
    kq_utf8string dql;
    const bool ok =
        kqdql::wasm::readStatement(in, statement) && KQDataQueryLanguage::toString(statement, dql);
    out.flag(ok);
    out.text(dql);
  });
}

// The tokens.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kqdql_tokenize(const char* bytes, std::size_t length) {
  return answer([&](RecordWriter& out) {
    std::vector<KQToken> tokens;
    KQDataQueryLanguage::tokenize(kq_utf8string(bytes, length), tokens);
    Utf16Positions places(std::string_view(bytes, length));
    kqdql::wasm::writeTokens(out, places, tokens);
  });
}

// ok, then the procedure, or the failure.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kqdql_read_procedure(const char* bytes, std::size_t length) {
  return answer([&](RecordWriter& out) {
    KQStoredProcedure procedure;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    const bool ok =
        KQStoredProcedure::parse(kq_utf8string(bytes, length), procedure, &error, &diagnostics);
    writeOutcome(out, std::string_view(bytes, length), ok, error, diagnostics,
                 [&] { kqdql::wasm::writeProcedure(out, procedure); });
  });
}

// ok, then the document.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kqdql_write_procedure(const std::uint8_t* record) {
  return answer([&](RecordWriter& out) {
    RecordReader in(record);
    KQStoredProcedure procedure;
    kq_utf8string document;
    const bool ok = kqdql::wasm::readProcedure(in, procedure) &&
                    KQStoredProcedure::toString(procedure, document);
    out.flag(ok);
    out.text(document);
  });
}

// ok, then columns, tableAlias, procedure and nbCustomParams, or the
// failure.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kqdql_stored_procedure_query(const char* bytes,
                                                                std::size_t length) {
  return answer([&](RecordWriter& out) {
    const kq_utf8string text(bytes, length);
    std::vector<KQDataQueryLanguage::Column> columns;
    KQStoredProcedure procedure;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    const bool ok = KQDataQueryLanguage::getStoredProcedureDQLSpec(text, columns, procedure, &error,
                                                                   &diagnostics);
    writeOutcome(out, std::string_view(text.data(), text.length()), ok, error, diagnostics, [&] {
      kqdql::wasm::writeColumns(out, columns);
      // The procedure reading does not give the alias; the same text parses
      // as a query with the document as its one table.
      KQDataQueryLanguage statement;
      const bool parsed = KQDataQueryLanguage::parse(text, statement);
      out.text(parsed && statement.tables().size() == 1 ? statement.tables().front().alias
                                                        : kq_utf8string());
      kqdql::wasm::writeProcedure(out, procedure);
      out.number(procedure.nbCustomParams());
    });
  });
}

// The bytes malloc has handed out and not had back, for the tests that
// check that no call keeps memory.
EMSCRIPTEN_KEEPALIVE std::size_t kqdql_heap_in_use() { return mallinfo().uordblks; }
}
