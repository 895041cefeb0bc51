// The statements of a text of DQL: the stretches between ";" tokens, as
// the library's tokenize() finds them, so a ";" inside quoted text, a
// comment or a procedure document does not split.
#ifndef KQDQL_TOOLS_STATEMENT_SPLIT_H
#define KQDQL_TOOLS_STATEMENT_SPLIT_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "token_stream.h"

namespace kqdql::cli {

// Where one statement stands in the text: from the first byte of its
// first token (a comment counts) to the last byte of its last token, the
// ";" after it left out. Lines and columns count as KQDiagnostic's do.
struct StatementPlace {
  std::size_t offset = 0;
  std::size_t length = 0;
  int32_t line = 1;
  int32_t column = 1;
};

// Hands out the statements of a text one by one, in order. A statement
// that holds nothing but comments counts as empty and is skipped. A NUL
// byte splits nothing: it is part of the statement it stands in, for the
// library to read as it reads a NUL.
//
// The text is tokenized a bounded window at a time (see TokenStream), so
// the cost is linear in the text and the memory beyond it small. The text
// must outlive the splitter.
class StatementSplitter {
 public:
  explicit StatementSplitter(std::string_view text);

  // The next statement; false after the last one.
  bool next(StatementPlace& place);

 private:
  // Tokens of the stretch up to the next NUL byte, or to the end.
  void startStretch();
  void takeToken(const KQToken& token);
  void endStatement();

  std::string_view text_;
  TextPlace stretch_;  // where the stretch under way starts
  std::optional<TokenStream> tokens_;
  std::vector<KQToken> batch_;
  std::deque<StatementPlace> ready_;
  // The statement under way: its place so far and whether it holds a
  // token other than a comment.
  bool open_ = false;
  bool hasCode_ = false;
  StatementPlace current_;
};

// Every statement of text, in order.
std::vector<StatementPlace> splitStatements(std::string_view text);

// The bytes of the statement at place.
std::string_view statementText(std::string_view text, const StatementPlace& place);

// A diagnostic of the statement's own text, placed in the whole text.
KQDiagnostic placeInText(const KQDiagnostic& diagnostic, const StatementPlace& place);

}  // namespace kqdql::cli

#endif
