// The scanner: tokens, texts handed back, line counting and error lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScanTokens.h"
#include "parse/QueryScanner.h"

namespace kqdql::test {
namespace {

using Tokens = std::vector<std::string>;

// One scan and what it must give. Each expected entry is the token's name, followed by its text in
// brackets when the token carries one, as in IDENTIFIER[a]. The list ends with END or ERROR, since
// scanTokens stops there.
struct TokenRow {
  const char* name;
  std::string input;
  Tokens tokens;  // up to and including the first code of 0 or below
};

// GoogleTest finds this overload through the argument's namespace and prints the row by name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const TokenRow& row, std::ostream* os) { *os << row.name; }

// Holds no state of its own. The four token tables below share this one test, each under its own
// instantiation prefix.
class ScannerTokens : public ::testing::TestWithParam<TokenRow> {};

// The input is added to the failure message because the row's name alone does not show what was
// scanned.
TEST_P(ScannerTokens, GivesTheTokensAndTexts) {
  EXPECT_EQ(scanTokens(GetParam().input), GetParam().tokens) << GetParam().input;
}

// Every keyword, as its grammar name spells it.
const char* const kKeywords[] = {"ALL",      "AND",  "AS",    "ASC",    "BETWEEN", "BY",   "DESC",
                                 "DISTINCT", "FROM", "GROUP", "HAVING", "IN",      "IS",   "LIKE",
                                 "NOT",      "NULL", "OR",    "ORDER",  "SELECT",  "WHERE"};

// The keywords, each spelt by spell, separated by blanks, and their tokens.
template <typename Spelling>
TokenRow keywordRow(const char* name, Spelling spell) {
  // The row keeps the name pointer as it is, so callers pass string literals, which live as long
  // as the table.
  TokenRow row{name, "", {}};
  for (const char* keyword : kKeywords) {
    // The blank keeps neighbouring keywords apart; joined together they would scan as one
    // identifier, as SELECTa does.
    if (!row.input.empty()) row.input += ' ';
    std::string text(keyword);
    // The position is passed along with the byte so that a spelling can vary within a word.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = spell(text[i], i);
    row.input += text;
    // The expected token is the upper-case name for every spelling, which is what makes the row
    // check that case does not matter.
    row.tokens.push_back(keyword);
  }
  row.tokens.push_back("END");
  return row;
}

// kKeywords is already in upper case, so the byte stays as it is; the unused position is there to
// fit the call in keywordRow.
char upper(char byte, std::size_t) { return byte; }
// std::tolower must not get a negative value other than EOF; the keywords are plain ASCII letters,
// so the char can be passed directly.
char lower(char byte, std::size_t) { return static_cast<char>(std::tolower(byte)); }
// Lowers the even positions and keeps the odd ones: FROM becomes fRoM.
char mixed(char byte, std::size_t at) { return at % 2 == 0 ? lower(byte, at) : byte; }

// Every keyword in upper, lower and mixed case, and every punctuation.
const TokenRow kKeywordsAndPunctuation[] = {
    keywordRow("upper_keywords", upper),
    keywordRow("lower_keywords", lower),
    keywordRow("mixed_keywords", mixed),
    {"punctuation",
     "; ( ) <> <= >= < > = , . * + -",
     {"SEMICOLON", "LPAREN", "RPAREN", "NE", "LE", "GE", "LT", "GT", "EQ", "COMMA", "DOT", "*", "+",
      "-", "END"}},
    {"punctuation_without_blanks", "<>=<=>>=<", {"NE", "EQ", "LE", "GT", "GE", "LT", "END"}},
    {"empty_text", "", {"END"}},
    {"blanks_only", " \t\r\n \r\n\t", {"END"}},
};
// The row names become parts of the test names, so they must be unique within a table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(KeywordsAndPunctuation, ScannerTokens,
                         ::testing::ValuesIn(kKeywordsAndPunctuation),
                         [](const auto& info) { return std::string(info.param.name); });

// The longest match wins. 1abc is one identifier because that is longer than the number 1, while
// 1e+ gives the identifier 1e and a plus, as an exponent needs digits. A number may hold one
// separator, with digits on either side or both, so (1,2,3) reads as 1,2 and then ,3; a blank
// before the comma makes it a COMMA token. A negative exponent makes a DECIMAL, a positive one
// without a separator stays an INTEGER. The literal is split after \xB4 because the hex escape
// would otherwise take in the 5.
const TokenRow kNamesAndNumbers[] = {
    {"keyword_then_name_bytes",
     "SELECTa select1 select_1",
     {"IDENTIFIER[SELECTa]", "IDENTIFIER[select1]", "IDENTIFIER[select_1]", "END"}},
    {"name_bytes", "a$b _x Z9", {"IDENTIFIER[a$b]", "IDENTIFIER[_x]", "IDENTIFIER[Z9]", "END"}},
    {"integer", "12", {"INTEGER[12]", "END"}},
    {"positive_exponents", "1e5 1E+5", {"INTEGER[1e5]", "INTEGER[1E+5]", "END"}},
    {"decimals",
     "1e-5 1.5 .5 1. 1.5e+3",
     {"DECIMAL[1e-5]", "DECIMAL[1.5]", "DECIMAL[.5]", "DECIMAL[1.]", "DECIMAL[1.5e+3]", "END"}},
    {"exponent_without_digits", "1e+", {"IDENTIFIER[1e]", "+", "END"}},
    {"numbers_cut_short_in_the_exponent",
     "1E-x .5e 2,E+ 1.5e-a 3:e",
     {"IDENTIFIER[1E]", "-", "IDENTIFIER[x]", "DECIMAL[.5]", "IDENTIFIER[e]", "DECIMAL[2,]",
      "IDENTIFIER[E]", "+", "DECIMAL[1.5]", "IDENTIFIER[e]", "-", "IDENTIFIER[a]", "DECIMAL[3:]",
      "IDENTIFIER[e]", "END"}},
    {"digits_then_letters",
     "1abc 0x10 1e",
     {"IDENTIFIER[1abc]", "IDENTIFIER[0x10]", "IDENTIFIER[1e]", "END"}},
    {"comma_separator", "1,5", {"DECIMAL[1,5]", "END"}},
    {"separator_then_digit", "a,1", {"IDENTIFIER[a]", "DECIMAL[,1]", "END"}},
    {"list_without_blanks", "(1,2,3)", {"LPAREN", "DECIMAL[1,2]", "DECIMAL[,3]", "RPAREN", "END"}},
    {"list_with_blanks_after_commas",
     "(1, 2, 3)",
     {"LPAREN", "DECIMAL[1,]", "DECIMAL[2,]", "INTEGER[3]", "RPAREN", "END"}},
    {"list_with_blanks_around_commas",
     "(1 , 2)",
     {"LPAREN", "INTEGER[1]", "COMMA", "INTEGER[2]", "RPAREN", "END"}},
    {"qualified_name", "t.col", {"IDENTIFIER[t]", "DOT", "IDENTIFIER[col]", "END"}},
    {"qualifier_then_digit", "t.1col", {"IDENTIFIER[t]", "DECIMAL[.1]", "IDENTIFIER[col]", "END"}},
    {"colon_and_acute_separators",
     ":5 1: \xB4"
     "5 2\xB4",
     {"DECIMAL[:5]", "DECIMAL[1:]",
      "DECIMAL[\xB4"
      "5]",
      "DECIMAL[2\xB4]", "END"}},
    {"back_quote_separator", "`5abc`", {"DECIMAL[`5]", "IDENTIFIER[abc]", "ERROR"}},
    {"separator_with_exponent",
     ".5e-3 1,e+2 2:3E4",
     {"DECIMAL[.5e-3]", "DECIMAL[1,e+2]", "DECIMAL[2:3E4]", "END"}},
    {"signs_are_tokens", "-1 +a", {"-", "INTEGER[1]", "+", "IDENTIFIER[a]", "END"}},
};
INSTANTIATE_TEST_SUITE_P(NamesAndNumbers, ScannerTokens, ::testing::ValuesIn(kNamesAndNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// The text handed back has no outer quotes and its escapes are resolved. A backslash, u or U and
// one to five decimal digits give a UTF-16 code unit, returned as UTF-8: 65 is A, 233 becomes the
// bytes C3 A9. Digits past the fifth are content, so 000656 gives A and then 6. Only the low 16
// bits count: 65601 - 65536 = 65, again A. Before any other byte the backslash is dropped and the
// byte kept, including a quote or a line feed. A quote that never closes gives ERROR and no text.
const TokenRow kQuotedTexts[] = {
    {"escaped_quote", "'it\\'s'", {"SINGLE_QUOTED_TEXT[it's]", "END"}},
    {"code_unit_escape", "\"a\\u65b\"", {"DOUBLE_QUOTED_TEXT[aAb]", "END"}},
    {"code_unit_zero", "\"a\\u0\"", {"DOUBLE_QUOTED_TEXT[a]", "END"}},
    {"upper_u_escape", "'\\U233'", {"SINGLE_QUOTED_TEXT[\xC3\xA9]", "END"}},
    {"at_most_five_digits", "'\\u000656'", {"SINGLE_QUOTED_TEXT[A6]", "END"}},
    {"unit_keeps_low_16_bits", "'\\u65601'", {"SINGLE_QUOTED_TEXT[A]", "END"}},
    {"u_without_digits", "'\\ux'", {"SINGLE_QUOTED_TEXT[ux]", "END"}},
    {"other_escapes_stand_for_the_byte", "'x\\nb'", {"SINGLE_QUOTED_TEXT[xnb]", "END"}},
    {"escaped_backslash", "\"\\\\\"", {"DOUBLE_QUOTED_TEXT[\\]", "END"}},
    {"doubled_quote_is_two_texts",
     "'a''b'",
     {"SINGLE_QUOTED_TEXT[a]", "SINGLE_QUOTED_TEXT[b]", "END"}},
    {"other_quote_inside",
     "'say \"hi\"' \"it's\" `a'b\"c`",
     {"SINGLE_QUOTED_TEXT[say \"hi\"]", "DOUBLE_QUOTED_TEXT[it's]", "BACKQUOTED_TEXT[a'b\"c]",
      "END"}},
    {"escaped_double_quote_in_apostrophes", "'\\\"'", {"SINGLE_QUOTED_TEXT[\"]", "END"}},
    {"escaped_back_quote", "`a\\`b`", {"BACKQUOTED_TEXT[a`b]", "END"}},
    {"empty_texts",
     "'' \"\" ``",
     {"SINGLE_QUOTED_TEXT[]", "DOUBLE_QUOTED_TEXT[]", "BACKQUOTED_TEXT[]", "END"}},
    {"backslash_line_feed_is_dropped", "'a\\\nb'", {"SINGLE_QUOTED_TEXT[a\nb]", "END"}},
    {"utf8_content_unchanged",
     "'\xE2\x82\xAC \xC3\xA9'",
     {"SINGLE_QUOTED_TEXT[\xE2\x82\xAC \xC3\xA9]", "END"}},
    {"keywords_inside", "'SELECT * FROM'", {"SINGLE_QUOTED_TEXT[SELECT * FROM]", "END"}},
    {"comment_inside", "'/* x */'", {"SINGLE_QUOTED_TEXT[/* x */]", "END"}},
    {"unterminated_single", "a = 'abc", {"IDENTIFIER[a]", "EQ", "ERROR"}},
    {"unterminated_double", "\"abc", {"ERROR"}},
    {"unterminated_back", "`", {"ERROR"}},
    {"backslash_at_end", "'abc\\", {"ERROR"}},
};
INSTANTIATE_TEST_SUITE_P(QuotedTexts, ScannerTokens, ::testing::ValuesIn(kQuotedTexts),
                         [](const auto& info) { return std::string(info.param.name); });

const TokenRow kCommentsAndInvalidBytes[] = {
    {"comment_between_names", "a /* x */ b", {"IDENTIFIER[a]", "IDENTIFIER[b]", "END"}},
    {"comments_do_not_nest", "/* a /* b */ c */", {"IDENTIFIER[c]", "*", "ERROR"}},
    {"stars_in_comment", "/***/a/* ** / * */b/**/", {"IDENTIFIER[a]", "IDENTIFIER[b]", "END"}},
    {"no_line_comment", "a -- b", {"IDENTIFIER[a]", "-", "-", "IDENTIFIER[b]", "END"}},
    {"unterminated_comment", "a /* b", {"IDENTIFIER[a]", "ERROR"}},
    {"comment_ending_in_stars", "/* b **", {"ERROR"}},
    {"invalid_bracket", "[a]", {"ERROR"}},
    {"lone_colon", ":", {"ERROR"}},
    {"lone_slash", "a / b", {"IDENTIFIER[a]", "ERROR"}},
    {"invalid_after_statement",
     "SELECT a FROM t ?",
     {"SELECT", "IDENTIFIER[a]", "FROM", "IDENTIFIER[t]", "ERROR"}},
    {"utf8_outside_quotes", "\xC3\xA9", {"ERROR"}},
};
INSTANTIATE_TEST_SUITE_P(CommentsAndInvalidBytes, ScannerTokens,
                         ::testing::ValuesIn(kCommentsAndInvalidBytes),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected error text for one scan, compared whole, so the line number, the wording and the
// closing line feed all count.
struct ErrorRow {
  const char* name;
  std::string input;
  std::string errors;  // the error text after scanning to the first code <= 0
};

void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.name; }

class ScannerErrors : public ::testing::TestWithParam<ErrorRow> {};

// The messages collect inside the scanner, so the test builds it itself and drops the tokens.
// Scanning stops at the first error, which leaves at most one line per row.
TEST_P(ScannerErrors, RecordsOneLinePerError) {
  QueryScanner scanner(GetParam().input.data(), GetParam().input.size());
  scanTokens(scanner);
  EXPECT_EQ(scanner.errorText(), GetParam().errors);
}

const ErrorRow kErrorRows[] = {
    {"no_error", "SELECT a FROM t", ""},
    {"invalid_byte", "SELECT a FROM t ?", "parse error (line 1): Invalid character in input '?'\n"},
    {"unterminated_literal", "a = 'abc",
     "parse error (line 1): Missing the end of literal string ''\n"},
    {"unterminated_comment", "a /* b\n\nc",
     "parse error (line 3): Missing the end of comment string ''\n"},
    {"first_byte_of_utf8_sequence", "\xC3\xA9",
     "parse error (line 1): Invalid character in input '\xC3'\n"},
    {"line_feeds", "a\nb\n?", "parse error (line 3): Invalid character in input '?'\n"},
    {"carriage_return_line_feeds", "a\r\nb\r\n?",
     "parse error (line 3): Invalid character in input '?'\n"},
    {"run_of_line_feeds", "a\n\n\nb\n?", "parse error (line 5): Invalid character in input '?'\n"},
    {"line_feeds_in_comment", "/*\n\n*/?",
     "parse error (line 3): Invalid character in input '?'\n"},
    {"line_feeds_after_stars_in_comment", "/* **\n*\n*/?",
     "parse error (line 3): Invalid character in input '?'\n"},
    {"line_feed_in_quoted_text", "'a\nb' ?",
     "parse error (line 2): Invalid character in input '?'\n"},
    {"escaped_line_feed_in_quoted_text", "'a\\\nb' ?",
     "parse error (line 2): Invalid character in input '?'\n"},
    {"carriage_return_alone", "a\r\r?", "parse error (line 1): Invalid character in input '?'\n"},
    {"mixed_blanks", " \r\n\t\r \n\r\r\n ?",
     "parse error (line 4): Invalid character in input '?'\n"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ScannerErrors, ::testing::ValuesIn(kErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// reportError adds a line to the scanner's text and returns -1 without moving on, so reports made
// between two tokens refer to the same match. A null message works like an empty one.
TEST(ScannerReportError, NamesTheMostRecentMatchWhenTheMessageIsEmpty) {
  const std::string text = "SELECT 'abc'";
  QueryScanner scanner(text.data(), text.size());
  char* value = nullptr;
  // An assertion, not an expectation: the reports that follow name this match, so going on without
  // it would be pointless.
  ASSERT_EQ(scanner.nextToken(&value), TokenSelect);
  EXPECT_EQ(scanner.reportError(""), -1);
  EXPECT_EQ(scanner.reportError("parse error"), -1);
  EXPECT_EQ(scanner.reportError(nullptr), -1);
  ASSERT_EQ(scanner.nextToken(&value), TokenSingleQuotedText);
  // The caller owns a text handed back by nextToken and releases it with free.
  std::free(value);
  scanner.reportError("");  // the closing quote
  ASSERT_EQ(scanner.nextToken(&value), TokenEndOfInput);
  scanner.reportError("");  // nothing at the end of the input
  // Five reports give five lines in call order. The fourth shows three quote marks: the matched
  // closing quote inside the message's own pair. The whole literal is not named, since its last
  // matched piece is just that quote.
  EXPECT_STREQ(scanner.errorText(),
               "parse error (line 1): syntax error detected on 'SELECT'\n"
               "parse error (line 1): parse error\n"
               "parse error (line 1): syntax error detected on 'SELECT'\n"
               "parse error (line 1): syntax error detected on '''\n"
               "parse error (line 1): syntax error detected on ''\n");
}

// Callers rely on this when they free or read the value: after a token without text the pointer
// still holds whatever it held before.
TEST(ScannerValues, KeywordsAndPunctuationLeaveTheValueUntouched) {
  const std::string text = "SELECT , * a";
  QueryScanner scanner(text.data(), text.size());
  // A local address that nextToken cannot hand back as a text, so finding it unchanged shows that
  // nothing was written to the pointer.
  char sentinel = 0;
  char* value = &sentinel;
  EXPECT_EQ(scanner.nextToken(&value), TokenSelect);
  EXPECT_EQ(scanner.nextToken(&value), TokenComma);
  EXPECT_EQ(scanner.nextToken(&value), TokenStar);
  EXPECT_EQ(value, &sentinel);
  EXPECT_EQ(scanner.nextToken(&value), TokenIdentifier);
  // This must stop the test on failure, because the free below would otherwise be given the
  // address of a local variable.
  ASSERT_NE(value, &sentinel);
  EXPECT_STREQ(value, "a");
  std::free(value);
}

// Unlike the rows above, the list goes on past the first END or ERROR and always has one entry per
// call.
struct EndRow {
  const char* name;
  std::string input;
  Tokens tokens;  // five calls of nextToken
};

void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }

class ScannerAfterTheEnd : public ::testing::TestWithParam<EndRow> {};

// Calls nextToken directly, because scanTokens would stop at the first end or error and never show
// what comes after it.
TEST_P(ScannerAfterTheEnd, KeepsReturningTheEnd) {
  QueryScanner scanner(GetParam().input.data(), GetParam().input.size());
  Tokens tokens;
  // The count must equal the length of each list in kEndRows, as the vectors are compared whole.
  for (int i = 0; i < 5; ++i) {
    // Reset on each call: a token without text leaves the pointer alone, so an old value would be
    // described and freed a second time. Freeing null does nothing.
    char* text = nullptr;
    const int code = scanner.nextToken(&text);
    tokens.push_back(describeToken(code, text));
    std::free(text);
  }
  EXPECT_EQ(tokens, GetParam().tokens);
}

// An unclosed text or comment uses up the rest of the input, so one ERROR is followed by END. An
// invalid byte uses up only itself: the scan of "? a ?" goes on to the name and to a second ERROR.
const EndRow kEndRows[] = {
    {"end_of_input", "a", {"IDENTIFIER[a]", "END", "END", "END", "END"}},
    {"after_unterminated_text", "'a", {"ERROR", "END", "END", "END", "END"}},
    {"after_unterminated_comment", "/*a", {"ERROR", "END", "END", "END", "END"}},
    {"goes_on_after_invalid_byte", "? a ?", {"ERROR", "IDENTIFIER[a]", "ERROR", "END", "END"}},
};
INSTANTIATE_TEST_SUITE_P(Calls, ScannerAfterTheEnd, ::testing::ValuesIn(kEndRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A long name, a long quoted text and a long run of blanks follow one another, and the texts are
// compared in full, so a byte lost or repeated anywhere inside them would show.
TEST(ScannerLongInput, TakesTokensLongerThanAnyBuffer) {
  const std::string name(100000, 'n');
  const std::string literal(70000, 'x');
  const std::string text = name + " '" + literal + "' " + std::string(50000, ' ') + "b";
  // The outer parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(scanTokens(text),
            (Tokens{"IDENTIFIER[" + name + "]", "SINGLE_QUOTED_TEXT[" + literal + "]",
                    "IDENTIFIER[b]", "END"}));
}

// The scanner goes by the size it is given, not by a terminator. Query::parse differs: it reads up
// to the first NUL only.
TEST(ScannerBytes, ANulByteIsAnInvalidCharacter) {
  // The length is needed; without it the string would end at the NUL and hold just the a.
  const std::string text("a\0b", 3);
  QueryScanner scanner(text.data(), text.size());
  char* value = nullptr;
  ASSERT_EQ(scanner.nextToken(&value), TokenIdentifier);
  std::free(value);
  // value still holds the freed pointer here and must not be used until the next identifier sets
  // it.
  EXPECT_EQ(scanner.nextToken(&value), TokenError);
  // The message carries the NUL byte itself, so as a C string it ends there.
  EXPECT_STREQ(scanner.errorText(), "parse error (line 1): Invalid character in input '");
  // The NUL costs one error and one byte, and scanning resumes right behind it.
  ASSERT_EQ(scanner.nextToken(&value), TokenIdentifier);
  EXPECT_STREQ(value, "b");
  std::free(value);
}

}  // namespace
}  // namespace kqdql::test
