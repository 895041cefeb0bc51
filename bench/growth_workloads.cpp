/*
 * Builds each text from a fixed frame and pieces repeated count (or depth) times, so that its
 * length follows the argument. Where a family needs distinct pieces, the loop index is written
 * into them, and its digits make the text grow slightly faster than count. Some builders extend
 * the text of another, so a change to one can alter several families.
 */
#include "growth_workloads.h"

#include "workloads.h"

namespace kqdql::bench {

std::string prefixedDocumentsQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure name=\"__Stored_Procedure_Table_\"/>";
  for (std::size_t i = 0; i < count; ++i) text += ", <Procedure name=\"P\"/>";
  return text;
}

std::string nestedMarkerQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure a=\"<Procedure\"/>";
  for (std::size_t i = 1; i <= count; ++i) {
    text += ", <Procedure name=\"" + std::to_string(i) + "\"/>";
  }
  return text;
}

std::string touchedMarkersQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure/>, <Procedure x='<Procedure/>";
  // These markers sit inside the single-quoted value opened above, which the next line closes.
  for (std::size_t i = 0; i < count; ++i) text += "<Procedure ";
  text += "'/>, <Procedure n=\"a\"/>";
  for (std::size_t i = 0; i < count; ++i) {
    text += ", <Procedure n=\"__Stored_Procedure_Table_0__ " + std::to_string(i) + "\"/>";
  }
  return text + ", x'<Procedure/>";
}

std::string touchedSharedStartQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure/>, <Procedure x='<Procedure/>";
  for (std::size_t i = 0; i < count; ++i) text += "<Procedure ";
  text += "'/>, <Procedure n=\"a\"/>";
  for (std::size_t i = 0; i < count; ++i) {
    // Two markers of 11 bytes and the first 10 of a third make the 32 shared bytes. The texts part
    // at the n, where the run of markers has another start marker.
    text += ", <Procedure <Procedure <Procedure n=\"__Stored_Procedure_Table_0__ " +
            std::to_string(i) + "\"/>";
  }
  return text + ", x'<Procedure/>";
}

std::string touchedSiblingsQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure/>";
  for (std::size_t i = 0; i < count; ++i) {
    // The 14 bytes up to the quote and the 18 letters make the shared 32, so the number must stay
    // behind them.
    text += ", <Procedure n='AAAAAAAAAAAAAAAAAA " + std::to_string(i) + "<Procedure/>'/>";
  }
  for (std::size_t i = 0; i < count; ++i) {
    text += ", <Procedure n='AAAAAAAAAAAAAAAAAA " + std::to_string(i) +
            "__Stored_Procedure_Table_0__ '/>";
  }
  return text;
}

// The text must end with the last document's closing characters, because documentsBehindNulQuery
// cuts off exactly two.
std::string distinctDocumentsQuery(std::size_t count) {
  std::string text = "SELECT a FROM ";
  for (std::size_t i = 1; i <= count; ++i) {
    if (i > 1) text += ", ";
    text += "<Procedure name=\"" + std::to_string(i) + "\"/>";
  }
  return text;
}

std::string tablesQuery(std::size_t count) {
  std::string text = "SELECT a FROM ";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += "t" + std::to_string(i);
  }
  return text;
}

std::string aliasedItemsQuery(std::size_t count) {
  std::string columns, tables;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string separator = i > 0 ? ", " : "";
    // Even items get AS and odd ones a bare alias: count 2 gives c0 AS a0, c1 a1.
    const std::string as = i % 2 == 0 ? " AS " : " ";
    columns += separator + "c" + std::to_string(i) + as + "a" + std::to_string(i);
    tables += separator + "t" + std::to_string(i) + as + "u" + std::to_string(i);
  }
  return "SELECT " + columns + " FROM " + tables;
}

std::string placeholderTablesQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure/>";
  for (std::size_t i = 0; i < count; ++i) text += ", __Stored_Procedure_Table_0__";
  return text;
}

std::string markerWordsQuery(std::size_t count) {
  std::string text = "SELECT a FROM <Procedure/>, __Stored_Procedure_Table_0__";
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < count; ++i) {
    std::string tail(5, 'A');
    // Writes i in base 52, last letter first: 53 gives AAABB. Five letters keep the names distinct
    // up to 52^5, about 380 million.
    for (std::size_t n = i, at = 5; at-- > 0; n /= 52) tail[at] = kLetters[n % 52];
    text += ", __LiftedDocumentMar" + tail + "_0__";
  }
  return text;
}

std::string parametersQuery(std::size_t count) {
  return "SELECT a, b FROM " + exampleDocument(count);
}

std::string nestedParenthesesQuery(std::size_t depth) {
  return "SELECT a FROM t WHERE " + std::string(depth, '(') + "a = 1" + std::string(depth, ')');
}

// Needs a count of at least 1; with 0 the two pops would cut into the word FROM.
std::string documentsBehindNulQuery(std::size_t count) {
  std::string text = distinctDocumentsQuery(count);
  text.pop_back();  // the last document's "/>" comes behind the NUL
  text.pop_back();
  // Appended as a single char, since a string literal holding only a NUL would add nothing.
  text += '\0';
  text += "/>";
  for (std::size_t i = 1; i <= count; ++i)
    text += ", <Procedure name=\"" + std::to_string(i) + "\"/>";
  return text;
}

std::string minusSignsQuery(std::size_t count) {
  std::string text = "SELECT a";
  // The space keeps the two signs from standing together.
  for (std::size_t i = 0; i < count; ++i) text += " - -a";
  return text + " FROM t";
}

std::string invalidCharactersText(std::size_t count) {
  std::string text = "SELECT ";
  for (std::size_t i = 0; i < count; ++i) text += "\xE2\x80\xA8";
  return text;
}

std::string chainedEntitiesDocument(std::size_t count) {
  std::string text = "<!DOCTYPE Procedure SYSTEM \"unread.dtd\" [\n<!ENTITY e0 \"x\">\n";
  // Starts at 1 because e0 is declared above and refers to nothing: count 3 adds e1 for e0 and e2
  // for e1, a chain without a cycle.
  for (std::size_t i = 1; i < count; ++i) {
    text += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">\n";
  }
  return text + "]>\n<Procedure name=\"P\"/>";
}

}  // namespace kqdql::bench
