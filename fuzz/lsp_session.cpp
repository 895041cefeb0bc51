// Fuzz target: a whole kqdql lsp session. After an initialize request of
// its own, the target frames each piece of the input (pieces end at a
// 0x1E byte) as one message; an input that starts with 0x1F is handed to
// the server as it is, framing and all. Checked: the server ends with
// status 0 or 1, and everything it wrote is framed JSON-RPC messages.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "lsp/language_server.h"

namespace {

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// The session: initialize, the pieces, shutdown and exit.
std::string session(std::string_view input) {
  std::string stream =
      framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})");
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\x1e', start), input.size());
    stream += framed(input.substr(start, end - start));
    start = end + 1;
  }
  return stream + framed(R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})") +
         framed(R"({"jsonrpc":"2.0","method":"exit"})");
}

// Every byte of output belongs to a framed message whose body is a JSON
// object of protocol version 2.0.
void checkFramed(const std::string& output) {
  std::size_t at = 0;
  while (at < output.size()) {
    constexpr std::string_view kHeader = "Content-Length: ";
    FUZZ_CHECK(output.compare(at, kHeader.size(), kHeader) == 0);
    const std::size_t headerEnd = output.find("\r\n\r\n", at);
    FUZZ_CHECK(headerEnd != std::string::npos);
    const std::size_t length = std::stoul(output.substr(at + kHeader.size()));
    FUZZ_CHECK(headerEnd + 4 + length <= output.size());
    const nlohmann::json message =
        nlohmann::json::parse(output.substr(headerEnd + 4, length), nullptr, false);
    FUZZ_CHECK(message.is_object());
    FUZZ_CHECK(message.value("jsonrpc", "") == "2.0");
    at = headerEnd + 4 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool raw = !input.empty() && input.front() == '\x1f';
  std::istringstream in(raw ? std::string(input.substr(1)) : session(input));
  std::ostringstream out;
  const int status = kqdql::lsp::runLanguageServer(in, out);
  FUZZ_CHECK(status == 0 || status == 1);
  if (!raw) FUZZ_CHECK(status == 0);
  checkFramed(out.str());
  return 0;
}
