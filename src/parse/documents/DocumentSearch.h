// Stored-procedure documents written into DQL text in place of a table.
//
// Before scanning, every document is lifted out of the text and a
// placeholder table name ("__Stored_Procedure_Table_" index "__") put in
// its place; after parsing, a table named by a placeholder gets its
// document back as its name. The searches look only for ASCII markers, so
// they work on the UTF-8 bytes directly.
#ifndef KQDQL_PARSE_DOCUMENTS_DOCUMENTSEARCH_H
#define KQDQL_PARSE_DOCUMENTS_DOCUMENTSEARCH_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "parse/ScanBuffer.h"
#include "parse/documents/Placeholders.h"

namespace kqdql {

inline constexpr std::string_view kDocumentStartMarker = "<Procedure";
inline constexpr std::string_view kDocumentClosingMarker = "</Procedure>";

// Where one document stands in the text.
struct DocumentSpan {
  std::size_t offset;
  std::size_t length;
};

// Finds the documents of text in order: each runs from "<Procedure" to the
// end of its own root element, that is through the "/>" of an empty start
// tag, or else through the next "</Procedure>". A start marker whose
// document has no end cancels every document. True when at least one
// document was found.
bool findStoredProcedureSpecs(std::string_view text, std::vector<DocumentSpan>& documents);
// The same answer without the list: allocates nothing, so it never fails.
bool holdsStoredProcedureSpecs(std::string_view text) noexcept;

// Replaces every occurrence of what in text by with, left to right; the
// inserted text is not searched again. Returns the number of replacements.
std::size_t replaceAll(std::string& text, std::string_view what, std::string_view with);

// A stretch of the caller's text that the scan text holds as one
// placeholder name: a replaced occurrence of a document.
struct LiftedStretch {
  std::size_t offset;  // in the caller's text
  std::size_t length;
  std::size_t placeholderLength;
};

// The text the scanner reads: text with each document replaced, wherever
// it occurs, by the placeholder of its index (documents in list order; a
// document that occurs twice takes the placeholder of its first index),
// then cut at the first NUL byte. As within one document's replacement,
// inserted text is never searched again: an occurrence is made of the
// caller's bytes only, so replacing one document can unmake an occurrence
// of a later one but never make one. The result is exactly that of the
// replacements made one after another under that rule, in one pass over
// the start markers, in O(n log n).
ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents);
// The same; stretches, when given, receives the replaced stretches in the
// order of the text.
ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents,
                        std::vector<LiftedStretch>* stretches);

}  // namespace kqdql

#endif
