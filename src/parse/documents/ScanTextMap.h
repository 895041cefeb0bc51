// ScanTextMap: from places in the scan text back to the caller's text.
//
// The scan text is the caller's text with some stretches (the lifted
// documents) each replaced by a placeholder name; everything between them
// is the same bytes. A range that touches a placeholder stands for the
// whole stretch behind it, so a placeholder never shows through.
#ifndef KQDQL_PARSE_DOCUMENTS_SCANTEXTMAP_H
#define KQDQL_PARSE_DOCUMENTS_SCANTEXTMAP_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "parse/documents/DocumentLifting.h"

namespace kqdql {

class ScanTextMap {
 public:
  struct Range {
    std::size_t offset;
    std::size_t length;
  };

  // stretches in the order of the text, as makeScanText gives them.
  ScanTextMap(std::string_view callerText, const std::vector<LiftedStretch>& stretches);

  // The caller's range for the scan text's range at offset.
  Range toCaller(std::size_t offset, std::size_t length) const noexcept {
    // Mostly nothing was lifted, and the two texts are one.
    if (stretches_.empty()) return {offset, length};
    return toCallerPastStretches(offset, length);
  }
  // The line feeds of the stretches whose placeholders end at or before
  // the scan text's offset.
  std::size_t liftedLineFeedsBefore(std::size_t offset) const noexcept;
  // True when the scan text's range is exactly one placeholder.
  bool isPlaceholder(std::size_t offset, std::size_t length) const noexcept;

 private:
  struct Stretch {
    std::size_t scanOffset;
    std::size_t callerOffset;
    std::size_t callerLength;
    std::size_t placeholderLength;
    // Of this stretch and those before it, once counted.
    mutable std::size_t lineFeedsThrough;
    std::size_t scanEnd() const noexcept { return scanOffset + placeholderLength; }
    std::size_t callerEnd() const noexcept { return callerOffset + callerLength; }
  };
  Range toCallerPastStretches(std::size_t offset, std::size_t length) const noexcept;
  // The last stretch whose placeholder starts before offset (at or before
  // it when orAt), or null.
  const Stretch* before(std::size_t offset, bool orAt) const noexcept;
  // Counts the line feeds of the stretches when first asked for. Only the
  // report of a failed parse reads them, and counting them on every call
  // cost parseStatement of a query with one document (bench Q5) about a
  // quarter of its time.
  void countLiftedLineFeeds() const noexcept;

  std::string_view callerText_;
  std::vector<Stretch> stretches_;
  mutable bool lineFeedsCounted_ = false;
};

}  // namespace kqdql

#endif
