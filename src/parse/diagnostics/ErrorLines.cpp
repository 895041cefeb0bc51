/*
 * Builds one growing error string through appendLine and records beside each line where its
 * message lies, so that the same lines can be written again under other numbers.
 */
#include "parse/diagnostics/ErrorLines.h"

#include <charconv>

namespace kqdql {

namespace {
constexpr std::string_view kPrefix = "parse error (line ";
constexpr std::string_view kAfterNumber = "): ";
}  // namespace

void ErrorLines::appendLine(std::string& text, int line, std::string_view message) {
  char number[16];
  const auto converted = std::to_chars(number, number + sizeof number, line);
  text.append(kPrefix);
  text.append(number, converted.ptr);
  text.append(kAfterNumber);
  text.append(message);
  text += '\n';
}

void ErrorLines::add(int line, std::string_view message, const ErrorPlace& place, ErrorKind kind,
                     const ErrorPlace& keyword) {
  appendLine(text_, line, message);
  // The line feed is the last byte, so the message starts its own length plus one before the end.
  // An offset stays valid when the string reallocates.
  const std::size_t messageOffset = text_.size() - 1 - message.size();
  lines_.push_back({line, messageOffset, message.size(), place, kind, keyword});
}

std::string ErrorLines::textWithNumbers(const std::vector<int>& numbers) const {
  std::string text;
  text.reserve(text_.size() + 8 * lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // A line for which numbers has no entry keeps its own number.
    appendLine(text, i < numbers.size() ? numbers[i] : lines_[i].number, message(lines_[i]));
  }
  return text;
}

}  // namespace kqdql
