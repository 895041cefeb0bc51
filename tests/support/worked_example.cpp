/*
 * Holds one procedure and one statement, each both as an object built through the library's
 * interface and as the exact text expected for it. The texts build on each other: the parameter
 * row is embedded in the procedure document, which in turn ends the stored-procedure query, so an
 * edit to the row reaches all three. They are function-local statics, created on first use, so
 * test tables set up before main can take references to them.
 */
#include "worked_example.h"

namespace kqdql::test {

// Each change here needs its counterpart in workedExampleDocument(), including the order of the
// parameters. The two do not match line for line: the description does not appear in the document,
// and from_date's formatString appears there without being set here.
Procedure workedExampleProcedure() {
  Procedure procedure("SALES", "dbo", "GetOrders", "");
  procedure.uid("42");
  procedure.description("Orders by date");
  procedure.activeFlux(2);

  Parameter fromDate("from_date", Procedure::Date, "2008-01-01");
  fromDate.prompt("Start date <inclusive>");
  Parameter region("region", Procedure::String, "A&B \"north\"");
  region.mode(Procedure::InOut);
  Parameter total("total", Procedure::Float64);
  total.mode(Procedure::Out);

  procedure.parameters() = {fromDate, region, total};
  return procedure;
}

const std::string& workedExampleParameterDocument() {
  static const std::string document =
      "<Parameter name=\"from_date\" type=\"Date\" value=\"2008-01-01\" "
      "formatString=\"yyyy-MM-dd\" prompt=\"Start date &lt;inclusive&gt;\"/>";
  return document;
}

// Lines end in \n\r, in that order, and the text is compared byte for byte, so the unusual order
// has to stay.
const std::string& workedExampleDocument() {
  static const std::string document =
      "<Procedure uid=\"42\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\">\n\r"
      "  <Option name=\"ActiveFlux\" value=\"2\"/>\n\r"
      "  " +
      workedExampleParameterDocument() +
      "\n\r"
      "  <Parameter name=\"region\" type=\"String\" value=\"A&amp;B &quot;north&quot;\" "
      "mode=\"InOut\"/>\n\r"
      "  <Parameter name=\"total\" type=\"Float64\" mode=\"Out\"/>\n\r"
      "</Procedure>";
  return document;
}

const std::string& workedExampleBareDocument() {
  static const std::string document =
      "<Procedure uid=\"42\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\"/>";
  return document;
}

const std::string& workedExampleQuery() {
  static const std::string query = "SELECT from_date, total FROM " + workedExampleDocument();
  return query;
}

Query exampleStatement() {
  Query q;
  q.distinctType(Query::SelectDistinct);
  q.columns().emplace_back("C.NAME");
  q.columns().emplace_back("SUM(O.AMOUNT)", "TOTAL");
  q.tables().emplace_back("CUSTOMER", "C");
  q.tables().emplace_back("ORDERS", "O");
  // A reference into q, so the statement is filled in place. The true on the LIKE expression
  // renders as NOT( ... ), and the nested OR condition follows the two outer expressions, joined
  // to them by the outer AND.
  Query::Condition& where = q.condition();
  where.conditionOperator = Query::CondAnd;
  where.expressions.emplace_back("C.ID", Query::OpEqual, "O.CUSTOMER_ID");
  where.expressions.emplace_back("C.NAME", Query::OpLike, "'A%'", true);
  where.subCondition = new Query::Condition;
  where.subCondition->conditionOperator = Query::CondOr;
  where.subCondition->expressions.emplace_back("O.AMOUNT", Query::OpGreater, "100");
  where.subCondition->expressions.emplace_back("O.STATUS", Query::OpIn, "('OPEN','HELD')");
  q.groupBy().emplace_back("C.NAME");
  q.groupBy().emplace_back("C.CITY");
  q.havingCondition().expressions.emplace_back("SUM(O.AMOUNT)", Query::OpGreaterOrEqual, "500");
  q.orderBy().emplace_back("TOTAL", Query::SortDescending);
  // SortNone renders the bare name, so the three entries cover DESC, no keyword and ASC.
  q.orderBy().emplace_back("C.NAME", Query::SortNone);
  q.orderBy().emplace_back("C.CITY", Query::SortAscending);
  return q;
}

// The blanks before line ends, the ")AND(" without a space and the three blanks after commas are
// part of the expected bytes; tidying them breaks the comparisons.
const char* const kExampleText =
    "SELECT DISTINCT \r\n"
    "  C.NAME, \r\n"
    "  ( SUM(O.AMOUNT) ) AS TOTAL\r\n"
    "FROM \r\n"
    "  ( CUSTOMER ) AS C, \r\n"
    "  ( ORDERS ) AS O\r\n"
    "WHERE \r\n"
    "  ( ( C.ID = O.CUSTOMER_ID AND NOT( C.NAME LIKE 'A%' ) )AND( ( O.AMOUNT > 100 OR O.STATUS "
    "IN ('OPEN','HELD') ) ) )\r\n"
    "GROUP BY \r\n"
    "  C.NAME,   C.CITY\r\n"
    "HAVING \r\n"
    "  ( ( SUM(O.AMOUNT) >= 500 ) )\r\n"
    "ORDER BY \r\n"
    "  TOTAL DESC,   C.NAME,   C.CITY ASC\r\n";

}  // namespace kqdql::test
