/*
 * Reads header lines until an empty one, then exactly as many body bytes as Content-Length gave,
 * and writes messages in the same framing. A body that cannot be taken in is still read past, so
 * the next read starts at the following header block. A result of Malformed therefore lets the
 * caller go on, while End means the stream has no complete message left.
 */
#include "lsp/transport.h"

#include <cctype>
#include <charconv>
#include <new>

namespace kqdql::lsp {

namespace {

// Header lines longer than this are not the protocol's: they are dropped.
constexpr std::size_t kLongestHeaderLine = 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of a Content-Length header line, or false.
bool contentLength(std::string_view line, std::size_t& length) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  if (!equalsIgnoringCase(trimmed(line.substr(0, colon)), "Content-Length")) return false;
  const std::string_view value = trimmed(line.substr(colon + 1));
  if (value.empty()) return false;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // The number must fill the whole value: "12x" stops early and is refused, as are a minus sign
  // and a number too large for size_t.
  return error == std::errc() && end == value.data() + value.size();
}

}  // namespace

bool MessageReader::readLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    const int c = in_.get();
    // Bytes before the end of the input still count as a line, even without a line feed.
    if (c == std::char_traits<char>::eof()) return any;
    any = true;
    if (c == '\n') break;
    // The excess of a long line is read but not kept, so the reader still arrives at its line
    // feed.
    if (line.size() < kLongestHeaderLine) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool MessageReader::skip(std::size_t count) {
  char buffer[4096];
  while (count > 0) {
    const std::size_t chunk = count < sizeof buffer ? count : sizeof buffer;
    in_.read(buffer, static_cast<std::streamsize>(chunk));
    // A short read means the input ended inside the skipped bytes.
    if (static_cast<std::size_t>(in_.gcount()) != chunk) return false;
    count -= chunk;
  }
  return true;
}

MessageReader::Result MessageReader::read(std::string& body) {
  body.clear();
  std::string line;
  bool haveLength = false;
  std::size_t length = 0;
  bool anyHeader = false;
  // The header block: lines up to an empty one. Empty lines before any
  // header are left over from a malformed message and passed over.
  for (;;) {
    if (!readLine(line)) return Result::End;
    if (line.empty()) {
      if (!anyHeader) continue;
      break;
    }
    anyHeader = true;
    std::size_t value = 0;
    if (contentLength(line, value)) {
      haveLength = true;
      // With several usable Content-Length lines the last one counts; other headers are ignored.
      length = value;
    }
  }
  if (!haveLength) return Result::Malformed;
  // The size is checked before resize, so a huge announced length allocates nothing.
  if (length > kLongestMessage) return skip(length) ? Result::Malformed : Result::End;
  try {
    body.resize(length);
  } catch (const std::bad_alloc&) {
    // Body is left empty, and the bytes are dropped in small chunks that need no such memory.
    body = std::string();
    return skip(length) ? Result::Malformed : Result::End;
  }
  in_.read(body.data(), static_cast<std::streamsize>(length));
  // A body cut off by the end of the input is not handed out as a message.
  if (static_cast<std::size_t>(in_.gcount()) != length) return Result::End;
  return Result::Message;
}

void writeMessage(std::ostream& out, std::string_view body) {
  // The length counts bytes, not characters, as the reading side does.
  out << "Content-Length: " << body.size() << "\r\n\r\n";
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
  // Without the flush an answer could stay in the buffer while the client waits for it.
  out.flush();
}

}  // namespace kqdql::lsp
