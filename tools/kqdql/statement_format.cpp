/*
 * Rewrites statements in the library's own rendering. formatStatements() pulls places from a
 * StatementSplitter one at a time, has formatStatement() parse and render each, and passes the
 * pieces to write; formatText() runs the same loop with a writer that appends to a string. The
 * loop relies on a successful formatStatement() ending its text with the requested line end, since
 * it cuts off exactly that many bytes.
 */
#include "statement_format.h"

#include <new>

#include "KQDataQueryLanguage.h"

namespace kqdql::cli {

namespace {

std::string_view lineEnd(LineEnds ends) { return ends == LineEnds::Lf ? "\n" : "\r\n"; }

// The rendering with LF in place of each CR LF between tokens; a line
// break inside a quoted text or a comment is the statement's own and stays.
std::string withLineFeeds(const std::string& rendered) {
  std::vector<KQToken> tokens;
  if (!KQDataQueryLanguage::tokenize(kq_utf8string(rendered), tokens)) throw std::bad_alloc();
  std::string out;
  out.reserve(rendered.size());
  std::size_t at = 0;
  // Copies from at up to the next token, dropping a CR only when its LF lies in the same gap:
  // "\r\n  " becomes "\n  ", while a lone CR stays.
  const auto copyGap = [&](std::size_t to) {
    for (; at < to; ++at) {
      if (rendered[at] == '\r' && at + 1 < to && rendered[at + 1] == '\n') continue;
      out += rendered[at];
    }
  };
  for (const KQToken& token : tokens) {
    copyGap(token.offset);
    out.append(rendered, token.offset, token.length);
    at = token.offset + token.length;
  }
  copyGap(rendered.size());
  return out;
}

}  // namespace

// out is cleared before statement is copied, so statement must not view out's bytes.
bool formatStatement(std::string_view statement, LineEnds ends, std::string& out,
                     kq_utf8string* error, std::vector<KQDiagnostic>* diagnostics) {
  out.clear();
  KQDataQueryLanguage parsed;
  const kq_utf8string text(std::string(statement.data(), statement.size()));
  if (!KQDataQueryLanguage::parseStatement(text, parsed, error, diagnostics)) return false;
  kq_utf8string rendered;
  if (!KQDataQueryLanguage::toString(parsed, rendered)) {
    // An accepted statement always renders; should it not, say so rather
    // than write nothing.
    static constexpr char kNotRendered[] = "The statement does not render";
    if (error != nullptr) *error = std::string("parse error (line 1): ") + kNotRendered + "\n";
    if (diagnostics != nullptr) {
      diagnostics->assign(1, KQDiagnostic());
      diagnostics->front().message = kNotRendered;
    }
    return false;
  }
  out = ends == LineEnds::Lf ? withLineFeeds(rendered.str()) : rendered.str();
  const std::string_view end = lineEnd(ends);
  // The size test keeps the subtraction from wrapping when the rendering is shorter than the line
  // end; an empty rendering becomes just the line end.
  if (out.size() < end.size() || out.compare(out.size() - end.size(), end.size(), end) != 0)
    out.append(end);
  return true;
}

bool formatStatements(std::string_view text, LineEnds ends,
                      const std::function<void(std::string_view)>& write,
                      RefusedStatement* refused) {
  const std::string_view end = lineEnd(ends);
  StatementSplitter splitter(text);
  StatementPlace place;
  std::string rendered, separator;
  kq_utf8string error;
  std::vector<KQDiagnostic> diagnostics;
  for (std::size_t index = 1; splitter.next(place); ++index) {
    if (!formatStatement(statementText(text, place), ends, rendered, &error, &diagnostics)) {
      // What was written stays a whole text.
      if (!separator.empty()) write(end);
      if (refused != nullptr) {
        refused->index = index;
        refused->place = place;
        refused->error = error;
        refused->diagnostics.clear();
        for (const KQDiagnostic& diagnostic : diagnostics)
          refused->diagnostics.push_back(placeInText(diagnostic, place));
      }
      return false;
    }
    // The ";" closes the last line of the statement before.
    if (!separator.empty()) write(separator);
    // The line end is held back because only the next round tells whether ";" or the closing line
    // end follows. With Lf, statements S and T go out as S, ";\n\n", T, "\n".
    write(std::string_view(rendered).substr(0, rendered.size() - end.size()));
    separator.assign(";").append(end).append(end);
  }
  // An empty separator here means no statement was found: nothing is written and the run still
  // succeeds.
  if (!separator.empty()) write(end);
  return true;
}

bool formatText(std::string_view text, LineEnds ends, std::string& out, RefusedStatement* refused) {
  out.clear();
  return formatStatements(
      text, ends, [&out](std::string_view piece) { out.append(piece); }, refused);
}

}  // namespace kqdql::cli
