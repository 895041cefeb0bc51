// Fuzz target: KQDataQueryLanguage::parseStatement, the exact inverse of
// toString. On the input as DQL text: a text it accepts renders, and the
// rendered text reads back to the same statement and renders the same
// again; a text parse accepts it accepts too, with the same items (see
// statement_correspondence.h); a text it refuses leaves out empty and
// one placed error. On a statement built from the input, every clause
// made of DQL terms: its text reads back to the statement.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "diagnostic_checks.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "nul_checks.h"
#include "statement_checks.h"
#include "statement_correspondence.h"

namespace {

using namespace kqdql::fuzz;

// ---- Equality, every clause included --------------------------------------

bool sameExpression(const Query::ConditionExpression& a, const Query::ConditionExpression& b) {
  return a.negated == b.negated && a.leftOperand == b.leftOperand && a.op == b.op &&
         a.rightOperand == b.rightOperand;
}

// The two chains level by level: connective, predicates, and whether a
// nested condition follows.
bool sameCondition(const Query::Condition& a, const Query::Condition& b) {
  const Query::Condition* x = &a;
  const Query::Condition* y = &b;
  for (; x != nullptr && y != nullptr; x = x->subCondition, y = y->subCondition) {
    if (x->conditionOperator != y->conditionOperator) return false;
    if (!std::equal(x->expressions.begin(), x->expressions.end(), y->expressions.begin(),
                    y->expressions.end(), sameExpression)) {
      return false;
    }
  }
  return x == nullptr && y == nullptr;
}

bool sameClauses(const Query& a, const Query& b) {
  const auto sameGroupBy = [](const Query::GroupBy& x, const Query::GroupBy& y) {
    return x.column == y.column;
  };
  const auto sameOrderBy = [](const Query::OrderBy& x, const Query::OrderBy& y) {
    return x.column == y.column && x.sortOrder == y.sortOrder;
  };
  return sameCondition(a.condition(), b.condition()) &&
         std::equal(a.groupBy().begin(), a.groupBy().end(), b.groupBy().begin(), b.groupBy().end(),
                    sameGroupBy) &&
         sameCondition(a.havingCondition(), b.havingCondition()) &&
         std::equal(a.orderBy().begin(), a.orderBy().end(), b.orderBy().begin(), b.orderBy().end(),
                    sameOrderBy);
}

bool sameWholeStatement(const Query& a, const Query& b) {
  return sameStatement(a, b) && sameClauses(a, b);
}

// What the text of condition shows: the chain down to its first level
// without predicates, which toString leaves out with all below it; and
// CondAnd, how it reads back, for a level whose text has no connective
// (one predicate, nothing nested).
void keepWhatShows(Query::Condition& condition) {
  if (condition.expressions.empty()) {
    condition.clear();
    return;
  }
  for (Query::Condition* level = &condition; level != nullptr; level = level->subCondition) {
    if (level->subCondition != nullptr && level->subCondition->expressions.empty()) {
      delete level->subCondition;
      level->subCondition = nullptr;
    }
    if (level->subCondition == nullptr && level->expressions.size() == 1) {
      level->conditionOperator = Query::CondAnd;
    }
  }
}

// ---- The input as text --------------------------------------------------

// A text parseStatement accepted: it renders, reads back equal, and
// renders to the same text again.
void checkReadsBackWhole(const Query& read) {
  FUZZ_CHECK(read.isValid());
  kq_utf8string rendered;
  FUZZ_CHECK(Query::toString(read, rendered));
  Query again = prefilledStatement();
  kq_utf8string error("stale");
  FUZZ_CHECK(Query::parseStatement(rendered, again, &error));
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(sameWholeStatement(read, again));
  kq_utf8string renderedAgain;
  FUZZ_CHECK(Query::toString(again, renderedAgain));
  FUZZ_CHECK(renderedAgain == rendered);
}

// Reads text and checks what any result must satisfy; returns whether it
// was accepted, with the statement in out.
bool checkParseStatement(const kq_utf8string& text, Query& out) {
  out = prefilledStatement();
  kq_utf8string error("stale");
  std::vector<KQDiagnostic> diagnostics(1);
  const bool parsed = Query::parseStatement(text, out, &error, &diagnostics);
  if (parsed) {
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(diagnostics.empty());
    FUZZ_CHECK(termsReadAlike(out));
    checkReadsBackWhole(out);
  } else {
    FUZZ_CHECK(isClearedStatement(out));
    FUZZ_CHECK(isWellFormedErrorText(error.str(), lastLineOf(text.str())));
    FUZZ_CHECK(!diagnostics.empty());
    checkParseDiagnostics(std::string_view(text.data(), text.length()), error.str(), diagnostics);
  }

  // Without error text and diagnostics: the same result.
  Query quiet = prefilledStatement();
  FUZZ_CHECK(Query::parseStatement(text, quiet, nullptr) == parsed);
  FUZZ_CHECK(sameWholeStatement(out, quiet));

  // Whatever parse accepts, parseStatement accepts with the same items.
  Query read;
  if (Query::parse(text, read)) {
    FUZZ_CHECK(parsed);
    FUZZ_CHECK(statementsDiffer(text.str(), read, out).empty());
  }
  return parsed;
}

// The text as one of the target's own texts, or as the error string or a
// diagnostic's message: the call gives what it gives on a copy.
void checkAliasedParseStatement(const kq_utf8string& text, std::size_t which, bool parsed,
                                const Query& whole) {
  Query out = prefilledStatement();
  kq_utf8string error("stale");
  std::vector<KQDiagnostic> diagnostics(1);
  const kq_utf8string* argument = &error;
  switch (which % 6) {
    case 0:
      argument = &(out.tables().front().name = text);
      break;
    case 1:
      argument = &(out.tables().front().alias = text);
      break;
    case 2:
      argument = &(out.condition().expressions.front().leftOperand = text);
      break;
    case 3:
      argument = &(out.groupBy().front().column = text);
      break;
    case 4:
      argument = &(diagnostics.front().message = text);
      break;
    default:
      error = text;
      break;
  }
  Query expected;
  kq_utf8string expectedError;
  Query::parseStatement(text, expected, &expectedError);
  FUZZ_CHECK(Query::parseStatement(*argument, out, &error, &diagnostics) == parsed);
  FUZZ_CHECK(sameWholeStatement(out, whole));
  FUZZ_CHECK(error == expectedError);
}

// ---- A statement built from the input -------------------------------------

// The texts of a statement as DQL terms, each decision taken from the
// bytes; zeros (past the end of the input) give the simplest choice, so
// every text is finite.
class TermWriter {
 public:
  explicit TermWriter(FuzzBytes& bytes) : bytes_(bytes) {}

