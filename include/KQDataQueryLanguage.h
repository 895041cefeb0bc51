/// @file KQDataQueryLanguage.h
/// KQDataQueryLanguage: one SELECT statement of the data query language.
///
/// A host builds a statement through the accessors and renders it with
/// toString(), or parses DQL text into one with parse(). Element classes are
/// plain value types with public members; the statement keeps its fields
/// private behind accessor pairs and hands its lists out by reference.
#ifndef KQDQL_KQDATAQUERYLANGUAGE_H
#define KQDQL_KQDATAQUERYLANGUAGE_H

#include <cstdint>
#include <vector>

#include "KQCompletion.h"
#include "KQDiagnostic.h"
#include "KQExport.h"
#include "KQToken.h"
#include "kq_utf8string.h"

class KQStoredProcedure;

/// One SELECT statement: its select list, FROM list, conditions, GROUP BY
/// and ORDER BY items, and its DISTINCT choice.
class KQDQL_API KQDataQueryLanguage {
 public:
  /// Whether the select list is written with DISTINCT.
  enum DistinctType : int32_t {
    SelectAll = 0,       ///< plain select list
    SelectDistinct = 1,  ///< SELECT DISTINCT
  };

  /// The comparison of one predicate.
  enum Operator : int32_t {
    OpEqual = 0,           ///< =
    OpNotEqual = 1,        ///< <>
    OpGreater = 2,         ///< >
    OpGreaterOrEqual = 3,  ///< >=
    OpLess = 4,            ///< <
    OpLessOrEqual = 5,     ///< <=
    OpLike = 6,            ///< LIKE
    OpIsNull = 7,          ///< IS NULL
    OpIsNotNull = 8,       ///< IS NOT NULL
    OpIn = 9,              ///< IN
  };

  /// The connective of a condition.
  enum ConditionOperator : int32_t {
    CondAnd = 0,  ///< AND
    CondOr = 1,   ///< OR
  };

  /// The direction of an ORDER BY item.
  enum SortOrder : int32_t {
    SortNone = -1,       ///< nothing written after the column
    SortAscending = 0,   ///< ASC
    SortDescending = 1,  ///< DESC
  };

  /// One select-list item.
  class KQDQL_API Column {
   public:
    /// An empty, invalid item.
    Column() = default;
    /// The item name, with an alias unless alias is empty.
    Column(const kq_utf8string& name, const kq_utf8string& alias = kq_utf8string());

    /// Empties name and alias.
    void clear();
    /// True when name is not empty.
    bool isValid() const;
    /// "name", or "( name ) AS alias"; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    kq_utf8string name;   ///< the item as written; required
    kq_utf8string alias;  ///< empty for none
  };

  /// One FROM item. For a stored-procedure query, name holds the document.
  class KQDQL_API Table {
   public:
    /// An empty, invalid item.
    Table() = default;
    /// The table name, with an alias unless alias is empty.
    Table(const kq_utf8string& name, const kq_utf8string& alias = kq_utf8string());

    /// Empties name and alias.
    void clear();
    /// True when name is not empty.
    bool isValid() const;
    /// "name", or "( name ) AS alias"; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    kq_utf8string name;   ///< required
    kq_utf8string alias;  ///< empty for none
  };

  /// One predicate: leftOperand op rightOperand, optionally inside NOT( ).
  class KQDQL_API ConditionExpression {
   public:
    /// Empty operands, OpEqual, not negated.
    ConditionExpression() = default;
    /// The predicate "left op right", inside NOT( ) when negated.
    ConditionExpression(const kq_utf8string& left, Operator op, const kq_utf8string& right,
                        bool negated = false);

    /// Back to the default state.
    void clear();
    /// True when both operands are not empty.
    bool isValid() const;
    /// Writes the predicate; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    bool negated = false;        ///< written inside NOT( )
    kq_utf8string leftOperand;   ///< required
    Operator op = OpEqual;       ///< the comparison
    kq_utf8string rightOperand;  ///< required for every operator, IS NULL too

   private:
    const char* Operator2String(Operator value) const;
  };

