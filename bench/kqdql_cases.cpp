// Our own cases: the parse entry, the scanner alone, the statement writer
// and a plain std::string build of the same text, the stored-procedure
// query and the XML reader and writer.
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "cases.h"
#include "parse/QueryScanner.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

using Query = KQDataQueryLanguage;

// Every token of the text, each token text copied and released as the
// parser receives it, and nothing else: the cost of merely tokenizing.
PreparedCase scanCase(const std::string& query) {
  // The closure outlives the query argument, so it shares ownership of a copy. The scanner gets a
  // pointer and a length into that copy and must not outlive it.
  auto text = std::make_shared<const std::string>(query);
  return {[text] {
            QueryScanner scanner(text->data(), text->size());
            int code;
            // A positive code means another token, so the loop stops at zero or below. Only zero
            // counts as success at the return; a negative code makes the case fail.
            do {
              // Reset for each token: when a token sets no text, free gets null and does nothing,
              // where a stale pointer would be freed twice.
              char* value = nullptr;
              code = scanner.nextToken(&value);
              std::free(value);
            } while (code > 0);
            return code == 0;
          },
          query.size()};
}

// Parses once during setup, so the cases built on the statement don't pay for parsing in their
// closures. It throws on refusal, since an unfilled statement would still give those cases
// something to run on.
std::shared_ptr<Query> parsed(const std::string& query) {
  auto statement = std::make_shared<Query>();
  if (!Query::parse(kq_utf8string(query), *statement, nullptr)) {
    throw std::runtime_error("a workload does not parse");
  }
  return statement;
}

// Works for columns and tables alike, needing just a name and an alias. The items a and b AS x
// give "  a, \r\n  ( b ) AS x". The spacing must match the library's writer byte for byte, because
// appendCase compares the two texts.
template <typename Item>
void appendItems(std::string& out, const std::vector<Item>& items) {
  bool first = true;
  for (const Item& item : items) {
    if (!first) out.append(", \r\n");
    first = false;
    out.append("  ");
    if (item.alias.empty()) {
      out.append(item.name.str());
    } else {
      out.append("( ");
      out.append(item.name.str());
      out.append(" ) AS ");
      out.append(item.alias.str());
    }
  }
}

// The statement's text built by appending its pieces to one std::string:
// the bound for rendering.
void appendPieces(std::string& out, const Query& statement) {
  // Each run starts from an empty string; without this the texts of successive runs would pile up.
  out.clear();
  out.append(statement.distinctType() == Query::SelectDistinct ? "SELECT DISTINCT \r\n"
                                                               : "SELECT \r\n");
  // The star stands in for the whole select list, so the columns are not looked at in that case.
  if (statement.allColumns()) {
    out.append("  * ");
  } else {
    appendItems(out, statement.columns());
  }
  // A statement without tables gets no FROM at all, but the closing line end below is still
  // written.
  if (!statement.tables().empty()) {
    out.append("\r\nFROM \r\n");
    appendItems(out, statement.tables());
  }
  out.append("\r\n");
}

// The write during setup proves that the statement renders and fills the string whose size becomes
// the byte count. The closure then writes into that same string on each call.
PreparedCase renderCase(const std::string& query) {
  auto statement = parsed(query);
  auto out = std::make_shared<kq_utf8string>();
  if (!Query::toString(*statement, *out)) throw std::runtime_error("a statement does not write");
  return {[statement, out] { return Query::toString(*statement, *out); }, out->size()};
}

// Before handing out the closure, checks that the hand-built text equals what the library writes.
// The two cases can thus be compared as different ways to the same bytes, and a change to the
// writer's format stops the setup here until appendPieces follows it.
PreparedCase appendCase(const std::string& query) {
  auto statement = parsed(query);
  auto out = std::make_shared<std::string>();
  appendPieces(*out, *statement);
  kq_utf8string written;
  if (!Query::toString(*statement, written) || written.str() != *out) {
    throw std::runtime_error("the pieces do not make the statement's text");
  }
  return {[statement, out] {
            appendPieces(*out, *statement);
            return !out->empty();
          },
          out->size()};
}

