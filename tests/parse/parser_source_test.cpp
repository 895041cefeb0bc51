// QueryParser over a scripted token source: how it pulls tokens, what it
// does to the target, and exceptions raised while it parses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "ParseResult.h"
#include "parse/QueryParser.h"
#include "parse/QueryTokenSource.h"

namespace kqdql::test {
namespace {

using Query = KQDataQueryLanguage;

// One step of a script: the code nextToken returns and the text that goes with it.
struct ScriptedToken {
  int code;
  const char* text;  // handed over as a malloc'd copy when not null
};

// Hands out its tokens in order, then 0; throws when told to.
class ScriptedSource : public QueryTokenSource {
 public:
  // Takes the tokens by value, so a test can hand over the shared kQuery and leave it unchanged.
  explicit ScriptedSource(std::vector<ScriptedToken> tokens) : tokens_(std::move(tokens)) {}

  int nextToken(char** value) override {
    // Calls are numbered from 0 and counted before anything else happens, so calls() includes a
    // call that throws and those that return the end. The initial -1 matches no call.
    if (calls_++ == throwAtCall_) throw std::runtime_error("token source failed");
    if (next_ == tokens_.size()) return TokenEndOfInput;
    const ScriptedToken& token = tokens_[next_++];
    // For a token without text *value stays as the caller set it.
    if (token.text != nullptr) {
      *value = static_cast<char*>(std::malloc(std::strlen(token.text) + 1));
      std::strcpy(*value, token.text);
    }
    return token.code;
  }
  int reportError(const char* message) override {
    if (throwOnReport_) throw std::runtime_error("error text failed");
    errors_ += std::string(message) + "\n";
    return -1;
  }
  // Points into errors_, so the pointer holds only until the next report or the end of the source.
  const char* errorText() override { return errors_.c_str(); }

  void throwAtCall(int call) { throwAtCall_ = call; }
  void throwOnReport() { throwOnReport_ = true; }
  int calls() const { return calls_; }

