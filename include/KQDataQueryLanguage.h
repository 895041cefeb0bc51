// KQDataQueryLanguage: one SELECT statement of the data query language.
//
// A host builds a statement through the accessors and renders it with
// toString(), or parses DQL text into one with parse(). Element classes are
// plain value types with public members; the statement keeps its fields
// private behind accessor pairs and hands its lists out by reference.
#ifndef KQDQL_KQDATAQUERYLANGUAGE_H
#define KQDQL_KQDATAQUERYLANGUAGE_H

#include <cstdint>
#include <vector>

#include "KQExport.h"
#include "kq_utf8string.h"

class KQStoredProcedure;

class KQDQL_API KQDataQueryLanguage {
 public:
  enum DistinctType : int32_t {
    SelectAll = 0,       // plain select list
    SelectDistinct = 1,  // SELECT DISTINCT
  };

  // The comparison of one predicate.
  enum Operator : int32_t {
    OpEqual = 0,           // =
    OpNotEqual = 1,        // <>
    OpGreater = 2,         // >
    OpGreaterOrEqual = 3,  // >=
    OpLess = 4,            // <
    OpLessOrEqual = 5,     // <=
    OpLike = 6,            // LIKE
    OpIsNull = 7,          // IS NULL
    OpIsNotNull = 8,       // IS NOT NULL
    OpIn = 9,              // IN
  };

  // The connective of a condition.
  enum ConditionOperator : int32_t {
    CondAnd = 0,
    CondOr = 1,
  };

  // The direction of an ORDER BY item.
  enum SortOrder : int32_t {
    SortNone = -1,  // nothing written after the column
    SortAscending = 0,
    SortDescending = 1,
  };

  // One select-list item.
  class KQDQL_API Column {
   public:
    Column() = default;
    Column(const kq_utf8string& name, const kq_utf8string& alias = kq_utf8string());

    void clear();
    // True when name is not empty.
    bool isValid() const;
    // "name", or "( name ) AS alias"; false with out empty when invalid.
    bool toString(kq_utf8string& out) const;

    kq_utf8string name;   // the item as written; required
    kq_utf8string alias;  // empty for none
  };

  // One FROM item. For a stored-procedure query, name holds the document.
  class KQDQL_API Table {
   public:
    Table() = default;
    Table(const kq_utf8string& name, const kq_utf8string& alias = kq_utf8string());

    void clear();
    bool isValid() const;
    bool toString(kq_utf8string& out) const;

    kq_utf8string name;   // required
    kq_utf8string alias;  // empty for none
  };

  // One predicate: leftOperand op rightOperand, optionally inside NOT( ).
  class KQDQL_API ConditionExpression {
   public:
    ConditionExpression() = default;
    ConditionExpression(const kq_utf8string& left, Operator op, const kq_utf8string& right,
                        bool negated = false);

    void clear();
    // True when both operands are not empty.
    bool isValid() const;
    bool toString(kq_utf8string& out) const;

    bool negated = false;
    kq_utf8string leftOperand;  // required
    Operator op = OpEqual;
    kq_utf8string rightOperand;  // required for every operator

   private:
    const char* Operator2String(Operator value) const;
  };

  // A WHERE or HAVING condition: its predicates joined by its connective,
  // then, by the same connective, its nested condition. The nested
  // condition is owned: clear() and destruction delete it, copies are deep.
  // No operation recurses along the chain, so any depth is safe.
  class KQDQL_API Condition {
   public:
    Condition() = default;
    Condition(const Condition& other);
    Condition(Condition&& other) noexcept;
    Condition& operator=(const Condition& other);
    Condition& operator=(Condition&& other) noexcept;
    ~Condition();

    void clear();
    // True when expressions is empty; the nested condition is not looked at.
    bool empty() const;
    bool isValid() const;
    bool toString(kq_utf8string& out) const;

    ConditionOperator conditionOperator = CondAnd;
    // Nested condition, null for none. A host that sets it hands over an
    // object allocated with new.
    Condition* subCondition = nullptr;
    std::vector<ConditionExpression> expressions;

