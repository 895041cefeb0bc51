/*
 * Searches the caller's text once, lifts its documents and records the replaced stretches, from
 * which the scan text can be built again. Marking rewrites prefixes inside the buffer, so it runs
 * before anyone takes the buffer. Only a view of the text is kept, so the caller's bytes must
 * outlive the object.
 */
#include "parse/documents/Reading.h"

#include <cstring>
#include <string>

namespace kqdql {

namespace {

std::vector<DocumentSpan> documentsOf(std::string_view text) {
  std::vector<DocumentSpan> documents;
  findStoredProcedureSpecs(text, documents);
  return documents;
}

}  // namespace

// The lifting fills stretches_ during initialization, so that member must stay declared before
// scanText_.
Reading::Reading(std::string_view text, std::size_t longest)
    : text_(text),
      documents_(documentsOf(text)),
      scanText_(makeScanText(text_, documents_, &stretches_)) {
  if (scanText_.length() > longest) throw TextTooLong();
  if (!documents_.empty()) markInsertedPlaceholders();
}

void Reading::markInsertedPlaceholders() {
  if (text_.find(kPlaceholderPrefix) == std::string_view::npos) return;
  const std::string marker = markerPrefixFor(text_);
  // An empty marker means no prefix is free.
  if (marker.size() != marker_.size()) throw TextTooLong();
  marker.copy(marker_.data(), marker_.size());
  marked_ = true;
  // Each stretch's placeholder stands where the stretch began, less what
  // the stretches before it took out.
  std::size_t shift = 0;
  for (const LiftedStretch& stretch : stretches_) {
    const std::size_t at = stretch.offset - shift;
    // May wrap below zero, harmlessly: a 12-byte document at 0 becomes 28 bytes, so a stretch at
    // 20 lands at 36.
    shift += stretch.length - stretch.placeholderLength;
    if (at + stretch.placeholderLength > scanText_.length()) break;  // behind the first NUL
    marker.copy(scanText_.data() + at, marker.size());
  }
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
    // Both prefixes are equally long, so the computed length holds.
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
