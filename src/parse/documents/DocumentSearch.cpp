// Finding stored-procedure documents in DQL text, and their placeholders.
#include "parse/documents/DocumentSearch.h"

#include <string>

namespace kqdql {

namespace {

constexpr std::string_view kStartMarker = kDocumentStartMarker;
constexpr std::string_view kClosingMarker = kDocumentClosingMarker;

// The end of the document whose start marker stands at start: through the
// end of its start tag when that is "/>", else through the next closing
// tag. npos when the document has no end.
std::size_t documentEnd(std::string_view text, std::size_t start) {
  // The start tag ends at the first ">" outside a quoted attribute value.
  std::size_t at = start + kStartMarker.size();
  char quote = 0;
  for (; at < text.size(); ++at) {
    const char byte = text[at];
    if (quote != 0) {
      if (byte == quote) quote = 0;
    } else if (byte == '"' || byte == '\'') {
      quote = byte;
    } else if (byte == '>') {
      break;
    }
  }
  if (at == text.size()) return std::string_view::npos;
  if (text[at - 1] == '/') return at + 1;
  const std::size_t closing = text.find(kClosingMarker, at + 1);
  if (closing == std::string_view::npos) return closing;
  return closing + kClosingMarker.size();
}

// Calls found with each document of text in order; false when a start
// marker has no end, which cancels every document.
template <typename Found>
bool searchDocuments(std::string_view text, Found found) {
  for (std::size_t from = 0;;) {
    const std::size_t start = text.find(kStartMarker, from);
    if (start == std::string_view::npos) return true;
    const std::size_t end = documentEnd(text, start);
    if (end == std::string_view::npos) return false;
    found(DocumentSpan{start, end - start});
    from = end;
  }
}

}  // namespace

bool findStoredProcedureSpecs(std::string_view text, std::vector<DocumentSpan>& documents) {
  documents.clear();
  if (!searchDocuments(text, [&documents](DocumentSpan span) { documents.push_back(span); })) {
    documents.clear();
  }
  return !documents.empty();
}

bool holdsStoredProcedureSpecs(std::string_view text) noexcept {
  bool found = false;
  return searchDocuments(text, [&found](DocumentSpan) { found = true; }) && found;
}

std::size_t replaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return 0;
  std::size_t at = text.find(what);
  if (at == std::string::npos) return 0;
  std::string replaced;
  replaced.reserve(text.size());
  std::size_t from = 0;
  std::size_t count = 0;
  for (; at != std::string::npos; at = text.find(what, from)) {
    replaced.append(text, from, at - from);
    replaced.append(with);
    from = at + what.size();
    ++count;
  }
  replaced.append(text, from, std::string::npos);
  text.swap(replaced);
  return count;
}

}  // namespace kqdql
