/*
 * Translates scan-text offsets to the caller's text by binary search over the lifted stretches.
 * The constructor works out where each placeholder sits, and the searches rely on those offsets
 * rising. Line feeds are counted once, on the first liftedLineFeedsBefore. callerText_ is only a
 * view, so the caller's text must outlive the map.
 */
#include "parse/documents/ScanTextMap.h"

#include <algorithm>

namespace kqdql {

ScanTextMap::ScanTextMap(std::string_view callerText, const std::vector<LiftedStretch>& stretches)
    : callerText_(callerText) {
  stretches_.reserve(stretches.size());
  std::size_t shift = 0;  // caller offset minus scan offset so far
  for (const LiftedStretch& stretch : stretches) {
    stretches_.push_back(
        {stretch.offset - shift, stretch.offset, stretch.length, stretch.placeholderLength, 0});
    // A stretch at 10 of 50 bytes with a 4-byte placeholder adds 46, so a next one at caller
    // offset 100 gets scan offset 54.
    shift += stretch.length - stretch.placeholderLength;
  }
}

void ScanTextMap::countLiftedLineFeeds() const noexcept {
  std::size_t lineFeeds = 0;
  for (const Stretch& stretch : stretches_) {
    // Stretches must start within callerText_: substr raises past its end, which noexcept would
    // turn into termination.
    const std::string_view lifted = callerText_.substr(stretch.callerOffset, stretch.callerLength);
    lineFeeds += static_cast<std::size_t>(std::count(lifted.begin(), lifted.end(), '\n'));
    stretch.lineFeedsThrough = lineFeeds;
  }
  lineFeedsCounted_ = true;
}

const ScanTextMap::Stretch* ScanTextMap::before(std::size_t offset, bool orAt) const noexcept {
  const auto after = std::partition_point(
      stretches_.begin(), stretches_.end(), [offset, orAt](const Stretch& stretch) {
        return orAt ? stretch.scanOffset <= offset : stretch.scanOffset < offset;
      });
  return after == stretches_.begin() ? nullptr : &*(after - 1);
}

// With a 50-byte stretch at 10 behind a 4-byte placeholder, scan range 12 of length 5 starts
// inside the placeholder and ends 3 bytes past it: from is 10, to is 63, so the length is 53.
ScanTextMap::Range ScanTextMap::toCallerPastStretches(std::size_t offset,
                                                      std::size_t length) const noexcept {
  std::size_t from = offset;
  if (const Stretch* stretch = before(offset, true)) {
    from = offset < stretch->scanEnd() ? stretch->callerOffset
                                       : stretch->callerEnd() + (offset - stretch->scanEnd());
  }
  if (length == 0) return {from, 0};
  const std::size_t end = offset + length;
  std::size_t to = end;
  // The strict search leaves out a placeholder starting exactly at end, which the range does not
  // touch.
  if (const Stretch* stretch = before(end, false)) {
    to = end <= stretch->scanEnd() ? stretch->callerEnd()
                                   : stretch->callerEnd() + (end - stretch->scanEnd());
  }
  return {from, to - from};
}

std::size_t ScanTextMap::liftedLineFeedsBefore(std::size_t offset) const noexcept {
  if (!lineFeedsCounted_) countLiftedLineFeeds();
  const auto after = std::partition_point(
      stretches_.begin(), stretches_.end(),
      [offset](const Stretch& stretch) { return stretch.scanEnd() <= offset; });
  return after == stretches_.begin() ? 0 : (after - 1)->lineFeedsThrough;
}

bool ScanTextMap::isPlaceholder(std::size_t offset, std::size_t length) const noexcept {
  const Stretch* stretch = before(offset, true);
  return stretch != nullptr && stretch->scanOffset == offset &&
         stretch->placeholderLength == length;
}

}  // namespace kqdql
