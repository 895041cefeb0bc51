/*
 * Builds the query texts by plain string appending, two fixed and two sized by their arguments.
 */
#include "bench_queries.h"

namespace kqdql::bench {

std::string smallQuery() { return "SELECT a FROM t"; }

std::string mixedQuery() {
  return "SELECT DISTINCT s.id AS ident, s.name, price AS p FROM shop.items s, stock";
}

std::string wideQuery(int columns, int tables) {
  std::string text = "SELECT ";
  for (int i = 0; i < columns; ++i) {
    if (i != 0) text += ", ";
    // The columns take the tables in turn, so tables must not be 0: wideQuery(3, 2) selects
    // t0.column_0 AS c0, t1.column_1, t0.column_2 AS c2.
    text += "t" + std::to_string(i % tables) + ".column_" + std::to_string(i);
    if (i % 2 == 0) text += " AS c" + std::to_string(i);
  }
  text += "\r\nFROM ";
  for (int i = 0; i < tables; ++i) {
    if (i != 0) text += ", ";
    text += "sales.table_" + std::to_string(i) + " t" + std::to_string(i);
  }
  return text;
}

std::string procedureQuery(int documentBytes) {
  std::string document =
      "<Procedure uid=\"42\" qualifier=\"SALES\" owner=\"dbo\" name=\"GetOrders\">";
  // The margin of 80 allows for the last parameter and the end tag. Compared as int, a
  // documentBytes under 80 gives a negative bound and no parameters.
  for (int i = 0; static_cast<int>(document.size()) < documentBytes - 80; ++i) {
    document += "\n\r  <Parameter name=\"p" + std::to_string(i) +
                "\" type=\"String\" value=\"value " + std::to_string(i) + "\" mode=\"InOut\"/>";
  }
  document += "\n\r</Procedure>";
  return "SELECT order_id, customer, total AS amount FROM " + document + " AS orders";
}

}  // namespace kqdql::bench
