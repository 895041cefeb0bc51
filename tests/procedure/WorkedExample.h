// The descriptor of the worked example and its document, shared by the
// writer, reader and round-trip tests.
#ifndef KQDQL_TESTS_PROCEDURE_WORKEDEXAMPLE_H
#define KQDQL_TESTS_PROCEDURE_WORKEDEXAMPLE_H

#include <string>

#include "KQStoredProcedure.h"

namespace kqdql::test {

// Must stay in step with kWorkedExampleDocument below. The description has no counterpart there,
// and neither does the default mode In of from_date. The formatString in the document comes from
// the preset that the Date constructor sets, not from a call here.
inline KQStoredProcedure workedExample() {
  using P = KQStoredProcedure;
  KQStoredProcedure procedure("SALES", "dbo", "GetOrders", "");
  procedure.uid("42");
  procedure.description("Orders by date");
  procedure.activeFlux(2);

  P::Parameter fromDate("from_date", P::Date, "2008-01-01");
  fromDate.prompt("Start date <inclusive>");
  P::Parameter region("region", P::String, "A&B \"north\"");
  region.mode(P::InOut);
  P::Parameter total("total", P::Float64);
  total.mode(P::Out);

  procedure.parameters().push_back(fromDate);
  procedure.parameters().push_back(region);
  procedure.parameters().push_back(total);
  return procedure;
}

// The third line of the document, after the Procedure and Option lines. It has to stay defined
// above kWorkedExampleDocument, whose initializer reads it.
inline const std::string kWorkedExampleRow3 =
    "<Parameter name=\"from_date\" type=\"Date\" value=\"2008-01-01\" "
    "formatString=\"yyyy-MM-dd\" prompt=\"Start date &lt;inclusive&gt;\"/>";

// Lines end in \n\r, in that order, and the last one has no ending. A comparison with this text is
// byte for byte.
inline const std::string kWorkedExampleDocument =
    "<Procedure uid=\"42\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\">\n\r"
    "  <Option name=\"ActiveFlux\" value=\"2\"/>\n\r"
    "  " +
    kWorkedExampleRow3 +
    "\n\r"
    "  <Parameter name=\"region\" type=\"String\" value=\"A&amp;B &quot;north&quot;\" "
    "mode=\"InOut\"/>\n\r"
    "  <Parameter name=\"total\" type=\"Float64\" mode=\"Out\"/>\n\r"
    "</Procedure>";

}  // namespace kqdql::test

#endif
