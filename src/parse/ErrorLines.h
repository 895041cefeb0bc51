// ErrorLines: the error text of one parse, one line per error.
//
// Each line is "parse error (line N): message" and a line feed; the lines
// only accumulate, and the text reaches the caller when the parse fails.
#ifndef KQDQL_PARSE_ERRORLINES_H
#define KQDQL_PARSE_ERRORLINES_H

#include <string>
#include <string_view>

namespace kqdql {

class ErrorLines {
 public:
  // Appends the line for message, reported on line.
  void add(int line, std::string_view message);
  // All lines so far; empty when nothing was reported.
  const char* text() const noexcept { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace kqdql

#endif
