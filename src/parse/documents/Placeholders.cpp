#include "parse/documents/Placeholders.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kqdql {

std::size_t writePlaceholder(std::size_t index, char* out, std::string_view prefix) noexcept {
  std::memcpy(out, prefix.data(), prefix.size());
  char* digits = out + prefix.size();
  // As "%d" writes the index taken as an int; room for any int is given.
  char* end = std::to_chars(digits, digits + 11, static_cast<int>(index)).ptr;
  std::memcpy(end, kPlaceholderSuffix.data(), kPlaceholderSuffix.size());
  return static_cast<std::size_t>(end - out) + kPlaceholderSuffix.size();
}

std::size_t readPlaceholder(std::string_view text, std::size_t at, std::size_t count,
                            std::size_t& length, std::string_view prefix) noexcept {
  if (text.compare(at, prefix.size(), prefix) != 0) return count;
  const std::size_t first = at + prefix.size();
  std::size_t end = first;
  std::size_t index = 0;
  for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end) {
    index = index * 10 + static_cast<std::size_t>(text[end] - '0');
    if (index >= count) return count;
  }
  if (end == first || (text[first] == '0' && end - first > 1)) return count;
  if (text.compare(end, kPlaceholderSuffix.size(), kPlaceholderSuffix) != 0) return count;
  length = end + kPlaceholderSuffix.size() - at;
  return index;
}

namespace {

// A marker prefix is the stem, a tail of letters, and "_".
constexpr std::string_view kMarkerStem = "__LiftedDocumentMar";
constexpr std::size_t kMarkerTail = 5;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(kMarkerStem.size() + kMarkerTail + 1 == kPlaceholderPrefix.size());

// The tail's number among all tails of letters; none when a byte is not a
// letter.
constexpr std::uint32_t kNotATail = UINT32_MAX;
std::uint32_t tailNumber(std::string_view tail) noexcept {
  if (tail.size() != kMarkerTail) return kNotATail;
  std::uint32_t number = 0;
  for (const char byte : tail) {
    const std::size_t letter = kLetters.find(byte);
    if (letter == std::string_view::npos) return kNotATail;
    number = number * kLetters.size() + static_cast<std::uint32_t>(letter);
  }
  return number;
}

}  // namespace

std::string markerPrefixFor(std::string_view text) {
  // The stem cannot overlap itself, so the text holds fewer tails than
  // there are; the first free number is found among the tails it holds.
  std::vector<std::uint32_t> taken;
  for (std::size_t at = text.find(kMarkerStem); at != std::string_view::npos;
       at = text.find(kMarkerStem, at + kMarkerStem.size())) {
    taken.push_back(tailNumber(text.substr(at + kMarkerStem.size(), kMarkerTail)));
  }
  std::sort(taken.begin(), taken.end());
  std::uint32_t free = 0;
  for (const std::uint32_t number : taken) {
    if (number > free) break;
    if (number == free) ++free;
  }
  std::uint32_t tails = 1;
  for (std::size_t i = 0; i < kMarkerTail; ++i) tails *= kLetters.size();
  if (free == tails) return {};
  std::string prefix(kMarkerStem);
  prefix.resize(kPlaceholderPrefix.size(), '_');
  for (std::size_t i = kMarkerTail; i-- > 0;) {
    prefix[kMarkerStem.size() + i] = kLetters[free % kLetters.size()];
    free /= kLetters.size();
  }
  return prefix;
}

std::string placeholderName(std::size_t index) {
  char name[kLongestPlaceholder];
  return std::string(name, writePlaceholder(index, name));
}

std::size_t placeholderIndex(std::string_view name, std::size_t count) noexcept {
  std::size_t length = 0;
  const std::size_t index = readPlaceholder(name, 0, count, length);
  return index != count && length == name.size() ? index : count;
}

}  // namespace kqdql
