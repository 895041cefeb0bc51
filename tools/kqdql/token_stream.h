// The tokens of a long text, as tokenize() gives them, a bounded window
// at a time, so that no list of them all is ever held.
#ifndef KQDQL_TOOLS_TOKEN_STREAM_H
#define KQDQL_TOOLS_TOKEN_STREAM_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "KQToken.h"

namespace kqdql::cli {

// A place in a text: a byte offset and its line and column, counted as
// KQDiagnostic counts them.
struct TextPlace {
  std::size_t offset = 0;
  int32_t line = 1;
  int32_t column = 1;
};

// Moves place forward to offset, counting the lines and columns between.
void advancePlace(std::string_view text, TextPlace& place, std::size_t offset);

// Hands out the tokens of text in batches, each token placed in the whole
// text. Each window is tokenized on its own and cut where the rest of the
// text cannot change what comes before: before a token that follows a
// blank or one of ";", "(" and ")", and before any document that the
// window does not hold whole. A window with no such place is doubled, so
// the cost stays linear. A "<Procedure" that nothing can end (no "/>" or
// "</Procedure>" after it) settles at once, and a window stops before the
// first one, which would cancel the documents before it.
//
// The tokens equal those of one tokenize() of the whole text when the text
// holds no NUL byte and no "<Procedure" without an end (see
// windowsMatchWholeText()). The text must outlive the stream.
class TokenStream {
 public:
  explicit TokenStream(std::string_view text, TextPlace start = TextPlace());

  // batch receives the next tokens; false, batch empty, after the last.
  // Throws std::bad_alloc when memory runs out.
  bool next(std::vector<KQToken>& batch);

 private:
  std::string_view text_;
  TextPlace scan_;
  std::size_t window_;
  // The first "<Procedure" that no end follows; a window before it stops
  // there unless pastDead_.
  std::size_t firstDead_;
  bool pastDead_ = false;
};

// Whether TokenStream over text gives exactly tokenize()'s tokens.
bool windowsMatchWholeText(std::string_view text);

}  // namespace kqdql::cli

#endif
