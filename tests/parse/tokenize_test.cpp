// tokenize: every token of a text, comments and documents included, each
// placed in the caller's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql::test {
namespace {

// Runs KQDataQueryLanguage::tokenize over short texts and compares the resulting tokens with a
// list written by hand. Each entry gives the kind, the line and column counted from 1, and the
// offset and length in bytes. Bad input is part of the table: it yields Invalid tokens and the
// call still returns true. The rows are written inside the INSTANTIATE line, and one test body
// checks them all.
struct Expected {
  KQToken::Kind kind;
  int32_t line;
  int32_t column;
  std::size_t offset;
  std::size_t length;
};

struct TokenizeRow {
  const char* name;
  // A std::string and not a pointer, so that a row can hold a NUL byte with text behind it.
  std::string text;
  std::vector<Expected> tokens;
};

// Makes gtest show the row's name instead of the bytes of its fields.
void PrintTo(const TokenizeRow& row, std::ostream* out) { *out << row.name; }

class Tokenize : public ::testing::TestWithParam<TokenizeRow> {};

TEST_P(Tokenize, GivesEveryTokenInOrderWithItsPlace) {
  // Two stale tokens, which the call must replace; appending would make the size differ.
  std::vector<KQToken> tokens(2);
  EXPECT_TRUE(KQDataQueryLanguage::tokenize(kq_utf8string(GetParam().text), tokens));
  const std::vector<Expected>& expected = GetParam().tokens;
  // Ends the test on a mismatch, since the loop would otherwise index beyond the shorter list.
  ASSERT_EQ(tokens.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Adds the token's index to each failure message in this round.
    SCOPED_TRACE(i);
    EXPECT_EQ(tokens[i].kind, expected[i].kind);
    EXPECT_EQ(tokens[i].line, expected[i].line);
    // Columns count characters while offsets count bytes. In the row with a two-byte character at
    // offset 4, the b after it is at column 7 and offset 7; after a three-byte and a four-byte
    // character, b is at column 4 but offset 8.
    EXPECT_EQ(tokens[i].column, expected[i].column);
    EXPECT_EQ(tokens[i].offset, expected[i].offset);
    EXPECT_EQ(tokens[i].length, expected[i].length);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Tokenize,
    ::testing::Values(
        TokenizeRow{"every_kind",
                    "SELECT a, \"b\" /* c */ FROM t\nWHERE b <= 1.5 AND NOT c IS NULL;",
                    {{KQToken::Keyword, 1, 1, 0, 6},
                     {KQToken::Name, 1, 8, 7, 1},
                     {KQToken::Punctuation, 1, 9, 8, 1},
                     {KQToken::Quoted, 1, 11, 10, 3},
                     {KQToken::Comment, 1, 15, 14, 7},
                     {KQToken::Keyword, 1, 23, 22, 4},
                     {KQToken::Name, 1, 28, 27, 1},
                     {KQToken::Keyword, 2, 1, 29, 5},
                     {KQToken::Name, 2, 7, 35, 1},
                     {KQToken::Operator, 2, 9, 37, 2},
                     {KQToken::Number, 2, 12, 40, 3},
                     {KQToken::Keyword, 2, 16, 44, 3},
                     {KQToken::Keyword, 2, 20, 48, 3},
                     {KQToken::Name, 2, 24, 52, 1},
                     {KQToken::Keyword, 2, 26, 54, 2},
                     {KQToken::Keyword, 2, 29, 57, 4},
                     {KQToken::Punctuation, 2, 33, 61, 1}}},
        TokenizeRow{"document_is_one_token",
                    "SELECT * FROM <Procedure\r\nname=\"p\"/> x",
                    {{KQToken::Keyword, 1, 1, 0, 6},
                     {KQToken::Operator, 1, 8, 7, 1},
                     {KQToken::Keyword, 1, 10, 9, 4},
                     {KQToken::Document, 1, 15, 14, 22},
                     {KQToken::Name, 2, 12, 37, 1}}},
        TokenizeRow{"invalid_bytes_and_the_scan_goes_on",
                    "a ? \xC3\xA9 b",
                    {{KQToken::Name, 1, 1, 0, 1},
                     {KQToken::Invalid, 1, 3, 2, 1},
                     {KQToken::Invalid, 1, 5, 4, 2},
                     {KQToken::Name, 1, 7, 7, 1}}},
        // One Invalid token per character, however many bytes it has.
        TokenizeRow{"line_separator_is_one_invalid_token",
                    "a\xE2\x80\xA8\xF0\x9F\x98\x80"
                    "b",
                    {{KQToken::Name, 1, 1, 0, 1},
                     {KQToken::Invalid, 1, 2, 1, 3},
                     {KQToken::Invalid, 1, 3, 4, 4},
                     {KQToken::Name, 1, 4, 8, 1}}},
        // A number separator inside a character starts a number there.
        TokenizeRow{"separator_byte_of_a_character_starts_a_number",
                    "\xC2\xB4"
                    "5 \xE2\x80\xB4"
                    "1",
                    {{KQToken::Invalid, 1, 1, 0, 1},
                     {KQToken::Number, 1, 1, 1, 2},
                     {KQToken::Invalid, 1, 4, 4, 2},
                     {KQToken::Number, 1, 4, 6, 2}}},
        // A byte that starts no well-formed character counts as one.
        TokenizeRow{"ill_formed_bytes_one_token_each",
                    "\xE2\x80 \xC0\xAF",
                    {{KQToken::Invalid, 1, 1, 0, 1},
                     {KQToken::Invalid, 1, 2, 1, 1},
                     {KQToken::Invalid, 1, 4, 3, 1},
                     {KQToken::Invalid, 1, 5, 4, 1}}},
        TokenizeRow{"unterminated_quoted_text_to_the_end",
                    "a 'b\nc",
                    {{KQToken::Name, 1, 1, 0, 1}, {KQToken::Invalid, 1, 3, 2, 4}}},
        TokenizeRow{"unterminated_comment_to_the_end",
                    "a /* b *",
                    {{KQToken::Name, 1, 1, 0, 1}, {KQToken::Invalid, 1, 3, 2, 6}}},
        // The text ends at its first NUL byte, as for the parser.
        TokenizeRow{
            "text_behind_a_nul_byte", std::string("a\0b c", 5), {{KQToken::Name, 1, 1, 0, 1}}},
        TokenizeRow{"document_across_a_nul_byte",
                    std::string("FROM <Procedure name='x'>\0</Procedure>", 38),
                    {{KQToken::Keyword, 1, 1, 0, 4},
                     {KQToken::Operator, 1, 6, 5, 1},
                     {KQToken::Name, 1, 7, 6, 9},
                     {KQToken::Name, 1, 17, 16, 4},
                     {KQToken::Operator, 1, 21, 20, 1},
                     {KQToken::Quoted, 1, 22, 21, 3},
                     {KQToken::Operator, 1, 25, 24, 1}}},
        TokenizeRow{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kqdql::test
