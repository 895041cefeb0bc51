#include "diagnostic_output.h"

#include <algorithm>

#include "Utf8Sequence.h"

namespace kqdql::cli {

namespace {

std::string_view view(const kq_utf8string& text) { return {text.data(), text.length()}; }

// One shown piece of text: the bytes as they are, or escaped.
struct Shown {
  std::size_t length;  // bytes of the text it shows
  std::string text;
  std::size_t width;  // columns on the terminal, a tab counting as itself
};

Shown shownAt(std::string_view bytes) {
  const unsigned char byte = static_cast<unsigned char>(bytes[0]);
  if (byte == '\t') return {1, "\t", 1};
  const std::size_t length = byte < 0x20 || byte == 0x7F ? 0 : utf::sequenceLength(bytes);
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

void printDiagnostics(std::ostream& out, std::string_view inputName, std::string_view text,
                      const std::vector<KQDiagnostic>& diagnostics) {
  for (const KQDiagnostic& diagnostic : diagnostics) {
    out << escapeForTerminal(inputName) << ':' << diagnostic.line << ':' << diagnostic.column
        << ": error: " << escapeForTerminal(view(diagnostic.message)) << '\n';
    const std::size_t offset = std::min(diagnostic.offset, text.size());
    const std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t from = lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1;
    std::size_t to = text.find('\n', offset);
    if (to == std::string_view::npos) to = text.size();
    if (to > from && text[to - 1] == '\r') --to;
    const std::size_t end = std::min(offset + std::max<std::size_t>(diagnostic.length, 1), to);
    std::string line, carets;
    bool caret = false;
    for (std::size_t at = from; at < to;) {
      const Shown shown = shownAt(text.substr(at, to - at));
      line += shown.text;
      if (at + shown.length <= offset) {
        carets += shown.text == "\t" ? std::string("\t") : std::string(shown.width, ' ');
      } else if (!caret) {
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
        out << (i == 0 ? "" : ", ") << escapeForTerminal(view(diagnostic.expected[i]));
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
    for (const kq_utf8string& spelling : diagnostic.expected) json.string(view(spelling));
    json.endArray().endObject();
  }
  json.endArray();
}

}  // namespace kqdql::cli
