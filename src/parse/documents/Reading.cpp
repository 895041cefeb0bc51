#include "parse/documents/Reading.h"

#include <cstring>

namespace kqdql {

namespace {

std::vector<DocumentSpan> documentsOf(std::string_view text) {
  std::vector<DocumentSpan> documents;
  findStoredProcedureSpecs(text, documents);
  return documents;
}

// Empty when no placeholder is inserted or the text holds none of its own.
std::string markerFor(std::string_view text, const std::vector<DocumentSpan>& documents) {
  if (documents.empty() || text.find(kPlaceholderPrefix) == std::string_view::npos) return {};
  std::string marker = markerPrefixFor(text);
  if (marker.empty()) throw TextTooLong();
  return marker;
}

}  // namespace

Reading::Reading(std::string_view text, std::size_t longest)
    : text_(text),
      documents_(documentsOf(text)),
      marker_(markerFor(text_, documents_)),
      scanText_(makeScanText(text_, documents_, &stretches_, placeholderPrefix())) {
  if (scanText_.length() > longest) throw TextTooLong();
}

ScanBuffer Reading::freshScanText() const {
  std::size_t length = text_.size();
  for (const LiftedStretch& stretch : stretches_) {
    length = length - stretch.length + stretch.placeholderLength;
  }
  ScanBuffer buffer(length);
  char* out = buffer.data();
  std::size_t from = 0;
  for (const LiftedStretch& stretch : stretches_) {
    std::memcpy(out, text_.data() + from, stretch.offset - from);
    out += stretch.offset - from;
    out += writePlaceholder(stretch.document, out, placeholderPrefix());
    from = stretch.offset + stretch.length;
  }
  std::memcpy(out, text_.data() + from, text_.size() - from);
  // Cut where the lifting cut it: at the first NUL byte.
  const void* nul = std::memchr(buffer.data(), '\0', buffer.length());
  if (nul != nullptr) {
    buffer.truncate(static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.data()));
  }
  return buffer;
}

}  // namespace kqdql
