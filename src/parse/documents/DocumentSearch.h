// The document search: where the stored-procedure documents written into
// DQL text in place of a table stand.
//
// Before scanning, every document is lifted out of the text and a
// placeholder put in its place (DocumentLifting.h); after parsing, a table
// named by a placeholder gets its document back as its name
// (DocumentRestoration.h). The searches look only for ASCII markers, so
// they work on the UTF-8 bytes directly.
#ifndef KQDQL_PARSE_DOCUMENTS_DOCUMENTSEARCH_H
#define KQDQL_PARSE_DOCUMENTS_DOCUMENTSEARCH_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace kqdql

#endif
