// Allocation failure: each operation runs with its 1st, 2nd, 3rd ...
// allocation refused, until it runs through without a refusal; once
// refusing only that allocation and once refusing every allocation from it
// on. The operations that read or write outside text must give false with
// the target cleared and let no exception out; rendering an element,
// copying and assigning must let std::bad_alloc pass. None may leave a
// block behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "samples.h"

namespace kqdql::test {
namespace {

constexpr long kMaxAllocations = 200000;
constexpr int kProblemsShown = 5;

// What one run of an operation did: whether an allocation was refused in
// it, and what was wrong with its result (null when nothing). The problem
// is a constant text, so that an outcome holds no block of its own while
// the blocks are counted.
struct Outcome {
  bool refused = false;
  const char* problem = nullptr;
};

// Runs call with the nth allocation refused; an exception that leaves the
// call is a problem of its own.
template <typename Call>
bool runRefusing(long nth, bool persistent, Outcome& outcome, Call call) {
  bool result = false;
  try {
    AllocationFailureScope scope(nth, persistent);
    result = call();
  } catch (const std::bad_alloc&) {
    outcome.problem = "std::bad_alloc escaped";
  } catch (...) {
    outcome.problem = "an exception escaped";
  }
  outcome.refused = allocationWasRefused();
  return result;
}

using Operation = std::function<Outcome(long nth, bool persistent)>;

// Sweeps n = 1, 2, ... in both modes. Returns the number of allocations the
// operation makes when none is refused.
long sweep(const Operation& operation) {
  operation(0, false);  // first-use initialisation happens outside the count
  long allocations = 0;
  for (const bool persistent : {false, true}) {
    std::vector<std::string> problems;
    long nth = 1;
    for (; nth < kMaxAllocations; ++nth) {
      const long before = liveBlocks();
      const Outcome outcome = operation(nth, persistent);
      const long leaked = liveBlocks() - before;
      std::ostringstream where;
      where << "allocation " << nth << (persistent ? " and later" : "") << " refused: ";
      if (outcome.problem != nullptr) problems.push_back(where.str() + outcome.problem);
      if (leaked != 0) problems.push_back(where.str() + std::to_string(leaked) + " blocks leaked");
      if (!outcome.refused) break;
    }
    EXPECT_LT(nth, kMaxAllocations) << "the operation never ran through";
    EXPECT_GT(nth, 1) << "the operation allocates nothing, so the sweep tested nothing";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << [&] {
      std::string first;
      for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
        first += "\n  " + problems[i];
      }
      return first;
    }();
    allocations = nth - 1;
  }
  ::testing::Test::RecordProperty("allocations", static_cast<int>(allocations));
  return allocations;
}

template <typename Item>
bool sameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].alias != b[i].alias) return false;
  }
  return true;
}

bool sameStatement(const Query& a, const Query& b) {
  return a.distinctType() == b.distinctType() && a.allColumns() == b.allColumns() &&
         sameItems(a.columns(), b.columns()) && sameItems(a.tables(), b.tables());
}

bool isCleared(const Query& q) {
  return sameStatement(q, Query()) && q.condition().empty() && !q.condition().subCondition &&
         q.havingCondition().empty() && q.groupBy().empty() && q.orderBy().empty();
}

bool isCleared(const Procedure& p) {
  return p.uid().empty() && p.name().empty() && p.type().empty() && p.owner().empty() &&
         p.qualifier().empty() && p.parameters().empty() && p.activeFlux() == -1;
}

bool isCleared(const Parameter& p) {
  return p.type() == Procedure::Default && p.mode() == Procedure::In && p.name().empty() &&
         p.value().empty() && p.prompt().empty() && p.formatString().empty();
}

