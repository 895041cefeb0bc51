#include "parse/documents/Placeholders.h"

#include <charconv>
#include <cstring>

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
