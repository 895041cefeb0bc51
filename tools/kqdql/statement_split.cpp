#include "statement_split.h"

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

bool isSemicolon(std::string_view window, const KQToken& token) {
  return token.kind == KQToken::Punctuation && token.length == 1 && window[token.offset] == ';';
}

// The first document start in window that tokenize() did not take as a
// document: more text after the window could still end that document, so
// nothing from there on is settled. window.size() when there is none.
std::size_t firstOpenDocument(std::string_view window, const std::vector<KQToken>& tokens) {
  std::size_t from = 0;
  for (const KQToken& token : tokens) {
    if (token.kind != KQToken::Document) continue;
    const std::size_t marker = window.find(kDocumentStart, from);
    if (marker == std::string_view::npos) return window.size();
    if (marker < token.offset) return marker;
    from = std::max(from, token.offset + token.length);
  }
  const std::size_t marker = window.find(kDocumentStart, from);
  return marker == std::string_view::npos ? window.size() : marker;
}

}  // namespace

StatementSplitter::StatementSplitter(std::string_view text) : text_(text), window_(kFirstWindow) {}

bool StatementSplitter::next(StatementPlace& place) {
  while (ready_.empty()) {
    if (scan_.offset == text_.size()) {
      endStatement();
      if (ready_.empty()) return false;
      break;
    }
    scanWindow();
  }
  place = ready_.front();
  ready_.pop_front();
  return true;
}

void StatementSplitter::scanWindow() {
  const std::size_t start = scan_.offset;
  // tokenize() reads up to a NUL: the bytes on either side are tokenized
  // apart and the NUL itself stays in the statement, as a byte of its own.
  if (text_[start] == '\0') {
    takeToken(start, 1, scan_.line, scan_.column, false);
    advanceTo(start + 1);
    return;
  }
  std::size_t stretchEnd = text_.find('\0', start);
  if (stretchEnd == std::string_view::npos) stretchEnd = text_.size();
  const std::size_t end = std::min(stretchEnd, start + std::min(window_, stretchEnd - start));
  const bool last = end == stretchEnd;
  const std::string_view window = text_.substr(start, end - start);
  std::vector<KQToken> tokens;
  if (!KQDataQueryLanguage::tokenize(kq_utf8string(std::string(window)), tokens))
    throw std::bad_alloc();

  // Without the rest of the text the last token may be cut short, and an
  // open document may yet close: only a ";" before both is settled.
  std::size_t taken = tokens.size();
  if (!last) {
    const std::size_t settled =
        std::min(tokens.empty() ? 0 : tokens.back().offset, firstOpenDocument(window, tokens));
    taken = 0;
    for (std::size_t i = tokens.size(); i-- > 0;) {
      if (tokens[i].offset < settled && isSemicolon(window, tokens[i])) {
        taken = i + 1;
        break;
      }
    }
    if (taken == 0) {
      // No statement ends in the window: a longer one, doubled so that the
      // cost stays linear in the statement's length.
      window_ *= 2;
      return;
    }
    window_ = kFirstWindow;
  }
  for (std::size_t i = 0; i < taken; ++i) {
    const KQToken& token = tokens[i];
    if (isSemicolon(window, token)) {
      endStatement();
      continue;
    }
    const int32_t line = scan_.line + token.line - 1;
    const int32_t column = token.line == 1 ? scan_.column + token.column - 1 : token.column;
    takeToken(start + token.offset, token.length, line, column, token.kind == KQToken::Comment);
  }
  advanceTo(last ? end : start + tokens[taken - 1].offset + 1);
}

void StatementSplitter::advanceTo(std::size_t offset) {
  // Counted as KQDiagnostic counts: a line feed ends a line, a well-formed
  // UTF-8 sequence or any other byte is one column.
  while (scan_.offset < offset) {
    if (text_[scan_.offset] == '\n') {
      ++scan_.line;
      scan_.column = 1;
      ++scan_.offset;
      continue;
    }
    const std::size_t length = utf::sequenceLength(text_.substr(scan_.offset));
    scan_.offset += length == 0 ? 1 : length;
    ++scan_.column;
  }
}

void StatementSplitter::takeToken(std::size_t offset, std::size_t length, int32_t line,
                                  int32_t column, bool comment) {
  if (!open_) {
    open_ = true;
    hasCode_ = false;
    current_.offset = offset;
    current_.line = line;
    current_.column = column;
  }
  hasCode_ = hasCode_ || !comment;
  current_.length = offset + length - current_.offset;
}

void StatementSplitter::endStatement() {
  if (open_ && hasCode_) ready_.push_back(current_);
  open_ = false;
}

std::vector<StatementPlace> splitStatements(std::string_view text) {
  std::vector<StatementPlace> places;
  StatementSplitter splitter(text);
  StatementPlace place;
  while (splitter.next(place)) places.push_back(place);
  return places;
}

std::string_view statementText(std::string_view text, const StatementPlace& place) {
  return text.substr(place.offset, place.length);
}

KQDiagnostic placeInText(const KQDiagnostic& diagnostic, const StatementPlace& place) {
  KQDiagnostic placed = diagnostic;
  placed.offset = place.offset + diagnostic.offset;
  placed.line = place.line + diagnostic.line - 1;
  if (diagnostic.line == 1) placed.column = place.column + diagnostic.column - 1;
  return placed;
}

}  // namespace kqdql::cli
