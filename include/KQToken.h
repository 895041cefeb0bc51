/// @file KQToken.h
/// KQToken: one token of DQL text, for editors that colour a query.
#ifndef KQDQL_KQTOKEN_H
#define KQDQL_KQTOKEN_H

#include <cstddef>
#include <cstdint>

/// One token of the caller's text, placed as KQDiagnostic places errors.
struct KQToken {
  /// What the token is.
  enum Kind : int32_t {
    Keyword = 0,      ///< any keyword, AND, OR, NOT, IN, LIKE, BETWEEN, IS, NULL included
    Name = 1,         ///< an unquoted name
    Quoted = 2,       ///< a text in double quotes, apostrophes or back quotes
    Number = 3,       ///< an integer or decimal number
    Operator = 4,     ///< a comparison operator, "*", "+" or "-"
    Punctuation = 5,  ///< "(", ")", ",", "." or ";"
    Comment = 6,      ///< a comment, its delimiters included
    Document = 7,     ///< an embedded stored-procedure document, whole
    Invalid = 8,      ///< bytes the scanner cannot use; an unterminated text or comment to the end
  };

  /// What the token is.
  Kind kind = Invalid;
  /// The line of its first byte, from 1.
  int32_t line = 1;
  /// The column of its first byte, from 1, in characters.
  int32_t column = 1;
  /// The byte offset of its first byte.
  std::size_t offset = 0;
  /// Its length in bytes.
  std::size_t length = 0;
};

#endif
