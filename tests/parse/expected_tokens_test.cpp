// The tokens a syntax error lists as expected are exactly those the parser
// takes in place of the offending one: each listed token, written there,
// is read past, and each other token stops the parse right there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql::test {
namespace {

// Each token the parser can see, as text to write, under the spellings
// that may list it.
struct Candidate {
  std::string text;
  std::set<std::string> spellings;
};

std::vector<Candidate> candidates() {
  std::vector<Candidate> all = {
      {"x", {"name"}},
      {"\"x\"", {"quoted text", "double-quoted text"}},
      {"'x'", {"quoted text", "single-quoted text"}},
      {"`x`", {"quoted text", "back-quoted text"}},
      {"1", {"number", "whole number"}},
      {"1.5", {"number", "decimal number"}},
      {"", {"end of text"}},
  };
  for (const char* same :
       {"(",       ")",   ",",    ".",        ";",     "*",      "+",      "-",  "=",
        "<>",      "<",   "<=",   ">",        ">=",    "ALL",    "AND",    "AS", "ASC",
        "BETWEEN", "BY",  "DESC", "DISTINCT", "FROM",  "GROUP",  "HAVING", "IN", "IS",
        "LIKE",    "NOT", "NULL", "OR",       "ORDER", "SELECT", "WHERE"}) {
    all.push_back({same, {same}});
  }
  return all;
}

bool isRefusedClause(const std::string& message) {
  return message.find(" clause is not supported") != std::string::npos;
}

// Whether the parser read past the token written at offset with length.
bool readPast(const std::string& text, std::size_t offset, std::size_t length) {
  KQDataQueryLanguage statement;
  std::vector<KQDiagnostic> diagnostics;
  if (KQDataQueryLanguage::parse(kq_utf8string(text), statement, nullptr, &diagnostics)) {
    return true;
  }
  if (length == 0) return false;  // the end of the text: only accepting takes it
  const KQDiagnostic& first = diagnostics.front();
  // A refused clause ends before the lookahead that completed it.
  if (isRefusedClause(first.message.str())) return first.offset + first.length >= offset + length;
  return first.offset > offset;
}

class ExpectedTokens : public ::testing::TestWithParam<const char*> {};

TEST_P(ExpectedTokens, ListExactlyTheTokensTheParserTakesThere) {
  const std::string text = GetParam();
  KQDataQueryLanguage statement;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQDataQueryLanguage::parse(kq_utf8string(text), statement, nullptr, &diagnostics));
  const KQDiagnostic* syntaxError = nullptr;
  for (const KQDiagnostic& diagnostic : diagnostics) {
    if (diagnostic.message.str() == "parse error") {
      syntaxError = &diagnostic;
      break;
    }
  }
  ASSERT_NE(syntaxError, nullptr);
  ASSERT_FALSE(syntaxError->expected.empty());
  std::set<std::string> listed;
  for (const kq_utf8string& spelling : syntaxError->expected) listed.insert(spelling.str());

  const std::string before = text.substr(0, syntaxError->offset);
  const std::string after = text.substr(syntaxError->offset + syntaxError->length);
  std::set<std::string> used;
  for (const Candidate& candidate : candidates()) {
    SCOPED_TRACE(candidate.text.empty() ? "end of text" : candidate.text);
    bool isListed = false;
    for (const std::string& spelling : candidate.spellings) {
      if (listed.count(spelling) != 0) {
        isListed = true;
        used.insert(spelling);
      }
    }
    const bool taken = candidate.text.empty()
                           ? readPast(before, before.size(), 0)
                           : readPast(before + " " + candidate.text + " " + after,
                                      before.size() + 1, candidate.text.size());
    EXPECT_EQ(isListed, taken);
  }
  // No spelling stands for nothing.
  EXPECT_EQ(used, listed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExpectedTokens,
    ::testing::Values("SELECT a, FROM t", "SELECT", "SELECT a FROM t ORDER BY",
                      "SELECT a FROM t x y", "SELECT a FROM t WHERE b =", "SELECT [a]",
                      "SELECT a FROM t WHERE a IN (1 2", "SELECT DISTINCT FROM t",
                      "SELECT a.b.c FROM t", "SELECT a FROM t WHERE b NOT = 1",
                      "SELECT a FROM t WHERE b IS 1", "(SELECT a FROM t", "SELECT a FROM t ; x",
                      "SELECT a FROM t WHERE b BETWEEN 1 OR", "SELECT a FROM t ORDER BY , 1",
                      "a b c", "SELECT a AS FROM t", "SELECT (a FROM t",
                      // A refused clause stops the parse before any token
                      // after it is taken.
                      "SELECT a FROM t WHERE FROM", "(SELECT a FROM t WHERE a = 1 AND FROM",
                      "SELECT a FROM t HAVING a = 1 OR FROM", "SELECT a FROM t WHERE (a = 1 OR"));

TEST(ExpectedTokens, EmptyForOtherErrors) {
  KQDataQueryLanguage statement;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(KQDataQueryLanguage::parse(kq_utf8string("SELECT a, FROM t WHERE b"), statement,
                                          nullptr, &diagnostics));
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_FALSE(diagnostics[0].expected.empty());
  EXPECT_TRUE(diagnostics[1].expected.empty());
  ASSERT_FALSE(KQDataQueryLanguage::parse(kq_utf8string("SELECT a FROM t WHERE b = 1"), statement,
                                          nullptr, &diagnostics));
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_TRUE(diagnostics[0].expected.empty());
}

TEST(ExpectedTokens, KeepTheirFixedOrder) {
  KQDataQueryLanguage statement;
  std::vector<KQDiagnostic> diagnostics;
  ASSERT_FALSE(
      KQDataQueryLanguage::parse(kq_utf8string("SELECT"), statement, nullptr, &diagnostics));
  std::vector<std::string> expected;
  for (const kq_utf8string& spelling : diagnostics.at(0).expected)
    expected.push_back(spelling.str());
  EXPECT_EQ(expected,
            (std::vector<std::string>{"name", "quoted text", "(", "*", "ALL", "DISTINCT"}));
}

}  // namespace
}  // namespace kqdql::test