// With no refusal the result must be the reference one; with a refusal it
// must be the documented failure.
const char* judge(const Outcome& outcome, bool result, bool expected, bool sameAsExpected,
                  bool cleared) {
  if (outcome.problem != nullptr) return outcome.problem;
  if (!outcome.refused) {
    if (result != expected || !sameAsExpected) return "differs from the run without refusal";
    return nullptr;
  }
  if (result) return "true although an allocation was refused";
  if (!cleared) return "false but the target is not cleared";
  return nullptr;
}

constexpr const char* kOutOfMemory = "Out of memory";
constexpr const char* kOutOfMemoryLine = "parse error (line 1): Out of memory\n";

bool sameReason(const kq_utf8string& error, const std::vector<KQDiagnostic>& diagnostics,
                const kq_utf8string& referenceError,
                const std::vector<KQDiagnostic>& referenceDiagnostics) {
  return error == referenceError && diagnostics.size() == referenceDiagnostics.size();
}

// The reason a call gave with an allocation refused: the one it gives
// without a refusal (sameReason: the refusal changed nothing), or one
// fixed message,
// outOfMemory in the error text and "Out of memory" in the diagnostics,
// or, when memory stayed refused, possibly nothing at all; never a reason
// in one and not in the other, never another reason.
const char* judgeReason(const Outcome& outcome, bool persistent, bool sameReason,
                        const kq_utf8string& error, const char* outOfMemory,
                        const std::vector<KQDiagnostic>* diagnostics) {
  if (outcome.problem != nullptr || !outcome.refused || sameReason) return outcome.problem;
  const bool said = error == outOfMemory;
  if (!said && !error.empty()) return "memory ran out but the error text gives another reason";
  if (diagnostics != nullptr) {
    if (!diagnostics->empty() &&
        (diagnostics->size() != 1 || diagnostics->front().message != kOutOfMemory)) {
      return "memory ran out but the diagnostics give another reason";
    }
    if (said != !diagnostics->empty()) return "the error text and the diagnostics disagree";
  }
  if (!said && !persistent) return "a single refusal left no reason";
  return nullptr;
}

// parse, with or without diagnostics: on failure one diagnostic per error
// line.
Operation parseOperation(const std::string& text, bool withDiagnostics) {
  Query reference;
  kq_utf8string referenceError;
  std::vector<KQDiagnostic> referenceDiagnostics;
  const bool expected = Query::parse(kq_utf8string(text), reference, &referenceError,
                                     withDiagnostics ? &referenceDiagnostics : nullptr);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    Query out;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    Outcome outcome;
    const bool result = runRefusing(nth, persistent, outcome, [&] {
      return Query::parse(input, out, &error, withDiagnostics ? &diagnostics : nullptr);
    });
    const bool sameError = sameReason(error, diagnostics, referenceError, referenceDiagnostics);
    outcome.problem = judge(outcome, result, expected, sameStatement(out, reference) && sameError,
                            isCleared(out));
    outcome.problem = judgeReason(outcome, persistent, sameError, error, kOutOfMemoryLine,
                                  withDiagnostics ? &diagnostics : nullptr);
    return outcome;
  };
}

// parseStatement, with or without diagnostics: every clause is compared
// through the statement's text.
Operation statementOperation(const std::string& text, bool withDiagnostics) {
  Query reference;
  kq_utf8string referenceError, referenceText;
  std::vector<KQDiagnostic> referenceDiagnostics;
  const bool expected = Query::parseStatement(kq_utf8string(text), reference, &referenceError,
                                              withDiagnostics ? &referenceDiagnostics : nullptr);
  Query::toString(reference, referenceText);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    Query out;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    Outcome outcome;
    const bool result = runRefusing(nth, persistent, outcome, [&] {
      return Query::parseStatement(input, out, &error, withDiagnostics ? &diagnostics : nullptr);
    });
    kq_utf8string outText;
    Query::toString(out, outText);
    const bool same = sameStatement(out, reference) && outText == referenceText &&
                      error == referenceError && diagnostics.size() == referenceDiagnostics.size();
    outcome.problem = judge(outcome, result, expected, same, isCleared(out));
    outcome.problem = judgeReason(
        outcome, persistent, sameReason(error, diagnostics, referenceError, referenceDiagnostics),
        error, kOutOfMemoryLine, withDiagnostics ? &diagnostics : nullptr);
    return outcome;
  };
}

