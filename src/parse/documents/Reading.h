// Reading: what one entry call makes of the caller's text, once: the
// documents found in it, the stretches lifted, the scan text and the way
// back from it. Every consumer of the call (the parser, the failure report,
// the restoration, the expected tokens) takes it instead of searching and
// lifting again.
//
// When the caller's text holds placeholders of its own, which must stay as
// written, the inserted ones are spelled with a marker prefix that the
// text holds nowhere (markerPrefixFor): the scanner reads the same tokens,
// and the restoration gives back only what the lifting put in.
#ifndef KQDQL_PARSE_DOCUMENTS_READING_H
#define KQDQL_PARSE_DOCUMENTS_READING_H

#include <array>
#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "parse/ScanBuffer.h"
#include "parse/documents/DocumentLifting.h"
#include "parse/documents/DocumentSearch.h"
#include "parse/documents/ScanTextMap.h"

namespace kqdql {

// The most bytes the scanner reads: its engine counts the bytes of its
// buffer, two end markers included, in int.
inline constexpr std::size_t kLongestScanText = static_cast<std::size_t>(INT_MAX) - 2;

// Raised by a Reading whose scan text would be beyond its limit.
struct TextTooLong {};

class Reading {
 public:
  // Reads text (the caller's, up to its first NUL); raises TextTooLong
  // when the scan text would hold more than longest bytes.
  explicit Reading(std::string_view text, std::size_t longest = static_cast<std::size_t>(-1));

  std::string_view text() const noexcept { return text_; }
  const std::vector<DocumentSpan>& documents() const noexcept { return documents_; }
  const std::vector<LiftedStretch>& stretches() const noexcept { return stretches_; }
  // The prefix the inserted placeholders are spelled with.
  std::string_view placeholderPrefix() const noexcept {
    return marked_ ? std::string_view(marker_.data(), marker_.size()) : kPlaceholderPrefix;
  }
  // The scan text, for the scanner of the call, which takes it over.
  ScanBuffer takeScanText() noexcept { return std::move(scanText_); }
  // The same scan text made again from the stretches, for a consumer that
  // scans once the first scanner is gone: no search and no lifting.
  ScanBuffer freshScanText() const;
  // From places in the scan text back to the caller's text; made when
  // first asked for.
  const ScanTextMap& map() const {
    if (!map_) map_.emplace(text_, stretches_);
    return *map_;
  }

 private:
  // When the text holds placeholders of its own, spells the inserted ones
  // in the scan text with the marker instead.
  void markInsertedPlaceholders();

  std::string_view text_;
  std::vector<DocumentSpan> documents_;
  std::vector<LiftedStretch> stretches_;
  ScanBuffer scanText_;
  bool marked_ = false;  // the text holds placeholders of its own
  std::array<char, kPlaceholderPrefix.size()> marker_;
  mutable std::optional<ScanTextMap> map_;
};

}  // namespace kqdql

#endif
