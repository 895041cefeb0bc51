// The base protocol of a language server: messages framed by a
// Content-Length header, read from and written to byte streams.
#ifndef KQDQL_TOOLS_LSP_TRANSPORT_H
#define KQDQL_TOOLS_LSP_TRANSPORT_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace kqdql::lsp {

// The longest message body taken in; a longer one is read past unseen.
inline constexpr std::size_t kLongestMessage = std::size_t{1} << 30;

class MessageReader {
 public:
  enum class Result {
    Message,    // body holds the next message
    Malformed,  // a header block without a usable Content-Length, or a body too long
    End,        // the input ended
  };

  explicit MessageReader(std::istream& in) : in_(in) {}

  Result read(std::string& body);

 private:
  // One header line without its line end; false at the end of the input.
  bool readLine(std::string& line);
  // Reads and drops count bytes; false when the input ends first.
  bool skip(std::size_t count);

  std::istream& in_;
};

// Writes one message with its header and flushes it.
void writeMessage(std::ostream& out, std::string_view body);

}  // namespace kqdql::lsp

#endif