Operation storedProcedureQueryOperation(const std::string& text, bool withDiagnostics) {
  std::vector<Query::Column> referenceColumns;
  Procedure reference;
  kq_utf8string referenceError;
  std::vector<KQDiagnostic> referenceDiagnostics;
  const bool expected = Query::getStoredProcedureDQLSpec(
      kq_utf8string(text), referenceColumns, reference, &referenceError,
      withDiagnostics ? &referenceDiagnostics : nullptr);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    std::vector<Query::Column> columns;
    Procedure procedure;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    Outcome outcome;
    const bool result = runRefusing(nth, persistent, outcome, [&] {
      return Query::getStoredProcedureDQLSpec(input, columns, procedure, &error,
                                              withDiagnostics ? &diagnostics : nullptr);
    });
    const bool same = sameItems(columns, referenceColumns) && procedure == reference &&
                      procedure.nbCustomParams() == reference.nbCustomParams() &&
                      error == referenceError && diagnostics.size() == referenceDiagnostics.size();
    outcome.problem =
        judge(outcome, result, expected, same, columns.empty() && isCleared(procedure));
    outcome.problem = judgeReason(
        outcome, persistent, sameReason(error, diagnostics, referenceError, referenceDiagnostics),
        error, kOutOfMemory, withDiagnostics ? &diagnostics : nullptr);
    return outcome;
  };
}

// tokenize: with a refusal, false and no tokens; a list cut short would
// pass for the whole text.
Operation tokenizeOperation(const std::string& text) {
  std::vector<KQToken> reference;
  Query::tokenize(kq_utf8string(text), reference);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    std::vector<KQToken> tokens(1);
    Outcome outcome;
    const bool result =
        runRefusing(nth, persistent, outcome, [&] { return Query::tokenize(input, tokens); });
    const bool same =
        tokens.size() == reference.size() &&
        std::equal(tokens.begin(), tokens.end(), reference.begin(),
                   [](const KQToken& a, const KQToken& b) {
                     return a.kind == b.kind && a.offset == b.offset && a.length == b.length;
                   });
    outcome.problem = judge(outcome, result, true, same, tokens.empty());
    return outcome;
  };
}

// The reader with its reason: "Out of memory" when memory ran out.
Operation readProcedureWithReasonOperation(const std::string& text) {
  Procedure reference;
  kq_utf8string referenceError;
  std::vector<KQDiagnostic> referenceDiagnostics;
  const bool expected =
      Procedure::parse(kq_utf8string(text), reference, &referenceError, &referenceDiagnostics);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    Procedure procedure;
    kq_utf8string error;
    std::vector<KQDiagnostic> diagnostics;
    Outcome outcome;
    const bool result = runRefusing(nth, persistent, outcome, [&] {
      return Procedure::parse(input, procedure, &error, &diagnostics);
    });
    const bool same = procedure == reference && error == referenceError &&
                      diagnostics.size() == referenceDiagnostics.size();
    outcome.problem = judge(outcome, result, expected, same, isCleared(procedure));
    outcome.problem = judgeReason(
        outcome, persistent, sameReason(error, diagnostics, referenceError, referenceDiagnostics),
        error, kOutOfMemory, &diagnostics);
    return outcome;
  };
}

Operation readProcedureOperation(const std::string& text) {
  Procedure reference;
  const bool expected = Procedure::parse(kq_utf8string(text), reference);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    Procedure procedure;
    procedure.description("kept");
    Outcome outcome;
    const bool result =
        runRefusing(nth, persistent, outcome, [&] { return Procedure::parse(input, procedure); });
    const bool same = procedure == reference && procedure.activeFlux() == reference.activeFlux();
    outcome.problem = judge(outcome, result, expected, same,
                            isCleared(procedure) && procedure.description() == "kept");
    return outcome;
  };
}

