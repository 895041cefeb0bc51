// Fuzz target: KQDataQueryLanguage::parse and the constructor from a
// character text, on the input as DQL text; then the text generator, on a
// statement built from the input, read back by the parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "diagnostic_checks.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "nul_checks.h"
#include "parse/ParseEntry.h"
#include "parse/QueryScanner.h"
#include "parse/documents/DocumentLifting.h"
#include "statement_checks.h"

namespace {

using namespace kqdql::fuzz;

// A statement with names that scan as one identifier each, at least one
// table and no conditions reads back as itself.
void checkReadsBack(const Query& query, const kq_utf8string& text) {
  Query back = prefilledStatement();
  kq_utf8string error;
  FUZZ_CHECK(Query::parse(text, back, &error));
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(sameStatement(query, back));
}

void checkRenders(Query& query, kq_utf8string& text) {
  const bool rendered = Query::toString(query, text);
  FUZZ_CHECK(rendered == query.isValid());
  FUZZ_CHECK(rendered != text.empty());
  FUZZ_CHECK(query.toString() == text);
}

// True when the scanner, on the text as the parse entry hands it over,
// reports an error anywhere.
bool scannerReportsError(const kq_utf8string& text) {
  const std::string_view bytes = kqdql::textBeforeNul(text);
  std::vector<kqdql::DocumentSpan> documents;
  kqdql::findStoredProcedureSpecs(bytes, documents);
  kqdql::QueryScanner scanner(kqdql::makeScanText(bytes, documents));
  for (;;) {
    char* value = nullptr;
    const int code = scanner.nextToken(&value);
    std::free(value);
    if (code == kqdql::TokenError) return true;
    if (code == kqdql::TokenEndOfInput) return false;
  }
}

bool noNameHolds(const Query& query, const std::string& piece) {
  for (const Query::Column& column : query.columns()) {
    if (column.name.str().find(piece) != std::string::npos) return false;
    if (column.alias.str().find(piece) != std::string::npos) return false;
  }
  for (const Query::Table& table : query.tables()) {
    if (table.name.str().find(piece) != std::string::npos) return false;
    if (table.alias.str().find(piece) != std::string::npos) return false;
  }
  return true;
}

// Parses text and checks what any result must satisfy; returns whether the
// parse succeeded, with the statement in out.
bool checkParse(const kq_utf8string& text, Query& out) {
  out = prefilledStatement();
  kq_utf8string error("stale");
  const bool parsed = Query::parse(text, out, &error);
  // A scanner error fails the parse, wherever it stands.
  if (scannerReportsError(text)) FUZZ_CHECK(!parsed);
  if (parsed) {
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(!out.tables().empty());
    FUZZ_CHECK(out.allColumns() == out.columns().empty());
    FUZZ_CHECK(hasNoClauses(out));
    // No item is without a name, so the statement is valid and renders.
    FUZZ_CHECK(out.isValid());
    // Placeholders the library inserted never reach the host: without one
    // of its own in the text, no name holds the placeholder prefix.
    if (text.str().find("__Stored_Procedure_Table_") == std::string::npos) {
      FUZZ_CHECK(noNameHolds(out, "__Stored_Procedure_Table_"));
    }
    kq_utf8string rendered;
    checkRenders(out, rendered);
    if (namesAreIdentifiers(out)) checkReadsBack(out, rendered);
  } else {
    FUZZ_CHECK(isClearedStatement(out));
    FUZZ_CHECK(isWellFormedErrorText(error.str(), lastLineOf(text.str())));
  }

  // The same parse with diagnostics: the same result and text, and one
  // placed diagnostic per error line.
  Query placed = prefilledStatement();
  kq_utf8string placedError;
  std::vector<KQDiagnostic> diagnostics(1);
  FUZZ_CHECK(Query::parse(text, placed, &placedError, &diagnostics) == parsed);
  FUZZ_CHECK(placedError == error);
  FUZZ_CHECK(sameStatement(out, placed));
  if (parsed) {
    FUZZ_CHECK(diagnostics.empty());
  } else {
    checkParseDiagnostics(std::string_view(text.data(), text.length()), error.str(), diagnostics);
  }
  checkTokens(text);

  Query withoutError = prefilledStatement();
  FUZZ_CHECK(Query::parse(text, withoutError, nullptr) == parsed);
  FUZZ_CHECK(sameStatement(out, withoutError));
  FUZZ_CHECK(isClearedStatement(out) == isClearedStatement(withoutError));
  return parsed;
}

// The text as one of the target's own texts, the error string or a text
// of the diagnostics: the parse gives what it gives on a copy. which picks
// the text.
void checkAliasedParse(const kq_utf8string& text, std::size_t which, bool parsed,
                       const Query& whole) {
  Query out = prefilledStatement();
  kq_utf8string error("stale");
  Query::Column& column = out.columns().emplace_back("stale_column", "stale_alias");
  std::vector<KQDiagnostic> diagnostics(1);
  diagnostics.front().expected.emplace_back("stale");
  std::vector<KQDiagnostic>* given = nullptr;
  const kq_utf8string* argument = &error;
  switch (which % 7) {
    case 0:
      argument = &(column.name = text);
      break;
    case 1:
      argument = &(out.tables().front().alias = text);
      break;
    case 2:
      argument = &(out.condition().expressions.front().rightOperand = text);
      break;
    case 3:
      argument = &(out.orderBy().front().column = text);
      break;
    case 4:
      argument = &(diagnostics.front().message = text);
      given = &diagnostics;
      break;
    case 5:
      argument = &(diagnostics.front().expected.front() = text);
      given = &diagnostics;
      break;
    default:
      error = text;
      break;
  }
  kq_utf8string expectedError;
  Query expected;
  Query::parse(text, expected, &expectedError);
  FUZZ_CHECK(Query::parse(*argument, out, &error, given) == parsed);
  FUZZ_CHECK(sameStatement(out, whole));
  FUZZ_CHECK(error == expectedError);
}

// The constructor reads the text up to its first NUL and keeps the empty
// statement when it does not parse.
void checkConstructor(const uint8_t* data, std::size_t size, bool parsed, const Query& whole) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Query constructed(bytes.c_str());
  Query expected;
  if (size == 0 || std::memchr(data, 0, size) == nullptr) {
    if (parsed) expected = whole;
  } else if (!Query::parse(kq_utf8string(bytes.c_str()), expected)) {
    expected.clear();
  }
  FUZZ_CHECK(sameStatement(constructed, expected));
  FUZZ_CHECK(hasNoClauses(constructed));
}

