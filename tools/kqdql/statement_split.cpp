/*
 * Cuts a text into statements by walking its tokens. next() feeds each batch to takeToken(), which
 * grows current_, and to endStatement(), which queues it in ready_; one batch can finish several
 * statements, so the queue is drained before more tokens are read. An empty tokens_ marks the end
 * of the text.
 */
#include "statement_split.h"

#include <string>

namespace kqdql::cli {

namespace {

bool isSemicolon(std::string_view text, const KQToken& token) {
  return token.kind == KQToken::Punctuation && token.length == 1 && text[token.offset] == ';';
}

}  // namespace

StatementSplitter::StatementSplitter(std::string_view text) : text_(text) { startStretch(); }

void StatementSplitter::startStretch() {
  std::size_t end = text_.find('\0', stretch_.offset);
  if (end == std::string_view::npos) end = text_.size();
  // The view starts at byte 0 and stretch_ says where to begin, so token offsets count from the
  // start of the whole text.
  tokens_.emplace(text_.substr(0, end), stretch_);
}

bool StatementSplitter::next(StatementPlace& place) {
  while (ready_.empty() && tokens_) {
    if (tokens_->next(batch_)) {
      for (const KQToken& token : batch_) {
        if (isSemicolon(text_, token)) {
          endStatement();
        } else {
          takeToken(token);
        }
      }
      continue;
    }
    // tokenize() reads up to a NUL: the bytes on either side are tokenized
    // apart and the NUL itself stays in the statement, a byte of its own.
    const std::size_t nul = text_.find('\0', stretch_.offset);
    if (nul == std::string_view::npos) {
      tokens_.reset();
      endStatement();
      break;
    }
    advancePlace(text_, stretch_, nul);
    KQToken token;
    token.kind = KQToken::Invalid;
    token.line = stretch_.line;
    token.column = stretch_.column;
    token.offset = nul;
    token.length = 1;
    takeToken(token);
    // Stepping past the NUL is what ends the search for it; otherwise the next stretch would find
    // the same byte again.
    advancePlace(text_, stretch_, nul + 1);
    startStretch();
  }
  if (ready_.empty()) return false;
  place = ready_.front();
  ready_.pop_front();
  return true;
}

void StatementSplitter::takeToken(const KQToken& token) {
  if (!open_) {
    open_ = true;
    hasCode_ = false;
    current_.offset = token.offset;
    current_.line = token.line;
    current_.column = token.column;
  }
  hasCode_ = hasCode_ || token.kind != KQToken::Comment;
  // The length spans the gaps too: a first token at 10 and a latest one at 18 of length 3 give 11.
  current_.length = token.offset + token.length - current_.offset;
}

void StatementSplitter::endStatement() {
  // In ";;" the second ";" finds open_ false and queues nothing.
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
