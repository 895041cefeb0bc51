/// @file KQDiagnostic.h
/// KQDiagnostic: one error of a parse, with its place in the caller's text.
#ifndef KQDQL_KQDIAGNOSTIC_H
#define KQDQL_KQDIAGNOSTIC_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kq_utf8string.h"

/// One error, placed in the text the caller passed in.
///
/// Lines end at a line feed; a carriage return before it belongs to the
/// line. Columns count Unicode characters, a byte that is not valid UTF-8
/// counting as one.
///
/// The line is that of the first byte of the token or construct the error
/// is about. The "(line N)" of parse()'s error text is the line the
/// scanner stood on when the error was found, which for a token spanning
/// lines is its last: `SELECT a FROM t u 'x` LF `y'` gives "(line 2)"
/// there and line 1, column 19 here. parseStatement's error line carries
/// the diagnostic's line.
struct KQDiagnostic {
  /// The line of the error, from 1.
  int32_t line = 1;
  /// The column of its first byte, from 1, in characters.
  int32_t column = 1;
  /// The byte offset of the token or construct the message refers to; at
  /// the end of the text, the text's length.
  std::size_t offset = 0;
  /// Its length in bytes; 0 at the end of the text.
  std::size_t length = 0;
  /// The message alone, as the error text has it, without the
  /// "parse error (line N): " prefix and the line feed.
  kq_utf8string message;
  /// For a syntax error, the tokens that could have stood in place of the
  /// offending one, each in a readable spelling ("name", "number",
  /// "quoted text", "(", ",", keywords in capitals, "end of text", ...),
  /// in a fixed order: exactly those the parser would have taken there.
  /// Empty for other errors.
  std::vector<kq_utf8string> expected;
};

#endif