// The constructors from a character text never raise: a refusal anywhere
// leaves the object either read or as after a text that does not read.
template <typename Object, typename Same, typename Cleared>
Operation constructFromTextOperation(const std::string& text, Same same, Cleared cleared) {
  return [=](long nth, bool persistent) {
    const Object reference(text.c_str());
    Outcome outcome;
    const bool fine = runRefusing(nth, persistent, outcome, [&] {
      const Object constructed(text.c_str());
      return same(constructed, reference) || cleared(constructed);
    });
    if (outcome.problem == nullptr && !fine) outcome.problem = "neither read nor empty";
    return outcome;
  };
}

Operation readParameterOperation(const std::string& text) {
  Parameter reference;
  const bool expected = Parameter::parse(kq_utf8string(text), reference);
  return [=](long nth, bool persistent) {
    const kq_utf8string input(text);
    Parameter parameter;
    Outcome outcome;
    const bool result =
        runRefusing(nth, persistent, outcome, [&] { return Parameter::parse(input, parameter); });
    outcome.problem =
        judge(outcome, result, expected, parameter == reference, isCleared(parameter));
    return outcome;
  };
}

// The static toString functions, which must give false and an empty text.
// The statement's also takes an error text, which it never writes.
template <typename Object>
bool writeText(const Object& object, kq_utf8string& out, kq_utf8string&) {
  return Object::toString(object, out);
}

bool writeText(const Query& statement, kq_utf8string& out, kq_utf8string& error) {
  return Query::toString(statement, out, &error);
}

template <typename Object>
Operation writeOperation(const Object& object) {
  kq_utf8string reference;
  kq_utf8string referenceError("untouched");
  const bool expected = writeText(object, reference, referenceError);
  return [=](long nth, bool persistent) {
    const Object copy(object);
    kq_utf8string out;
    kq_utf8string error("untouched");
    Outcome outcome;
    const bool result =
        runRefusing(nth, persistent, outcome, [&] { return writeText(copy, out, error); });
    const bool untouched = error == referenceError;
    outcome.problem =
        judge(outcome, result, expected, out == reference && untouched, out.empty() && untouched);
    return outcome;
  };
}

// The statement's member toString(): its cached text is empty after a
// refusal, and the next call without one gives the whole text again.
Operation memberTextOperation(const Query& statement) {
  const std::string reference = Query(statement).toString().str();
  return [=](long nth, bool persistent) {
    Query copy(statement);
    bool same = false;
    bool empty = false;
    Outcome outcome;
    const bool result = runRefusing(nth, persistent, outcome, [&] {
      const kq_utf8string& text = copy.toString();
      same = text.str() == reference;
      empty = text.empty();
      return !empty;
    });
    outcome.problem = judge(outcome, result, true, same, empty);
    if (outcome.problem == nullptr && copy.toString().str() != reference) {
      outcome.problem = "the next call does not give the text";
    }
    return outcome;
  };
}

