/// @file KQCompletion.h
/// KQCompletion: what may stand at a cursor in DQL text, for editors that
/// complete a query as it is typed.
#ifndef KQDQL_KQCOMPLETION_H
#define KQDQL_KQCOMPLETION_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kq_utf8string.h"

/// What may stand at one place of a statement's text, as
/// KQDataQueryLanguage::completeAt() finds it.
///
/// The place is the start of the word the cursor is in or right behind
/// (a name or a keyword), else the cursor itself; only the text before it
/// decides what is expected there.
struct KQCompletion {
  /// The clause the place belongs to.
  enum Clause : int32_t {
    NoClause = 0,    ///< before SELECT, after the statement, or in a bare table name
    SelectList = 1,  ///< between SELECT and FROM
    From = 2,        ///< the FROM list
    Where = 3,       ///< the WHERE condition
    GroupBy = 4,     ///< the GROUP BY items
    Having = 5,      ///< the HAVING condition
    OrderBy = 6,     ///< the ORDER BY items
  };

  /// One name of the text that fits at the place.
  struct Name {
    /// What the name is in the text.
    enum Kind : int32_t {
      Table = 0,   ///< a table of the FROM list, as written there
      Alias = 1,   ///< the alias of a table of the FROM list
      Column = 2,  ///< a column written after the same qualifier elsewhere in the text
    };

    /// What the name is.
    Kind kind = Table;
    /// The name as written in the text, quotes and qualifiers included.
    kq_utf8string text;
  };

  /// The byte offset of the place: the start of the word being completed.
  std::size_t offset = 0;
  /// The bytes from offset to the cursor: the part of the word already
  /// typed, which a completion replaces.
  std::size_t length = 0;
  /// The clause of the place.
  Clause clause = NoClause;
  /// The tokens the statement grammar could take at the place, spelled as
  /// KQDiagnostic::expected spells them and in its order. Empty when the
  /// text before the place is already refused, and inside a quoted text,
  /// a comment or a stored-procedure document.
  std::vector<kq_utf8string> expected;
  /// The names of the text that fit at the place, each once, in the order
  /// of the text: for a column, the tables of the FROM list and their
  /// aliases, wherever the FROM list stands; right behind a qualifier and
  /// its ".", the columns written after that qualifier elsewhere.
  std::vector<Name> names;
};

#endif
