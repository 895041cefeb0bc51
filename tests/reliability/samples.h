// Realistic inputs for the reliability tests: the statement, descriptor and
// documents of the library's worked examples, and DQL texts that parse and
// that fail in each of the ways the parser knows.
#ifndef KQDQL_TESTS_RELIABILITY_SAMPLES_H
#define KQDQL_TESTS_RELIABILITY_SAMPLES_H

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace kqdql::test {

using Query = KQDataQueryLanguage;
using Procedure = KQStoredProcedure;
using Parameter = KQStoredProcedure::Parameter;

// SELECT DISTINCT with two columns, two aliased tables, a WHERE condition
// with a nested condition, GROUP BY, HAVING and ORDER BY.
inline Query sampleStatement() {
  Query q;
  q.distinctType(Query::SelectDistinct);
  q.columns().emplace_back("C.NAME");
  q.columns().emplace_back("SUM(O.AMOUNT)", "TOTAL");
  q.tables().emplace_back("CUSTOMER", "C");
  q.tables().emplace_back("ORDERS", "O");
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
  q.orderBy().emplace_back("C.NAME", Query::SortNone);
  q.orderBy().emplace_back("C.CITY", Query::SortAscending);
  return q;
}

// GetOrders with an active flux of 2 and three parameters.
inline Procedure sampleProcedure() {
  Procedure p(kq_utf8string("SALES"), kq_utf8string("dbo"), kq_utf8string("GetOrders"),
              kq_utf8string());
  p.uid("42");
  p.description("Orders by date");
  p.activeFlux(2);
  Parameter from(kq_utf8string("from_date"), Procedure::Date, kq_utf8string("2008-01-01"));
  from.prompt("Start date <inclusive>");
  Parameter region(kq_utf8string("region"), Procedure::String, kq_utf8string("A&B \"north\""));
  region.mode(Procedure::InOut);
  Parameter total(kq_utf8string("total"), Procedure::Float64);
  total.mode(Procedure::Out);
  p.parameters() = {from, region, total};
  return p;
}

// The document sampleProcedure() is written as.
inline std::string sampleProcedureDocument() {
  return "<Procedure uid=\"42\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\">\n\r"
         "  <Option name=\"ActiveFlux\" value=\"2\"/>\n\r"
         "  <Parameter name=\"from_date\" type=\"Date\" value=\"2008-01-01\" "
         "formatString=\"yyyy-MM-dd\" prompt=\"Start date &lt;inclusive&gt;\"/>\n\r"
         "  <Parameter name=\"region\" type=\"String\" value=\"A&amp;B &quot;north&quot;\" "
         "mode=\"InOut\"/>\n\r"
         "  <Parameter name=\"total\" type=\"Float64\" mode=\"Out\"/>\n\r"
         "</Procedure>";
}

inline std::string sampleParameterDocument() {
  return "<Parameter name=\"from_date\" type=\"Date\" value=\"2008-01-01\" "
         "formatString=\"yyyy-MM-dd\" prompt=\"Start date &lt;inclusive&gt;\"/>";
}

// DQL texts: some parse, the others fail in the scanner, in the grammar or
// on a refused clause.
inline std::vector<std::string> sampleQueries() {
  return {
      "SELECT DISTINCT s.id AS ident, 'unit price' FROM shop.items s, stock",
      "stock;",
      "( SELECT ALL * FROM (items) AS i )",
      "SELECT a, (b) c, ((d)) FROM t x",
      "SELECT \"quoted \\\"name\\\"\", `back\\u65` FROM t /* comment */ ;;",
      "SELECT a, b FROM <Procedure name=\"GetOrders\" owner=\"dbo\"/>",
      "SELECT a FROM t ?",
      "SELECT a FROM t WHERE a = 1",
      "SELECT a FROM t GROUP BY a, b",
      "SELECT a FROM t ORDER BY a DESC, 2",
      "SELECT , a FROM t",
      "SELECT a FROM t WHERE a = 'abc",
      "SELECT a\nFROM t\nWHERE a IN (1, 2)",
  };
}

// Stored-procedure queries: one that succeeds, and one for each failure.
inline std::vector<std::string> sampleProcedureQueries() {
  const std::string doc = sampleProcedureDocument();
  return {
      "SELECT from_date, total FROM " + doc,
      "SELECT * FROM " + doc + " p",
      "SELECT a FROM t",
      "SELECT a FROM " + doc + " WHERE a = 1",
      "SELECT a FROM " + doc + ", <Procedure name=\"Other\"/>",
      "SELECT a FROM <Procedure name=\"P\"><Option name=\"x\"/></Procedure>",
      "SELECT a FROM <Procedure uid=\"1\"/>",
      "SELECT a FROM <ProcedureList name=\"P\"/>",
  };
}

}  // namespace kqdql::test

#endif
