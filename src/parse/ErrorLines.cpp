/*
 * Appends each message to one string; to_chars writes no terminating zero, so the number's end
 * comes from converted.ptr.
 */
#include "parse/ErrorLines.h"

#include <charconv>

namespace kqdql {

void ErrorLines::add(int line, std::string_view message) {
  char number[16];
  const auto converted = std::to_chars(number, number + sizeof number, line);
  text_.append("parse error (line ");
  text_.append(number, converted.ptr);
  text_.append("): ");
  text_.append(message);
  text_ += '\n';
}

}  // namespace kqdql