  // [A-Za-z_][A-Za-z0-9_]*, not a keyword in any letter case.
  std::string name() {
    static const char kFirst[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
    static const char kRest[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789";
    std::string text(1, kFirst[bytes_.byte() % (sizeof kFirst - 1)]);
    const std::size_t length = bytes_.byte() % 8;
    for (std::size_t i = 0; i < length; ++i) text += kRest[bytes_.byte() % (sizeof kRest - 1)];
    if (!isDqlIdentifier(text)) text += '_';  // a keyword: ORDER_ is a name
    return text;
  }

  // A term: primaries joined by + - *, spaced or not.
  std::string term(int depth = 0) {
    std::string text = primary(depth);
    const int more = bytes_.byte() % 4;
    for (int i = 0; i < more; ++i) {
      static const char* const kJoins[] = {" + ", " - ", " * ", "+", "-", "*"};
      text += kJoins[bytes_.byte() % 6];
      text = apart(text, primary(depth));
    }
    return text;
  }

  // The right operand of IN: a parenthesised list of terms.
  std::string valueList() {
    std::string text = "(";
    const int count = bytes_.byte() % 4;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ", ";
      text += term(kDeepest);
    }
    return text + ")";
  }

 private:
  static constexpr int kDeepest = 3;

  // a then b, with a blank between two minus signs that would meet: "--"
  // is refused as a comment.
  static std::string apart(std::string a, const std::string& b) {
    if (!a.empty() && a.back() == '-' && !b.empty() && b.front() == '-') a += ' ';
    return a + b;
  }

  std::string primary(int depth) {
    const uint8_t choice = bytes_.byte();
    switch (depth >= kDeepest ? choice % 4 : choice % 7) {
      case 0:
        return name();
      case 1:
        return qualifiedName();
      case 2:
        return number();
      case 3:
        return quoted();
      case 4:
        return apart(bytes_.byte() % 2 ? "-" : "+", primary(depth + 1));
      default:
        return call(depth);
    }
  }

  std::string namePart() { return bytes_.byte() % 4 == 3 ? quoted() : name(); }

  std::string qualifiedName() {
    std::string text = namePart();
    const int parts = 1 + bytes_.byte() % 2;
    for (int i = 0; i < parts; ++i) text += "." + namePart();
    return text;
  }

  // 12, 1.5, 7e3, 2.5e-4: never ending in a comma.
  std::string number() {
    const uint8_t shape = bytes_.byte();
    std::string text = digits();
    if (shape & 0x01) text += "." + digits();
    if (shape & 0x02) {
      static const char* const kExponents[] = {"e", "E", "e+", "e-"};
      text += kExponents[(shape >> 2) % 4] + digits();
    }
    return text;
  }

  std::string digits() {
    std::string text(1, static_cast<char>('0' + bytes_.byte() % 10));
    const int more = bytes_.byte() % 3;
    for (int i = 0; i < more; ++i) text += static_cast<char>('0' + bytes_.byte() % 10);
    return text;
  }

  // A quoted text without escapes: printable bytes but its quote, the
  // backslash and "<" (which may start a document). A backquote before a
  // digit starts a number (`5 is one, like .5), so a backquoted text does
  // not start with a digit.
  std::string quoted() {
    static const char kQuotes[] = "'\"`";
    const char quote = kQuotes[bytes_.byte() % 3];
    std::string text(1, quote);
    const std::size_t length = bytes_.byte() % 8;
    for (std::size_t i = 0; i < length; ++i) {
      char c = static_cast<char>(' ' + bytes_.byte() % 95);
      if (c == quote || c == '\\' || c == '<') c = '_';
      if (i == 0 && quote == '`' && c >= '0' && c <= '9') c = '_';
      text += c;
    }
    return text + quote;
  }

  // F(), COUNT(*), F(x, 1), CAST(x AS t), COUNT(DISTINCT a.b), a.F(x).
  std::string call(int depth) {
    std::string text = bytes_.byte() % 4 == 3 ? qualifiedName() : name();
    text += '(';
    const uint8_t shape = bytes_.byte();
    switch (shape % 5) {
      case 0:
        break;
      case 1:
        text += '*';
        break;
      case 2:
        text += term(depth + 1) + " AS " + name();
        break;
      case 3:
        text += "DISTINCT " + term(depth + 1);
        break;
      default: {
        const int count = 1 + (shape >> 3) % 3;
        for (int i = 0; i < count; ++i) {
          if (i > 0) text += ", ";
          text += term(depth + 1);
        }
      }
    }
    return text + ')';
  }

  FuzzBytes& bytes_;
};

// A chain of up to six levels, now and then of up to 255, each with up to
// three predicates. A level may have none, which the text leaves out with
// everything below; a valid statement then has none below it either.
void fillCondition(Query::Condition& condition, FuzzBytes& bytes, TermWriter& terms) {
  const uint8_t depth = bytes.byte();
  const int levels = depth >= 0xF0 ? depth : 1 + depth % 6;
  Query::Condition* level = &condition;
  bool emptied = false;
  for (int i = 0; i < levels; ++i) {
    level->conditionOperator = static_cast<Query::ConditionOperator>(bytes.byte() % 2);
    const int count = emptied ? 0 : bytes.byte() % 4;
    emptied = count == 0;
    for (int p = 0; p < count; ++p) {
      const uint8_t shape = bytes.byte();
      const auto op = static_cast<Query::Operator>(shape % 10);
      const std::string left = terms.term();
      const std::string right = op == Query::OpIn ? terms.valueList() : terms.term();
      level->expressions.emplace_back(left, op, right, (shape & 0x80) != 0);
    }
    if (i + 1 < levels) {
      level->subCondition = new Query::Condition;
      level = level->subCondition;
    }
  }
}

Query statementFrom(FuzzBytes& bytes) {
  TermWriter terms(bytes);
  const uint8_t shape = bytes.byte();
  Query query;
  query.distinctType((shape & 0x01) ? Query::SelectDistinct : Query::SelectAll);
  query.allColumns((shape & 0x02) != 0);
  if (!query.allColumns()) {
    const int count = 1 + bytes.byte() % 4;
    for (int i = 0; i < count; ++i) {
      const std::string name = terms.term();
      query.columns().emplace_back(name, bytes.byte() % 2 ? terms.name() : std::string());
    }
  }
  const int tables = bytes.byte() % 4;
  for (int i = 0; i < tables; ++i) {
    const std::string name = terms.term();
    query.tables().emplace_back(name, bytes.byte() % 2 ? terms.name() : std::string());
  }
  if (shape & 0x04) fillCondition(query.condition(), bytes, terms);
  if (shape & 0x08) {
    const int count = 1 + bytes.byte() % 3;
    for (int i = 0; i < count; ++i) query.groupBy().emplace_back(terms.term());
  }
  if (shape & 0x10) fillCondition(query.havingCondition(), bytes, terms);
  if (shape & 0x20) {
    const int count = 1 + bytes.byte() % 3;
    for (int i = 0; i < count; ++i) {
      const auto order = static_cast<Query::SortOrder>(static_cast<int>(bytes.byte() % 3) - 1);
      query.orderBy().emplace_back(terms.term(), order);
    }
  }
  return query;
}

// The built statement's text reads back to it, but for what its text
// does not show.
void checkBuiltStatement(FuzzBytes& bytes) {
  const Query query = statementFrom(bytes);
  kq_utf8string text;
  FUZZ_CHECK(Query::toString(query, text));
  Query expected(query);
  keepWhatShows(expected.condition());
  keepWhatShows(expected.havingCondition());
  Query back = prefilledStatement();
  kq_utf8string error("stale");
  const bool parsed = Query::parseStatement(text, back, &error);
  // The text of a finding, to read beside the input that built it.
  if (!parsed || !sameWholeStatement(expected, back)) {
    std::fprintf(stderr, "built statement's text:\n%s\n%s", text.str().c_str(),
                 error.str().c_str());
  }
  FUZZ_CHECK(parsed);
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(sameWholeStatement(expected, back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const kq_utf8string text(reinterpret_cast<const char*>(data), size);
  Query parsed;
  const bool ok = checkParseStatement(text, parsed);
  checkAliasedParseStatement(text, size, ok, parsed);
  checkNulRule(text);
  FuzzBytes bytes(data, size);
  checkBuiltStatement(bytes);
  return 0;
}
