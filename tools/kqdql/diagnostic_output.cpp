/*
 * Shows diagnostics as terminal text or as a JSON list. Terminal text is cut into pieces by
 * shownAt(), which tells how many bytes a piece consumes, what is printed for it and how many
 * columns that takes. The escape functions need the first two; printDiagnostics() also uses the
 * widths, to keep the caret line aligned under the source line. The JSON list passes the bytes to
 * the writer without this escaping.
 */
#include "diagnostic_output.h"

#include <algorithm>

#include "Utf8Sequence.h"

namespace kqdql::cli {

namespace {

// The view borrows the string's buffer, so it must not outlive text.
std::string_view view(const kq_utf8string& text) { return {text.data(), text.length()}; }

// One shown piece of text: the bytes as they are, or escaped.
struct Shown {
  std::size_t length;  // bytes of the text it shows
  std::string text;
  std::size_t width;  // columns on the terminal, a tab counting as itself
};

// Reads bytes[0] at once, so bytes must not be empty. The returned length is at least 1, which is
// what lets the loops that step by it come to an end.
Shown shownAt(std::string_view bytes) {
  const unsigned char byte = static_cast<unsigned char>(bytes[0]);
  if (byte == '\t') return {1, "\t", 1};
  std::size_t length = byte < 0x20 || byte == 0x7F ? 0 : utf::sequenceLength(bytes);
  // U+0080 to U+009F: the C1 controls, which some terminals obey.
  if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0) length = 0;
  // Length 0 marks a lead byte that may not be shown as it is. It alone is escaped, and reading
  // resumes at the next byte: 0x1B becomes \x1B, four columns wide.
  if (length == 0) {
    static const char kHex[] = "0123456789ABCDEF";
    return {1, std::string{'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]}, 4};
  }
  return {length, std::string(bytes.substr(0, length)), 1};
}

}  // namespace

std::string escapeForTerminal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const Shown shown = shownAt(bytes);
    out += shown.text;
    bytes.remove_prefix(shown.length);
  }
  return out;
}

std::string escapeLines(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    out += escapeForTerminal(bytes.substr(start, end - start));
    // A line feed is written only where the input had one, so "a\nb" gains none at its end and
    // "a\n" keeps its own.
    if (end < bytes.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

namespace {

// A keyword or a named kind of token ("name", "end of text") as it
// stands; punctuation and operators quoted, so that "," reads as one.
std::string shownSpelling(std::string_view spelling) {
  // The first byte decides: IS NULL stays bare, while <= is shown as '<='.
  const bool word = !spelling.empty() && ((spelling[0] >= 'A' && spelling[0] <= 'Z') ||
                                          (spelling[0] >= 'a' && spelling[0] <= 'z'));
  const std::string shown = escapeForTerminal(spelling);
  return word ? shown : "'" + shown + "'";
}

}  // namespace

void printDiagnostics(std::ostream& out, std::string_view inputName, std::string_view text,
                      const std::vector<KQDiagnostic>& diagnostics, ShownStretch stretch) {
  for (const KQDiagnostic& diagnostic : diagnostics) {
    out << escapeForTerminal(inputName) << ':' << diagnostic.line << ':' << diagnostic.column
        << ": error: " << escapeForTerminal(view(diagnostic.message)) << '\n';
    // A diagnostic may point past the text, so its offset is pulled back to the end and the slices
    // below stay in range.
    const std::size_t offset = std::min(diagnostic.offset, text.size());
    // The line around offset, searched no further than the stretch.
    const std::size_t base = std::min(stretch.from, offset);
    // base and limit give way when offset lies outside the stretch, so base <= offset <= limit
    // holds and the subtractions below cannot wrap around.
    const std::size_t limit = std::min(std::max(stretch.to, offset), text.size());
    const std::size_t lineStart = text.substr(base, offset - base).rfind('\n');
    // With the text "a\nbc d", offset 5 and the default stretch, the line feed is found at 1, so
    // from is 2 and to is 6; the line shown is "bc d" with the caret under the d.
    const std::size_t from = lineStart == std::string_view::npos ? base : base + lineStart + 1;
    const std::size_t lineEnd = text.substr(offset, limit - offset).find('\n');
    std::size_t to = lineEnd == std::string_view::npos ? limit : offset + lineEnd;
    // The carriage return of a CRLF ending is left off, or it would be shown as \x0D.
    if (to > from && text[to - 1] == '\r') --to;
    // An empty range still counts as one byte, and a range that runs over several lines is
    // underlined only up to the end of this one.
    const std::size_t end = std::min(offset + std::max<std::size_t>(diagnostic.length, 1), to);
    std::string line, carets;
    bool caret = false;
    for (std::size_t at = from; at < to;) {
      const Shown shown = shownAt(text.substr(at, to - at));
      line += shown.text;
      if (at + shown.length <= offset) {
        // A tab is repeated as a tab, so both lines move to the same tab stop however wide the
        // terminal sets it.
        carets += shown.text == "\t" ? std::string("\t") : std::string(shown.width, ' ');
      } else if (!caret) {
        // The first piece that reaches beyond offset takes the caret, even when offset falls
        // inside a multi-byte sequence. An escaped byte is marked over its full width, as ^~~~.
        carets += '^' + std::string(shown.width - 1, '~');
        caret = true;
      } else if (at < end) {
        carets += std::string(shown.width, '~');
      }
      at += shown.length;
    }
    if (!caret) carets += '^';  // at the end of the line or the text
    out << line << '\n' << carets << '\n';
    if (!diagnostic.expected.empty()) {
      out << "expected: ";
      for (std::size_t i = 0; i < diagnostic.expected.size(); ++i) {
        out << (i == 0 ? "" : ", ") << shownSpelling(view(diagnostic.expected[i]));
      }
      out << '\n';
    }
  }
}

void writeErrors(JsonWriter& json, const std::vector<KQDiagnostic>& diagnostics) {
  json.key("errors").beginArray();
  for (const KQDiagnostic& diagnostic : diagnostics) {
    json.beginObject()
        .key("line")
        .integer(diagnostic.line)
        .key("column")
        .integer(diagnostic.column)
        .key("offset")
        .integer(static_cast<std::int64_t>(diagnostic.offset))
        .key("length")
        .integer(static_cast<std::int64_t>(diagnostic.length))
        .key("message")
        .string(view(diagnostic.message))
        .key("expected")
        .beginArray();
    // The list is written even when empty, so every error object has the same members.
    for (const kq_utf8string& spelling : diagnostic.expected) json.string(view(spelling));
    json.endArray().endObject();
  }
  json.endArray();
}

}  // namespace kqdql::cli