// For the operations that let std::bad_alloc pass to their caller (the
// element classes' text, copying and assigning): runs change with the
// allocation refused; a refusal must come out as that exception, a run
// without one must not throw. check, called outside the refusal with
// whether change threw, names what is wrong with the result or gives null.
template <typename Change, typename Check>
Outcome runLettingBadAllocPass(long nth, bool persistent, Change change, Check check) {
  Outcome outcome;
  bool thrown = false;
  runRefusing(nth, persistent, outcome, [&] {
    try {
      change();
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    return true;
  });
  if (outcome.problem == nullptr && thrown != outcome.refused) {
    outcome.problem = thrown ? "std::bad_alloc without a refusal"
                             : "a refusal did not come out as std::bad_alloc";
  }
  if (outcome.problem == nullptr) outcome.problem = check(thrown);
  return outcome;
}

Operation columnTextOperation(const Query::Column& column) {
  kq_utf8string reference;
  column.toString(reference);
  return [=](long nth, bool persistent) {
    kq_utf8string out;
    return runLettingBadAllocPass(
        nth, persistent, [&] { column.toString(out); },
        [&](bool thrown) -> const char* {
          return thrown || out == reference ? nullptr : "differs from the run without refusal";
        });
  };
}

template <typename Object>
Operation copyOperation(const Object& source) {
  return [=](long nth, bool persistent) {
    return runLettingBadAllocPass(
        nth, persistent, [&] { const Object copy(source); },
        [](bool) -> const char* { return nullptr; });
  };
}

std::string textOf(const Query::Condition& condition) {
  kq_utf8string text;
  condition.toString(text);
  return text.str();
}

// Assignment gives the strong guarantee: a refusal leaves the target as it
// was.
Operation conditionAssignmentOperation(const Query::Condition& source,
                                       const Query::Condition& target) {
  const std::string before = textOf(target);
  const std::string after = textOf(source);
  return [=](long nth, bool persistent) {
    Query::Condition assigned(target);
    return runLettingBadAllocPass(
        nth, persistent, [&] { assigned = source; },
        [&](bool thrown) -> const char* {
          if (textOf(assigned) == (thrown ? before : after)) return nullptr;
          return thrown ? "the refused assignment changed the target" : "the assignment is wrong";
        });
  };
}

TEST(FailingAllocator, RefusesTheChosenAllocationAndCountsBlocks) {
  const long before = liveBlocks();
  bool threw = false;
  {
    // Calls of the allocation functions themselves, which unlike new
    // expressions the compiler may not leave out.
    AllocationFailureScope scope(2, false);
    void* first = ::operator new(16);
    try {
      ::operator delete(::operator new(16));
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    void* third = ::operator new(16);
    EXPECT_TRUE(allocationWasRefused());
    ::operator delete(first);
    ::operator delete(third);
  }
  EXPECT_TRUE(threw);
  EXPECT_EQ(liveBlocks(), before);
  if (failsCAllocator()) {
    AllocationFailureScope scope(1, true);
    void* block = std::malloc(16);
    char* copy = strdup("text");
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(copy, nullptr);
    std::free(block);
    std::free(copy);
  }
}

class ParseUnderAllocationFailure : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseUnderAllocationFailure, FailsCleanly) {
  sweep(parseOperation(GetParam(), false));
  sweep(parseOperation(GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(SampleQueries, ParseUnderAllocationFailure,
                         ::testing::ValuesIn(sampleQueries()));

class StatementUnderAllocationFailure : public ::testing::TestWithParam<std::string> {};

TEST_P(StatementUnderAllocationFailure, FailsCleanly) {
  sweep(statementOperation(GetParam(), false));
  sweep(statementOperation(GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(SampleQueries, StatementUnderAllocationFailure,
                         ::testing::ValuesIn(sampleQueries()));
INSTANTIATE_TEST_SUITE_P(
    Clauses, StatementUnderAllocationFailure,
    ::testing::Values(kExampleText,
                      "SELECT a FROM t WHERE a = 1 AND (b IN (1, 2) OR NOT c LIKE 'x')",
                      "SELECT a FROM t WHERE a = 1 OR b = 2 AND c = 3",
                      "SELECT a FROM t WHERE a ="));

class StoredProcedureQueryUnderAllocationFailure : public ::testing::TestWithParam<std::string> {};

TEST_P(StoredProcedureQueryUnderAllocationFailure, FailsCleanly) {
  sweep(storedProcedureQueryOperation(GetParam(), false));
  sweep(storedProcedureQueryOperation(GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(SampleProcedureQueries, StoredProcedureQueryUnderAllocationFailure,
                         ::testing::ValuesIn(sampleProcedureQueries()));

class TokenizeUnderAllocationFailure : public ::testing::TestWithParam<std::string> {};

TEST_P(TokenizeUnderAllocationFailure, FailsWithNoTokens) { sweep(tokenizeOperation(GetParam())); }

INSTANTIATE_TEST_SUITE_P(SampleQueries, TokenizeUnderAllocationFailure,
                         ::testing::ValuesIn(sampleQueries()));

// The document search allocates nothing, so no refusal can change its
// answer.
TEST(StoredProcedureQueryUnderAllocationFailure, TheAnswerNeedsNoMemory) {
  for (const std::string& text : sampleProcedureQueries()) {
    SCOPED_TRACE(text);
    const kq_utf8string input(text);
    const bool expected = Query::isStoredProcedureDQL(input);
    bool answer = !expected;
    {
      AllocationFailureScope scope(1, true);
      answer = Query::isStoredProcedureDQL(input);
      EXPECT_EQ(allocationsSeen(), 0);
    }
    EXPECT_EQ(answer, expected);
  }
}

TEST(ReadUnderAllocationFailure, ProcedureDocument) {
  sweep(readProcedureOperation(workedExampleDocument()));
}

TEST(ReadUnderAllocationFailure, BrokenProcedureDocument) {
  sweep(readProcedureOperation("<Procedure name=\"P\"><Parameter name=\"x\"/></Procedure>"));
}

TEST(ReadUnderAllocationFailure, ProcedureDocumentWithReason) {
  sweep(readProcedureWithReasonOperation(workedExampleDocument()));
  sweep(readProcedureWithReasonOperation("<Procedure name=\"P\"><Parameter name=\"x\"/>"));
}

TEST(ReadUnderAllocationFailure, ProcedureConstructor) {
  sweep(constructFromTextOperation<Procedure>(
      workedExampleDocument(), [](const Procedure& a, const Procedure& b) { return a == b; },
      [](const Procedure& p) { return isCleared(p); }));
}

TEST(ReadUnderAllocationFailure, StatementConstructor) {
  sweep(constructFromTextOperation<Query>(
      "SELECT a, b AS c FROM t, u",
      [](const Query& a, const Query& b) { return sameStatement(a, b); },
      [](const Query& q) { return isCleared(q); }));
}

TEST(ReadUnderAllocationFailure, ParameterDocument) {
  sweep(readParameterOperation(workedExampleParameterDocument()));
}

TEST(WriteUnderAllocationFailure, Statement) { sweep(writeOperation(exampleStatement())); }

TEST(WriteUnderAllocationFailure, StatementMemberText) {
  sweep(memberTextOperation(exampleStatement()));
}

TEST(WriteUnderAllocationFailure, ColumnLetsBadAllocPass) {
  sweep(columnTextOperation(Query::Column("A_NAME_LONGER_THAN_ANY_SMALL_STRING", "AND_AN_ALIAS")));
}

TEST(WriteUnderAllocationFailure, Procedure) { sweep(writeOperation(workedExampleProcedure())); }

TEST(WriteUnderAllocationFailure, Parameter) {
  sweep(writeOperation(workedExampleProcedure().parameters().front()));
}

// The predicates of both levels and the nested node itself.
TEST(CopyUnderAllocationFailure, Condition) {
  EXPECT_GT(sweep(copyOperation(exampleStatement().condition())), 2);
}

TEST(CopyUnderAllocationFailure, Statement) {
  EXPECT_GT(sweep(copyOperation(exampleStatement())), 5);
}

TEST(CopyUnderAllocationFailure, ConditionAssignmentKeepsTheTarget) {
  Query::Condition target;
  target.conditionOperator = Query::CondOr;
  target.expressions.emplace_back("T", Query::OpLess, "9");
  target.subCondition = new Query::Condition;
  target.subCondition->conditionOperator = Query::CondOr;
  target.subCondition->expressions.emplace_back("U", Query::OpLess, "8");
  EXPECT_GT(sweep(conditionAssignmentOperation(exampleStatement().condition(), target)), 2);
}

}  // namespace
}  // namespace kqdql::test