void addQueryCases(std::vector<Case>& cases) {
  for (const QueryWorkload& workload : queryWorkloads()) {
    // The function is copied out of the workload so that the closures hold no reference to the
    // loop variable. Calling it inside them puts off building the query until a case is prepared.
    const auto text = workload.text;
    cases.push_back({workload.name, "kqdql_parse", [text] { return parseCase(text()); }});
    cases.push_back({workload.name, "kqdql_scanner", [text] { return scanCase(text()); }});
    cases.push_back({workload.name, "kqdql_toString", [text] { return renderCase(text()); }});
    cases.push_back({workload.name, "std_string_append", [text] { return appendCase(text()); }});
  }
}

void addProcedureQueryCases(std::vector<Case>& cases) {
  cases.push_back({"Q5", "kqdql_parse", [] { return parseCase(procedureQuery()); }});
  cases.push_back({"Q5", "kqdql_getStoredProcedureDQLSpec", [] {
                     const std::string query = procedureQuery();
                     auto text = std::make_shared<const kq_utf8string>(query);
                     // The outputs are shared with the closure and reused, so later runs fill
                     // objects that already hold an earlier result.
                     auto columns = std::make_shared<std::vector<Query::Column>>();
                     auto procedure = std::make_shared<KQStoredProcedure>();
                     return PreparedCase{[text, columns, procedure] {
                                           return Query::getStoredProcedureDQLSpec(
                                               *text, *columns, *procedure, nullptr);
                                         },
                                         query.size()};
                   }});
  // What the stored-procedure query does at the least: parse the query,
  // then read its document.
  cases.push_back({"Q5", "kqdql_parse+KQStoredProcedure_parse", [] {
                     const std::string query = procedureQuery();
                     auto text = std::make_shared<const kq_utf8string>(query);
                     auto out = std::make_shared<Query>();
                     auto procedure = std::make_shared<KQStoredProcedure>();
                     return PreparedCase{[text, out, procedure] {
                                           // The order matters: the FROM list is indexed only once
                                           // the parse has succeeded. The query's single FROM item
                                           // is the procedure document, and its name holds the XML
                                           // text that the second parse reads.
                                           return Query::parse(*text, *out, nullptr) &&
                                                  KQStoredProcedure::parse(out->tables()[0].name,
                                                                           *procedure);
                                         },
                                         query.size()};
                   }});
}

void addXmlCases(std::vector<Case>& cases, const char* workload, std::size_t parameters) {
  // Under the XML workloads the kqdql_parse label means the procedure reader, reached through
  // readCase, and not the query parser.
  cases.push_back(
      {workload, "kqdql_parse", [parameters] { return readCase(exampleDocument(parameters)); }});
  cases.push_back({workload, "kqdql_toString", [parameters] {
                     auto procedure =
                         std::make_shared<const KQStoredProcedure>(exampleProcedure(parameters));
                     auto out = std::make_shared<kq_utf8string>();
                     // Written once during setup so that the size taken below is the document's
                     // length and not zero.
                     KQStoredProcedure::toString(*procedure, *out);
                     return PreparedCase{
                         [procedure, out] { return KQStoredProcedure::toString(*procedure, *out); },
                         out->size()};
                   }});
}

}  // namespace

void addKqdqlCases(std::vector<Case>& cases) {
  addQueryCases(cases);
  addProcedureQueryCases(cases);
  addXmlCases(cases, "XML3", 3);
  addXmlCases(cases, "XML999", 999);
}

PreparedCase readCase(const std::string& document) {
  auto text = std::make_shared<const kq_utf8string>(document);
  auto procedure = std::make_shared<KQStoredProcedure>();
  return {[text, procedure] { return KQStoredProcedure::parse(*text, *procedure); }, text->size()};
}

// The first parse records whether the text is accepted, and a run succeeds when it gives the same
// answer. A text that parse refuses therefore still makes a valid case: expected is false, each
// later parse returns false, and the comparison yields true.
PreparedCase parseCase(const std::string& query) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto out = std::make_shared<Query>();
  const bool expected = Query::parse(*text, *out, nullptr);
  return {[text, out, expected] { return Query::parse(*text, *out, nullptr) == expected; },
          query.size()};
}

}  // namespace kqdql::bench
