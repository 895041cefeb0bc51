// The lifting: the scan text made of the caller's text, each document
// replaced by its placeholder (Placeholders.h), and the stretches replaced.
#ifndef KQDQL_PARSE_DOCUMENTS_DOCUMENTLIFTING_H
#define KQDQL_PARSE_DOCUMENTS_DOCUMENTLIFTING_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "parse/ScanBuffer.h"
#include "parse/documents/DocumentSearch.h"
#include "parse/documents/Placeholders.h"

namespace kqdql {

// A stretch of the caller's text that the scan text holds as one
// placeholder name: a replaced occurrence of a document.
struct LiftedStretch {
  std::size_t offset;  // in the caller's text
  std::size_t length;
  std::size_t placeholderLength;
  std::size_t document = 0;  // whose placeholder it holds
};

// The text the scanner reads: text with each document replaced, wherever
// it occurs, by the placeholder of its index (documents in list order; a
// document that occurs twice takes the placeholder of its first index),
// then cut at the first NUL byte. As within one document's replacement,
// inserted text is never searched again: an occurrence is made of the
// caller's bytes only, so replacing one document can unmake an occurrence
// of a later one but never make one. The result is exactly that of the
// replacements made one after another under that rule, in one pass over
// the start markers, in O(n log n). documents are those the document
// search found in text.
ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents);
// The same; stretches, when given, receives the replaced stretches in the
// order of the text.
ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents,
                        std::vector<LiftedStretch>* stretches);

}  // namespace kqdql

#endif
