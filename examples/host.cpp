// A small host program for the kqdql library: it builds a statement and
// renders it, parses a query, and reads a stored-procedure query.
//
// Build it with the project (target kqdql_example_host), or on its own
// against an installed library: find_package(kqdql CONFIG) and link
// kqdql::kqdql. It exits with 0 when every step gave what it expects.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace {

using Query = KQDataQueryLanguage;

// A statement is filled through its accessors; the lists are edited in
// place. toString() renders it as DQL with CR LF line ends.
bool buildStatement() {
  Query query;
  query.distinctType(Query::SelectDistinct);
  query.columns().emplace_back("C.NAME");
  query.columns().emplace_back("SUM(O.AMOUNT)", "TOTAL");
  query.tables().emplace_back("CUSTOMER", "C");
  query.tables().emplace_back("ORDERS", "O");
  query.condition().expressions.emplace_back("C.ID", Query::OpEqual, "O.CUSTOMER_ID");
  query.orderBy().emplace_back("TOTAL", Query::SortDescending);

  const kq_utf8string& text = query.toString();
  if (text.empty()) {
    std::cerr << "the statement did not render\n";
    return false;
  }
  std::cout << "Built statement:\n" << text << '\n';
  return true;
}

// parse() fills the select list, the DISTINCT choice and the FROM list;
// on failure the error string holds one "parse error (line N): ..." line
// per error.
bool parseQuery() {
  Query query;
  kq_utf8string error;
  if (!Query::parse("SELECT a, b AS total FROM orders o", query, &error)) {
    std::cerr << "the query did not parse:\n" << error;
    return false;
  }
  std::cout << "Parsed " << query.columns().size() << " columns from "
            << query.tables().front().name << " (alias " << query.tables().front().alias << ")\n";

  if (Query::parse("SELECT a FROM t WHERE a = 1", query, &error)) {
    std::cerr << "a WHERE clause was accepted\n";
    return false;
  }
  std::cout << "Refused as expected: " << error << '\n';
  return true;
}

// A procedure document can stand in the FROM clause in place of a table;
// getStoredProcedureDQLSpec gives back the selected columns and the
// procedure read from the document.
bool readStoredProcedureQuery() {
  KQStoredProcedure procedure("SALES", "dbo", "GetOrders", kq_utf8string());
  procedure.parameters().emplace_back("from_date", KQStoredProcedure::Date, "'2008-01-01'");
  KQStoredProcedure::Parameter total("total", KQStoredProcedure::Float64);
  total.mode(KQStoredProcedure::Out);
  procedure.parameters().push_back(total);

  kq_utf8string document;
  if (!KQStoredProcedure::toString(procedure, document)) {
    std::cerr << "the procedure did not write\n";
    return false;
  }
  kq_utf8string text("SELECT order_id, amount FROM ");
  text += document;

  std::vector<Query::Column> columns;
  KQStoredProcedure read;
  kq_utf8string error;
  if (!Query::getStoredProcedureDQLSpec(text, columns, read, &error)) {
    std::cerr << "the stored-procedure query was refused: " << error << '\n';
    return false;
  }
  std::cout << "Stored-procedure query on " << read.name() << " selects " << columns.size()
            << " columns; " << read.nbCustomParams() << " custom parameter(s):\n";
  for (const auto& parameter : read.parameters())
    std::cout << "  " << parameter.name() << " = " << parameter.value() << '\n';
  return read == procedure && read.nbCustomParams() == 1;
}

}  // namespace

int main() {
  const bool built = buildStatement();
  const bool parsed = parseQuery();
  const bool read = readStoredProcedureQuery();
  return built && parsed && read ? EXIT_SUCCESS : EXIT_FAILURE;
}