  /// A WHERE or HAVING condition: its predicates joined by its connective,
  /// then, by the same connective, its nested condition. The nested
  /// condition is owned: clear() and destruction delete it, copies are deep.
  /// No operation recurses along the chain, so any depth is safe.
  class KQDQL_API Condition {
   public:
    /// No predicates, CondAnd, no nested condition.
    Condition() = default;
    /// A deep copy, nested conditions included.
    Condition(const Condition& other);
    /// Takes over other's predicates and nested condition.
    Condition(Condition&& other) noexcept;
    /// A deep copy, nested conditions included.
    Condition& operator=(const Condition& other);
    /// Takes over other's predicates and nested condition.
    Condition& operator=(Condition&& other) noexcept;
    /// Deletes the chain of nested conditions.
    ~Condition();

    /// Back to the default state; the nested conditions are deleted.
    void clear();
    /// True when expressions is empty; the nested condition is not looked at.
    bool empty() const;
    /// True when every predicate along the chain is valid.
    bool isValid() const;
    /// Writes the condition; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    ConditionOperator conditionOperator = CondAnd;  ///< joins the predicates
    /// Nested condition, null for none. A host that sets it hands over an
    /// object allocated with new.
    Condition* subCondition = nullptr;
    std::vector<ConditionExpression> expressions;  ///< the predicates, in order

   private:
    const char* ConditionOperator2String(ConditionOperator value) const;
  };

  /// One GROUP BY item.
  class KQDQL_API GroupBy {
   public:
    /// An empty, invalid item.
    GroupBy() = default;
    /// The item for column.
    explicit GroupBy(const kq_utf8string& column);

    /// Empties column.
    void clear();
    /// True when column is not empty.
    bool isValid() const;
    /// Writes the column; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    kq_utf8string column;  ///< required
  };

  /// One ORDER BY item.
  class KQDQL_API OrderBy {
   public:
    /// An empty, invalid item.
    OrderBy() = default;
    /// The item for column, in the given direction.
    explicit OrderBy(const kq_utf8string& column, SortOrder sortOrder = SortNone);

    /// Empties column, SortNone.
    void clear();
    /// True when column is not empty.
    bool isValid() const;
    /// Writes the column and its direction; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    SortOrder sortOrder = SortNone;  ///< the direction
    kq_utf8string column;            ///< required

   private:
    const char* SortOrder2String(SortOrder value) const;
  };

  /// The empty statement: SelectAll, no "*", empty lists and conditions.
  KQDataQueryLanguage() = default;
  /// Parses text (NUL-terminated UTF-8); a text that does not parse, or a
  /// null pointer, gives the empty statement. Nothing is reported.
  explicit KQDataQueryLanguage(const char* text);
  /// Copies every field.
  KQDataQueryLanguage(const KQDataQueryLanguage& other) = default;
  /// Takes over every field.
  KQDataQueryLanguage(KQDataQueryLanguage&& other) noexcept = default;
  /// Copies every field.
  KQDataQueryLanguage& operator=(const KQDataQueryLanguage& other) = default;
  /// Takes over every field.
  KQDataQueryLanguage& operator=(KQDataQueryLanguage&& other) noexcept = default;
  /// Releases the statement and its conditions.
  ~KQDataQueryLanguage() = default;

  /// Back to the default state: SelectAll, no "*", empty lists and
  /// conditions, empty cached text.
  void clear();
  /// Exactly one of "*" and a column list, and every element valid.
  bool isValid() const;

  /// The DISTINCT choice.
  const DistinctType& distinctType() const { return distinctType_; }
  /// Sets the DISTINCT choice.
  void distinctType(const DistinctType& value) { distinctType_ = value; }
  /// True when the select list is "*".
  const bool& allColumns() const { return allColumns_; }
  /// Sets whether the select list is "*".
  void allColumns(const bool& value) { allColumns_ = value; }
  /// The select list.
  const std::vector<Column>& columns() const { return columns_; }
  /// The select list, to edit in place.
  std::vector<Column>& columns() { return columns_; }
  /// The FROM list.
  const std::vector<Table>& tables() const { return tables_; }
  /// The FROM list, to edit in place.
  std::vector<Table>& tables() { return tables_; }
  /// The WHERE condition.
  const Condition& condition() const { return condition_; }
  /// The WHERE condition, to edit in place.
  Condition& condition() { return condition_; }
  /// The GROUP BY items.
  const std::vector<GroupBy>& groupBy() const { return groupBy_; }
  /// The GROUP BY items, to edit in place.
  std::vector<GroupBy>& groupBy() { return groupBy_; }
  /// The HAVING condition.
  const Condition& havingCondition() const { return havingCondition_; }
  /// The HAVING condition, to edit in place.
  Condition& havingCondition() { return havingCondition_; }
  /// The ORDER BY items.
  const std::vector<OrderBy>& orderBy() const { return orderBy_; }
  /// The ORDER BY items, to edit in place.
  std::vector<OrderBy>& orderBy() { return orderBy_; }

