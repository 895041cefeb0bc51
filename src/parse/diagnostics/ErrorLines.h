// ErrorLines: the error text of one parse, one line per error.
//
// Each line is "parse error (line N): message" and a line feed; the lines
// only accumulate, and the text reaches the caller when the parse fails.
// Beside each line the place it refers to is kept, in offsets of the text
// scanned, so that diagnostics can be worked out afterwards.
#ifndef KQDQL_PARSE_DIAGNOSTICS_ERRORLINES_H
#define KQDQL_PARSE_DIAGNOSTICS_ERRORLINES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kqdql {

// What an error is, as recorded where it arose: nothing learns it from the
// message afterwards.
enum class ErrorKind : unsigned char {
  Scanner,        // a byte or a text the scanner could not use
  Syntax,         // the parser met a token it could not take
  StackOverflow,  // the parser's stacks were full
  RefusedClause,  // a trailing clause, read whole and refused
  Rule,           // a rule's own message, or a limit of the library
};

// Where an error stands in the scanned text.
struct ErrorPlace {
  // The byte range of the token or construct the message refers to.
  std::size_t offset = 0;
  std::size_t length = 0;
  // How far the scanner had read: the line number counts the line feeds
  // before it.
  std::size_t scannedTo = 0;
};

class ErrorLines {
 public:
  struct Line {
    int number;
    std::size_t messageOffset;  // in the text
    std::size_t messageLength;
    ErrorPlace place;
    ErrorKind kind;
    // For a refused clause: its keyword (WHERE, GROUP, HAVING or ORDER).
    ErrorPlace keyword;
  };

  // Appends the line for message, reported on line, about place; keyword
  // is a refused clause's.
  void add(int line, std::string_view message, const ErrorPlace& place = {},
           ErrorKind kind = ErrorKind::Rule, const ErrorPlace& keyword = {});
  // All lines so far; empty when nothing was reported.
  const char* text() const noexcept { return text_.c_str(); }
  const std::vector<Line>& lines() const noexcept { return lines_; }
  std::string_view message(const Line& line) const noexcept {
    return std::string_view(text_).substr(line.messageOffset, line.messageLength);
  }
  // The same lines with other line numbers, one per line in order.
  std::string textWithNumbers(const std::vector<int>& numbers) const;

 private:
  static void appendLine(std::string& text, int line, std::string_view message);

  std::string text_;
  std::vector<Line> lines_;
};

}  // namespace kqdql

#endif