 private:
  std::vector<ScriptedToken> tokens_;
  std::size_t next_ = 0;
  int calls_ = 0;
  int throwAtCall_ = -1;
  bool throwOnReport_ = false;
  std::string errors_;
};

// SELECT a x, (b) FROM s.t u, v
const std::vector<ScriptedToken> kQuery = {
    {TokenSelect, nullptr},     {TokenIdentifier, "a"},    {TokenIdentifier, "x"},
    {TokenComma, nullptr},      {TokenLeftParen, nullptr}, {TokenIdentifier, "b"},
    {TokenRightParen, nullptr}, {TokenFrom, nullptr},      {TokenIdentifier, "s"},
    {TokenDot, nullptr},        {TokenIdentifier, "t"},    {TokenIdentifier, "u"},
    {TokenComma, nullptr},      {TokenIdentifier, "v"},
};

// The qualifier s and the parentheses around b are gone, and a query without a quantifier counts
// as SelectAll.
const ParsedStatement kQueryStatement{
    Query::SelectAll, false, {{"a", "x"}, {"b", ""}}, {{"t", "u"}, {"v", ""}}};

TEST(QueryParserSource, ParsesTheTokensOfTheSource) {
  ScriptedSource source(kQuery);
  Query target;
  QueryParser parser(&source, &target);
  ASSERT_TRUE(parser.parse()) << parser.errorText();
  EXPECT_EQ(describe(target), kQueryStatement);
  EXPECT_STREQ(parser.errorText(), "");
}

TEST(QueryParserSource, AppendsToTheTargetWithoutEmptyingIt) {
  ScriptedSource source(kQuery);
  Query target;
  target.columns().emplace_back(kq_utf8string("kept"));
  QueryParser parser(&source, &target);
  ASSERT_TRUE(parser.parse());
  // The column that was there first, then a and b from the script.
  ASSERT_EQ(target.columns().size(), 3u);
  EXPECT_EQ(target.columns()[0].name.str(), "kept");
  EXPECT_EQ(target.columns()[2].name.str(), "b");
}

TEST(QueryParserSource, TakesANegativeCodeAsTheEndAndStopsPulling) {
  // The int{} casts give the list one element type, as the enumerators and -7 would not agree on
  // one.
  for (const int end : {int{TokenError}, int{TokenEndOfInput}, -7}) {
    std::vector<ScriptedToken> tokens = kQuery;
    tokens.push_back({end, nullptr});
    // Were this token pulled, it would follow v and become its alias, and the statement would
    // differ.
    tokens.push_back({TokenIdentifier, "never"});
    ScriptedSource source(tokens);
    Query target;
    QueryParser parser(&source, &target);
    // TokenError alone is no failure: the script reports no error, and parse returns true.
    EXPECT_TRUE(parser.parse()) << end;
    EXPECT_EQ(describe(target), kQueryStatement);
    // 14 tokens and the one call that returned the end make 15; nothing is pulled after that.
    EXPECT_EQ(source.calls(), static_cast<int>(kQuery.size()) + 1);
  }
}

TEST(QueryParserSource, ClearsTheTargetWhenAnErrorIsReported) {
  ScriptedSource source({{TokenSelect, nullptr},
                         {TokenIdentifier, "a"},
                         {TokenFrom, nullptr},
                         {TokenIdentifier, "t"},
                         {TokenWhere, nullptr}});
  Query target;
  // A column from before the parse shows that clearing empties the whole target, not just what
  // this parse added.
  target.columns().emplace_back(kq_utf8string("before"));
  QueryParser parser(&source, &target);
  EXPECT_FALSE(parser.parse());
  EXPECT_EQ(describe(target), describe(Query()));
  EXPECT_STREQ(parser.errorText(),
               "The WHERE clause is not supported in stored procedure queries\n");
}

TEST(QueryParserSource, RefusesAMissingSourceOrTarget) {
  ScriptedSource source(kQuery);
  Query target;
  target.columns().emplace_back(kq_utf8string("untouched"));
  QueryParser withoutSource(nullptr, &target);
  EXPECT_FALSE(withoutSource.parse());
  // With no source there is no error text to pass on, so the result is null and not an empty
  // string.
  EXPECT_EQ(withoutSource.errorText(), nullptr);
  // Unlike a failed parse, a refused one leaves the target as it was.
  EXPECT_EQ(target.columns().size(), 1u);
  QueryParser withoutTarget(&source, nullptr);
  EXPECT_FALSE(withoutTarget.parse());
  // The missing target is noticed before the first token is pulled.
  EXPECT_EQ(source.calls(), 0);
}

// The exception reaches the caller once the parser has released what it
// held (the sanitizer builds check that every text is freed), and the
// target is left cleared.
TEST(QueryParserSource, PassesOnAnExceptionFromAnyTokenAfterCleaningUp) {
  // The bound is inclusive: calls 0 to 13 hand out the tokens and call 14 would return the end, so
  // the exception is raised there too. At call 0 nothing has been parsed yet, and the target is
  // still cleared.
  for (int call = 0; call <= static_cast<int>(kQuery.size()); ++call) {
    ScriptedSource source(kQuery);
    source.throwAtCall(call);
    Query target;
    target.tables().emplace_back(kq_utf8string("before"));
    QueryParser parser(&source, &target);
    EXPECT_THROW(parser.parse(), std::runtime_error) << call;
    EXPECT_EQ(describe(target), describe(Query())) << call;
  }
}

TEST(QueryParserSource, PassesOnAnExceptionFromTheErrorText) {
  // SELECT a FROM t , 5 (a syntax error with texts on the stacks)
  ScriptedSource source({{TokenSelect, nullptr},
                         {TokenIdentifier, "a"},
                         {TokenFrom, nullptr},
                         {TokenIdentifier, "t"},
                         {TokenComma, nullptr},
                         {TokenInteger, "5"}});
  // The number behind the comma cannot be a table, so the parser reports an error, and the report
  // itself throws while a and t have already been read.
  source.throwOnReport();
  Query target;
  QueryParser parser(&source, &target);
  EXPECT_THROW(parser.parse(), std::runtime_error);
  EXPECT_EQ(describe(target), describe(Query()));
}

}  // namespace
}  // namespace kqdql::test