  /// Writes the statement as DQL text (CR LF line ends, two-blank indent).
  /// False with out empty when the statement is invalid or anything fails.
  /// error is never written and may be null.
  static bool toString(const KQDataQueryLanguage& query, kq_utf8string& out,
                       kq_utf8string* error = nullptr);
  /// Renders into the statement's cached text and returns it; empty after
  /// a failure. Valid until the next toString(), clear() or assignment.
  const kq_utf8string& toString();

  /// Parses DQL text into out. On failure out is cleared and error, when
  /// given, receives one "parse error (line N): message" line per error.
  /// A stored-procedure document in the FROM list comes back as the
  /// table's name. A text the scanner cannot read to its end (a byte that
  /// starts no token, a quoted text or comment left open) fails, however
  /// complete the statement before it. An empty quoted text as a column or
  /// table name fails too; as an alias it means no alias.
  ///
  /// The text is read up to its first NUL byte: documents are searched
  /// for in that part only, and nothing after the NUL is read or given
  /// back. Each document is replaced by a placeholder name of about 30
  /// bytes; what is read that way may hold at most 2,147,483,645 bytes
  /// (2 GiB less 3). A longer text fails with the one line
  /// "parse error (line 1): The text is too long to parse".
  ///
  /// When memory runs out the call fails with the one line
  /// "parse error (line 1): Out of memory" (and, with diagnostics, the one
  /// diagnostic "Out of memory" over the text); should not even that fit,
  /// error and diagnostics are left empty, never one without the other.
  /// An error string that lies in out or in diagnostics is not written:
  /// the call gives what it gives without one.
  static bool parse(const kq_utf8string& text, KQDataQueryLanguage& out,
                    kq_utf8string* error = nullptr);
  /// parse(text, out, error), and when diagnostics is given, one
  /// diagnostic per line of the error text on failure, in the same order
  /// and with the same messages, placed in text; empty on success.
  static bool parse(const kq_utf8string& text, KQDataQueryLanguage& out, kq_utf8string* error,
                    std::vector<KQDiagnostic>* diagnostics);
  /// Parses a whole statement, every clause included, into out: the
  /// inverse of toString(). Same conventions as parse(): out and error are
  /// cleared first, out again on failure, error receives one
  /// "parse error (line N): message" line, diagnostics (when given) one
  /// diagnostic, placed in text; every exception is caught; false on any
  /// failure. Stored-procedure documents are lifted and given back as
  /// parse() does. parse() itself is unchanged.
  ///
  /// Every text in out is the caller's bytes of the item as written,
  /// without the blanks around it: qualifiers, quotes, comments inside an
  /// item and the letter case stay. The items are DQL terms:
  /// - a term is a primary, or primaries joined by "+", "-" or "*";
  /// - a primary is a name, a quoted text, a qualified name (a.b, a.b.c),
  ///   a number, "+" or "-" before a primary, or a call: a name, or a
  ///   qualified name, followed by parentheses holding any tokens whose
  ///   own parentheses pair up (COUNT(*), SUM(O.AMOUNT), CAST(x AS t));
  /// - two primaries side by side are not a term (a b is the name a and
  ///   its alias b), nor is a term wholly inside parentheses: the
  ///   parentheses around a list item, around a predicate and around a
  ///   condition are the statement's own, so ( b ) AS y gives the name b;
  /// - a run of digits directly followed by a comma is the number, then a
  ///   comma (ORDER BY 1, 2); 1,2 stays one decimal number.
  ///
  /// Predicates: term op term with op one of = <> > >= < <= LIKE; term IN
  /// followed by parentheses holding any paired tokens (kept whole as the
  /// right operand); term IS NULL term and term IS NOT NULL term (the
  /// statement keeps a right operand for every predicate). NOT p,
  /// NOT( p ), a NOT LIKE b and a NOT IN (...) give a negated predicate.
  /// A condition is predicates joined by one connective; an operand in
  /// parentheses that holds a single predicate, or predicates joined by the
  /// same connective, joins them, except the last operand, which becomes
  /// the nested condition. So "a = 1 AND b = 2 AND (c = 3 OR d = 4)" gives
  /// two predicates joined by AND and a nested condition of two joined by
  /// OR. A condition with one predicate and no nested one reads as
  /// CondAnd: its text does not show its connective.
  ///
  /// Refused, each with its reason and place: AND and OR at one level
  /// without parentheses; an operand in parentheses before the last one
  /// that is not a run of predicates as above (such as
  /// "(a = 1 OR b = 2) AND c = 3"); NOT before more than one predicate, or
  /// twice; IS NULL or IS NOT NULL without a right operand; BETWEEN; two
  /// minus signs side by side outside quoted texts, comments and
  /// documents ("`--` comments are not part of DQL: use /* ... */"), which
  /// toString would write where a SQL reader sees a comment (a - -b, with
  /// a blank, is read).
  static bool parseStatement(const kq_utf8string& text, KQDataQueryLanguage& out,
                             kq_utf8string* error,
                             std::vector<KQDiagnostic>* diagnostics = nullptr);
  /// The tokens of text in order, comments and documents included, for an
  /// editor, up to the first NUL byte as parse() reads it. Bytes the
  /// scanner cannot use are Invalid tokens, one per character (a byte that
  /// starts no well-formed UTF-8 character counting as one), and the scan
  /// goes on after them. True for any bytes; false, with tokens empty,
  /// only when memory runs out.
  static bool tokenize(const kq_utf8string& text, std::vector<KQToken>& tokens);
  /// What may stand at the byte offset cursor of text, one statement, as
  /// parseStatement() reads it: the tokens its grammar could take there,
  /// the clause there and the names of the text that fit (see
  /// KQCompletion). Only the text before the place decides the tokens and
  /// the clause; the names come from the whole text. The text is read up
  /// to its first NUL byte, as parse() reads it; a cursor beyond what is
  /// read stands at its end. Inside a quoted text, a comment or a
  /// stored-procedure document nothing is expected and no name fits.
  /// False, with completion emptied, only when memory runs out.
  static bool completeAt(const kq_utf8string& text, std::size_t cursor, KQCompletion& completion);