   private:
    const char* ConditionOperator2String(ConditionOperator value) const;
  };

  // One GROUP BY item.
  class KQDQL_API GroupBy {
   public:
    GroupBy() = default;
    explicit GroupBy(const kq_utf8string& column);

    void clear();
    bool isValid() const;
    bool toString(kq_utf8string& out) const;

    kq_utf8string column;  // required
  };

  // One ORDER BY item.
  class KQDQL_API OrderBy {
   public:
    OrderBy() = default;
    explicit OrderBy(const kq_utf8string& column, SortOrder sortOrder = SortNone);

    void clear();
    bool isValid() const;
    bool toString(kq_utf8string& out) const;

    SortOrder sortOrder = SortNone;
    kq_utf8string column;  // required

   private:
    const char* SortOrder2String(SortOrder value) const;
  };

  KQDataQueryLanguage() = default;
  // Parses text (NUL-terminated UTF-8); a text that does not parse, or a
  // null pointer, gives the empty statement. Nothing is reported.
  explicit KQDataQueryLanguage(const char* text);
  KQDataQueryLanguage(const KQDataQueryLanguage& other) = default;
  KQDataQueryLanguage(KQDataQueryLanguage&& other) noexcept = default;
  KQDataQueryLanguage& operator=(const KQDataQueryLanguage& other) = default;
  KQDataQueryLanguage& operator=(KQDataQueryLanguage&& other) noexcept = default;
  ~KQDataQueryLanguage() = default;

  // Back to the default state: SelectAll, no "*", empty lists and
  // conditions, empty cached text.
  void clear();
  // Exactly one of "*" and a column list, and every element valid.
  bool isValid() const;

  const DistinctType& distinctType() const { return distinctType_; }
  void distinctType(const DistinctType& value) { distinctType_ = value; }
  const bool& allColumns() const { return allColumns_; }
  void allColumns(const bool& value) { allColumns_ = value; }
  const std::vector<Column>& columns() const { return columns_; }
  std::vector<Column>& columns() { return columns_; }
  const std::vector<Table>& tables() const { return tables_; }
  std::vector<Table>& tables() { return tables_; }
  const Condition& condition() const { return condition_; }
  Condition& condition() { return condition_; }
  const std::vector<GroupBy>& groupBy() const { return groupBy_; }
  std::vector<GroupBy>& groupBy() { return groupBy_; }
  const Condition& havingCondition() const { return havingCondition_; }
  Condition& havingCondition() { return havingCondition_; }
  const std::vector<OrderBy>& orderBy() const { return orderBy_; }
  std::vector<OrderBy>& orderBy() { return orderBy_; }

  // Writes the statement as DQL text (CR LF line ends, two-blank indent).
  // False with out empty when the statement is invalid or anything fails.
  // error is never written and may be null.
  static bool toString(const KQDataQueryLanguage& query, kq_utf8string& out,
                       kq_utf8string* error = nullptr);
  // Renders into the statement's cached text and returns it; empty after
  // a failure. Valid until the next toString(), clear() or assignment.
  const kq_utf8string& toString();

  // Parses DQL text into out. On failure out is cleared and error, when
  // given, receives one "parse error (line N): message" line per error.
  // A stored-procedure document in the FROM list comes back as the
  // table's name.
  static bool parse(const kq_utf8string& text, KQDataQueryLanguage& out,
                    kq_utf8string* error = nullptr);

  // True when text holds at least one complete stored-procedure document
  // and no unterminated one.
  static bool isStoredProcedureDQL(const kq_utf8string& text);
  // Parses a stored-procedure query over exactly one valid procedure:
  // columns receives the select list and procedure the procedure read from
  // the document. On failure columns is empty, procedure cleared and error,
  // when given, holds the reason.
  static bool getStoredProcedureDQLSpec(const kq_utf8string& text, std::vector<Column>& columns,
                                        KQStoredProcedure& procedure,
                                        kq_utf8string* error = nullptr);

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
