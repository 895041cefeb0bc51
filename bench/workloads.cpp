#include "workloads.h"

#include <stdexcept>

namespace kqdql::bench {

std::string smallQuery() { return "SELECT a FROM t"; }

std::string mixedQuery() {
  return "SELECT DISTINCT s.id AS ident, s.name, price AS p FROM shop.items s, stock";
}

std::string hundredColumnsQuery() {
  std::string text = "SELECT c0";
  for (int i = 1; i < 100; ++i) text += ", c" + std::to_string(i);
  return text + " FROM t0 a0, t1 AS a1, t2 a2, t3 AS a3, t4 a4";
}

namespace {

// The text in a block of its own size, so that heap measurements see the
// text and no spare room.
std::string exactly(std::string text) {
  text.shrink_to_fit();
  return text;
}

}  // namespace

std::string columnsQuery(std::size_t columns) {
  std::string text = "SELECT c0";
  for (std::size_t i = 1; i < columns; ++i) text += ", c" + std::to_string(i);
  return exactly(text + " FROM t");
}

std::string columnsQueryOfSize(std::size_t bytes) {
  std::string text = "SELECT c0";
  for (std::size_t i = 1; text.size() + 7 < bytes; ++i) text += ", c" + std::to_string(i);
  return exactly(text + " FROM t");
}

namespace {

// The worked example's parameters; copies after the first get a suffix.
void addExampleParameters(KQStoredProcedure& procedure, const std::string& suffix) {
  KQStoredProcedure::Parameter from(kq_utf8string("from_date" + suffix), KQStoredProcedure::Date,
                                    kq_utf8string("2008-01-01"));
  from.prompt(kq_utf8string("Start date <inclusive>"));
  KQStoredProcedure::Parameter region(kq_utf8string("region" + suffix), KQStoredProcedure::String,
                                      kq_utf8string("A&B \"north\""));
  region.mode(KQStoredProcedure::InOut);
  KQStoredProcedure::Parameter total(kq_utf8string("total" + suffix), KQStoredProcedure::Float64);
  total.mode(KQStoredProcedure::Out);
  procedure.parameters().push_back(from);
  procedure.parameters().push_back(region);
  procedure.parameters().push_back(total);
}

}  // namespace

KQStoredProcedure exampleProcedure(std::size_t parameterCount) {
  KQStoredProcedure procedure(kq_utf8string("SALES"), kq_utf8string("dbo"),
                              kq_utf8string("GetOrders"), kq_utf8string());
  procedure.uid(kq_utf8string("42"));
  procedure.description(kq_utf8string("Orders by date"));
  procedure.activeFlux(2);
  for (std::size_t copy = 0; procedure.parameters().size() < parameterCount; ++copy) {
    addExampleParameters(procedure, copy == 0 ? std::string() : "_" + std::to_string(copy));
  }
  procedure.parameters().resize(parameterCount);
  return procedure;
}

std::string exampleDocument(std::size_t parameterCount) {
  kq_utf8string document;
  if (!KQStoredProcedure::toString(exampleProcedure(parameterCount), document)) {
    throw std::runtime_error("the example procedure does not write");
  }
  // The worked example, row by row, as the format describes it.
  static const char* const kExample =
      "<Procedure uid=\"42\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\">\n\r"
      "  <Option name=\"ActiveFlux\" value=\"2\"/>\n\r"
      "  <Parameter name=\"from_date\" type=\"Date\" value=\"2008-01-01\" "
      "formatString=\"yyyy-MM-dd\" prompt=\"Start date &lt;inclusive&gt;\"/>\n\r"
      "  <Parameter name=\"region\" type=\"String\" value=\"A&amp;B &quot;north&quot;\" "
      "mode=\"InOut\"/>\n\r"
      "  <Parameter name=\"total\" type=\"Float64\" mode=\"Out\"/>\n\r"
      "</Procedure>";
  if (parameterCount == 3 && document.str() != kExample) {
    throw std::runtime_error("the example procedure does not write the worked example");
  }
  return document.str();
}

std::string procedureQuery() { return "SELECT a, b FROM " + exampleDocument(); }

}  // namespace kqdql::bench