  /// True when text, up to its first NUL byte, holds at least one complete
  /// stored-procedure document and no unterminated one. Allocates nothing,
  /// so the answer never depends on memory.
  static bool isStoredProcedureDQL(const kq_utf8string& text);
  /// Parses a stored-procedure query over exactly one valid procedure:
  /// columns receives the select list and procedure the procedure read from
  /// the document. On failure columns is empty, procedure cleared and error,
  /// when given, holds the reason: one of this call's messages, or the
  /// parse's error lines. The text is read up to its first NUL byte. When
  /// memory runs out the reason is "Out of memory" alone, not a parse
  /// error line (and, with diagnostics, the one diagnostic "Out of
  /// memory"); should not even that fit, error and diagnostics are left
  /// empty. An error string that lies in columns, procedure or
  /// diagnostics is not written.
  static bool getStoredProcedureDQLSpec(const kq_utf8string& text, std::vector<Column>& columns,
                                        KQStoredProcedure& procedure,
                                        kq_utf8string* error = nullptr);
  /// The same, and when diagnostics is given, on failure: the parse's
  /// diagnostics, or one for the check that failed, placed in text. A
  /// check about a table is placed at that FROM item's name (a document
  /// whole); for a document that does not read, the XML reader's own
  /// follow, each at its offset inside that item.
  static bool getStoredProcedureDQLSpec(const kq_utf8string& text, std::vector<Column>& columns,
                                        KQStoredProcedure& procedure, kq_utf8string* error,
                                        std::vector<KQDiagnostic>* diagnostics);

 private:
  DistinctType distinctType_ = SelectAll;
  bool allColumns_ = false;
  std::vector<Column> columns_;
  std::vector<Table> tables_;
  std::vector<OrderBy> orderBy_;
  std::vector<GroupBy> groupBy_;
  Condition condition_;
  Condition havingCondition_;
  kq_utf8string cachedText_;
};

#endif