const char kNameBytes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$";

// Most names are made of name bytes only, so that most of them scan as one
// identifier; with raw set they are any bytes.
std::string nameFrom(FuzzBytes& bytes, bool raw) {
  if (raw) {
    const std::string text = bytes.raw(12);
    return text.empty() ? std::string("x") : text;
  }
  const std::size_t length = 1 + bytes.byte() % 10;
  std::string name;
  for (std::size_t i = 0; i < length; ++i) name += kNameBytes[bytes.byte() % 64];
  return name;
}

Query::Condition* conditionChainFrom(FuzzBytes& bytes, bool raw) {
  auto* head = new Query::Condition;
  Query::Condition* link = head;
  const int depth = 1 + bytes.byte() % 3;
  for (int level = 0; level < depth; ++level) {
    link->conditionOperator = static_cast<Query::ConditionOperator>(bytes.byte() % 2);
    const int count = 1 + bytes.byte() % 2;
    for (int i = 0; i < count; ++i) {
      const uint8_t shape = bytes.byte();
      const std::string left = nameFrom(bytes, raw);
      const std::string right = nameFrom(bytes, raw);
      link->expressions.emplace_back(left, static_cast<Query::Operator>(shape % 10), right,
                                     (shape & 0x80) != 0);
    }
    if (level + 1 < depth) {
      link->subCondition = new Query::Condition;
      link = link->subCondition;
    }
  }
  return head;
}

// Adds at least one of WHERE, GROUP BY, HAVING and ORDER BY.
void addClauses(Query& query, FuzzBytes& bytes, bool raw) {
  const uint8_t which = bytes.byte() % 15 + 1;
  if (which & 0x01) {
    Query::Condition* where = conditionChainFrom(bytes, raw);
    query.condition() = *where;
    delete where;
  }
  if (which & 0x02) query.groupBy().emplace_back(nameFrom(bytes, raw));
  if (which & 0x04) {
    Query::Condition* having = conditionChainFrom(bytes, raw);
    query.havingCondition() = *having;
    delete having;
  }
  if (which & 0x08) {
    const auto order = static_cast<Query::SortOrder>(static_cast<int>(bytes.byte() % 3) - 1);
    query.orderBy().emplace_back(nameFrom(bytes, raw), order);
  }
}

void checkBuiltStatement(FuzzBytes& bytes) {
  const uint8_t shape = bytes.byte();
  const bool raw = (shape & 0x04) != 0;
  const bool withClauses = (shape & 0x08) != 0;
  Query query;
  query.distinctType((shape & 0x01) ? Query::SelectDistinct : Query::SelectAll);
  query.allColumns((shape & 0x02) != 0);
  if (!query.allColumns()) {
    const int count = 1 + bytes.byte() % 4;
    for (int i = 0; i < count; ++i) {
      const std::string name = nameFrom(bytes, raw);
      query.columns().emplace_back(name, bytes.byte() % 2 ? nameFrom(bytes, raw) : std::string());
    }
  }
  const int tables = 1 + bytes.byte() % 4;
  for (int i = 0; i < tables; ++i) {
    const std::string name = nameFrom(bytes, raw);
    query.tables().emplace_back(name, bytes.byte() % 2 ? nameFrom(bytes, raw) : std::string());
  }
  if (withClauses) addClauses(query, bytes, raw);

  kq_utf8string text;
  checkRenders(query, text);
  FUZZ_CHECK(!text.empty());
  const Query copy(query);
  kq_utf8string copied;
  FUZZ_CHECK(Query::toString(copy, copied) && copied == text);

  Query parsed;
  if (raw) {
    checkParse(text, parsed);
  } else if (!withClauses) {
    if (namesAreIdentifiers(query)) checkReadsBack(query, text);
  } else if (namesAreIdentifiers(query)) {
    // A text with a WHERE, GROUP BY, HAVING or ORDER BY clause is refused.
    FUZZ_CHECK(!checkParse(text, parsed));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const kq_utf8string text(reinterpret_cast<const char*>(data), size);
  Query parsed;
  const bool ok = checkParse(text, parsed);
  checkConstructor(data, size, ok, parsed);
  checkAliasedParse(text, size, ok, parsed);
  checkNulRule(text);
  FuzzBytes bytes(data, size);
  checkBuiltStatement(bytes);
  return 0;
}
