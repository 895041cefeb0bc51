#include "token_stream.h"

#include <algorithm>
#include <new>
#include <string>

#include "KQDataQueryLanguage.h"
#include "Utf8Sequence.h"

namespace kqdql::cli {

namespace {

// Large enough that a window holds many ordinary statements, small enough
// that its tokens stay a modest allocation.
constexpr std::size_t kFirstWindow = std::size_t{1} << 16;

// Where a procedure document starts; the library finds documents by this
// marker alone, wherever it stands.
constexpr std::string_view kDocumentStart = "<Procedure";
constexpr std::string_view kDocumentClosing = "</Procedure>";

bool isBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

// No token of the scanner runs across a blank or these; after them the
// scan starts afresh whatever came before.
bool endsEveryMatch(std::string_view window, const KQToken& token) {
  if (token.kind != KQToken::Punctuation || token.length != 1) return false;
  const char byte = window[token.offset];
  return byte == ';' || byte == '(' || byte == ')';
}

// The first document start in window that tokenize() did not take as a
// document: more text after the window could still end that document (or
// it cancelled the others), so nothing from there on is settled. Starts
// from dead on can never end and settle nothing. window.size() when there
// is none.
std::size_t firstOpenDocument(std::string_view window, const std::vector<KQToken>& tokens,
                              std::size_t dead) {
  std::size_t from = 0;
  for (const KQToken& token : tokens) {
    if (token.kind != KQToken::Document) continue;
    const std::size_t marker = window.find(kDocumentStart, from);
    if (marker == std::string_view::npos || marker >= dead) return window.size();
    if (marker < token.offset) return marker;
    from = std::max(from, token.offset + token.length);
  }
  const std::size_t marker = window.find(kDocumentStart, from);
  return marker == std::string_view::npos || marker >= dead ? window.size() : marker;
}

// How many tokens of the window are settled: those before the last place
// where the scan starts afresh, ahead of the last token (which more text
// could lengthen) and of any open document. 0 when there is none.
std::size_t settledTokens(std::string_view window, const std::vector<KQToken>& tokens,
                          std::size_t dead) {
  if (tokens.size() < 2) return 0;
  const std::size_t settled =
      std::min(tokens.back().offset, firstOpenDocument(window, tokens, dead));
  for (std::size_t i = tokens.size() - 1; i > 0; --i) {
    const KQToken& token = tokens[i];
    if (token.offset > settled) continue;
    if (isBlank(window[token.offset - 1]) || endsEveryMatch(window, tokens[i - 1])) return i;
  }
  return 0;
}

}  // namespace

void advancePlace(std::string_view text, TextPlace& place, std::size_t offset) {
  while (place.offset < offset) {
    if (text[place.offset] == '\n') {
      ++place.line;
      place.column = 1;
      ++place.offset;
      continue;
    }
    const std::size_t length = utf::sequenceLength(text.substr(place.offset));
    place.offset += length == 0 ? 1 : length;
    ++place.column;
  }
}

TokenStream::TokenStream(std::string_view text, TextPlace start)
    : text_(text), scan_(start), window_(kFirstWindow) {
  // A document ends with "/>" or "</Procedure>": a start behind the last
  // of them has no end.
  const std::string_view rest = text.substr(std::min(start.offset, text.size()));
  std::size_t lastEnd = 0;
  for (const std::string_view end : {std::string_view("/>"), kDocumentClosing}) {
    const std::size_t at = rest.rfind(end);
    if (at != std::string_view::npos) lastEnd = std::max(lastEnd, at + end.size());
  }
  const std::size_t dead = rest.find(kDocumentStart, lastEnd);
  firstDead_ = dead == std::string_view::npos ? text.size() : start.offset + dead;
}

bool TokenStream::next(std::vector<KQToken>& batch) {
  batch.clear();
  while (scan_.offset < text_.size()) {
    const std::size_t start = scan_.offset;
    std::size_t end = start + std::min(window_, text_.size() - start);
    // A start that never ends cancels every document of its window: the
    // window stops before it, unless nothing before it settles.
    const bool capped = !pastDead_ && start < firstDead_ && firstDead_ < end;
    if (capped) end = firstDead_;
    const bool last = end == text_.size();
    const std::string_view window = text_.substr(start, end - start);
    if (!KQDataQueryLanguage::tokenize(kq_utf8string(std::string(window)), batch))
      throw std::bad_alloc();
    std::size_t taken = batch.size();
    if (!last) {
      taken = settledTokens(window, batch, firstDead_ - std::min(firstDead_, start));
      if (taken == 0 && capped) {
        pastDead_ = true;
        batch.clear();
        continue;
      }
      if (taken == 0) {
        // Nothing settled in the window: a longer one, doubled so that the
        // cost stays linear in the length of what it must hold.
        window_ *= 2;
        batch.clear();
        continue;
      }
      window_ = kFirstWindow;
      pastDead_ = false;
    }
    const std::size_t next = last ? end : start + batch[taken].offset;
    batch.resize(taken);
    for (KQToken& token : batch) {
      if (token.line == 1) token.column += scan_.column - 1;
      token.line += scan_.line - 1;
      token.offset += start;
    }
    advancePlace(text_, scan_, next);
    if (!batch.empty()) return true;
  }
  return false;
}

bool windowsMatchWholeText(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  if (text.find(kDocumentStart) == std::string_view::npos) return true;
  // Every document ends: none cancels the others.
  return KQDataQueryLanguage::isStoredProcedureDQL(kq_utf8string(std::string(text)));
}

}  // namespace kqdql::cli
