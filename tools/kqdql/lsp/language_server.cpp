// The server: one message at a time, in order. Requests get a result or
// one of the protocol's errors, notifications nothing; a message that
// cannot be read gets an error with a null id, and the server goes on.
#include "lsp/language_server.h"

#include <map>
#include <optional>
#include <string>

#include "kqdql/version.h"
#include "lsp/features.h"
#include "lsp/json_text.h"
#include "lsp/transport.h"

namespace kqdql::lsp {

namespace {

using nlohmann::json;

// The protocol's error codes.
enum ErrorCode : int {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  InternalError = -32603,
  ServerNotInitialized = -32002,
  RequestFailed = -32803,
};

// A request the server refuses, with the error it answers.
struct Refusal {
  // Not derived from std::exception, so only the catch in handle() that names it stops it. Code
  // reached from notification() must therefore not throw one.
  int code;
  std::string message;
};

// Asks the client to send the whole text with each change.
constexpr int kFullSync = 1;

// An open document as the client last described it. The version stays JSON so that a missing one
// can be kept as null.
struct Document {
  std::string text;
  json version;
};

// Holds the state of one session. initialized_ and shutdown_ decide which messages are served,
// initialize() sets encoding_ and rules_ for all later work, and documents_ maps each open URI to
// its current text. handle() sorts a message into request or notification; features are computed
// from the stored text on each call, so nothing has to be invalidated after an edit.
class Server {
 public:
  explicit Server(std::ostream& out) : out_(out) {}

  // Handles one message body; false once the exit notification came.
  bool handle(std::string_view body);
  void malformed() { sendError(nullptr, InvalidRequest, "message without a usable header"); }
  // A message whose handling failed before it could be answered.
  void failed() { sendError(nullptr, InternalError, "the message could not be handled"); }
  // Zero only if a shutdown request was served first, whether the run ends by exit or by the end
  // of the input.
  int exitStatus() const { return shutdown_ ? 0 : 1; }

 private:
  void send(const json& message) { writeMessage(out_, dumpJson(message)); }
  void sendError(const json& id, int code, const std::string& message) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
  }

  // Returns the result to send, or throws; handle() turns what is thrown into an error answer.
  json request(const std::string& method, const json& params);
  void notification(const std::string& method, const json& params);

  json initialize(const json& params);
  void open(const json& params);
  void change(const json& params);
  void close(const json& params);
  void publishDiagnostics(const std::string& uri);

  Document& documentOf(const json& params);
  // Built anew from the current text; an index made before an edit must not be used after it.
  LineIndex linesOf(const Document& document) const { return {document.text, encoding_}; }
  std::size_t cursorOf(const LineIndex& lines, const json& params) const;

  std::ostream& out_;
  bool initialized_ = false;
  bool shutdown_ = false;
  Encoding encoding_ = Encoding::Utf16;
  Rules rules_ = Rules::Statement;
  std::map<std::string, Document> documents_;
};

// A request id: a number or a string.
bool isId(const json& id) { return id.is_number_integer() || id.is_string(); }

bool Server::handle(std::string_view body) {
  const json message = parseJson(body);
  if (message.is_discarded()) {
    sendError(nullptr, ParseError, "the message is not JSON");
    return true;
  }
  if (!message.is_object()) {
    sendError(nullptr, InvalidRequest, "the message is not an object");
    return true;
  }
  const auto method = message.find("method");
  const auto id = message.find("id");
  if (method == message.end()) {
    // A response to a request of the server's: it sends none.
    if (id == message.end()) sendError(nullptr, InvalidRequest, "no method");
    // With an id but no method the message counts as a response and is dropped without an answer.
    return true;
  }
  if (!method->is_string()) {
    // The id is echoed only if it is usable; otherwise the error carries null.
    sendError(id != message.end() && isId(*id) ? *id : json(), InvalidRequest,
              "the method is not a string");
    return true;
  }
  const std::string name = method->get<std::string>();
  const auto found = message.find("params");
  // With an empty object in place of missing params, a later at() throws a JSON exception, which a
  // request answers as InvalidParams.
  const json params = found == message.end() ? json::object() : *found;
  if (id == message.end()) {
    // Tested before notification(), whose state check would swallow it: exit has to work before
    // initialize and after shutdown too.
    if (name == "exit") return false;
    try {
      notification(name, params);
    } catch (const std::exception&) {
      // A notification gets no answer, even when it cannot be used.
    }
    return true;
  }
  if (!isId(*id)) {
    sendError(nullptr, InvalidRequest, "the id is neither a number nor a string");
    return true;
  }
  // request() runs while the message for send() is still being built, so when it throws no result
  // has gone out and the error is the only answer. The JSON and memory handlers must stand before
  // the std::exception one, which would catch both.
  try {
    send({{"jsonrpc", "2.0"}, {"id", *id}, {"result", request(name, params)}});
  } catch (const Refusal& refusal) {
    sendError(*id, refusal.code, refusal.message);
  } catch (const json::exception& e) {
    sendError(*id, InvalidParams, std::string("invalid params: ") + e.what());
  } catch (const std::bad_alloc&) {
    sendError(*id, RequestFailed, "out of memory");
  } catch (const std::exception& e) {
    sendError(*id, InternalError, e.what());
  }
  return true;
}

json Server::request(const std::string& method, const json& params) {
  // Handled ahead of the state checks, as it is the one request allowed before initialization.
  if (method == "initialize") {
    if (initialized_) throw Refusal{InvalidRequest, "initialize came twice"};
    return initialize(params);
  }
  if (!initialized_) throw Refusal{ServerNotInitialized, "initialize comes first"};
  if (shutdown_) throw Refusal{InvalidRequest, "the server is shut down"};
  if (method == "shutdown") {
    // Later requests are refused and notifications ignored from here on; the process itself ends
    // only with exit or the end of the input.
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/semanticTokens/full") {
    const Document& document = documentOf(params);
    return semanticTokensOf(document.text, linesOf(document));
  }
  if (method == "textDocument/completion") {
    const Document& document = documentOf(params);
    // One index serves both ways: it turns the cursor into a byte offset and the resulting ranges
    // back into positions.
    const LineIndex lines = linesOf(document);
    return completionAt(document.text, cursorOf(lines, params), lines);
  }
  if (method == "textDocument/formatting") {
    const Document& document = documentOf(params);
    return formattingOf(document.text, linesOf(document));
  }
  if (method == "textDocument/hover") {
    const Document& document = documentOf(params);
    const LineIndex lines = linesOf(document);
    return hoverAt(document.text, cursorOf(lines, params), lines);
  }
  throw Refusal{MethodNotFound, "unknown method " + method};
}

void Server::notification(const std::string& method, const json& params) {
  // Dropped without a word, since a notification cannot be answered with an error.
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") {
    open(params);
  } else if (method == "textDocument/didChange") {
    change(params);
  } else if (method == "textDocument/didClose") {
    close(params);
  }
  // initialized, didSave, $/ notifications and any other are passed over.
}

json Server::initialize(const json& params) {
  // value() throws when params is not an object, which reaches the client as InvalidParams.
  // Options that are null or of another type are passed over by the next test.
  const json options = params.value("initializationOptions", json::object());
  if (options.is_object() && options.contains("mode")) {
    const json& mode = options.at("mode");
    if (mode == "statement") {
      rules_ = Rules::Statement;
    } else if (mode == "procedureQuery") {
      rules_ = Rules::ProcedureQuery;
    } else {
      throw Refusal{InvalidParams, "mode is \"statement\" or \"procedureQuery\""};
    }
  }
  // UTF-8 when the client offers it, else the protocol's UTF-16.
  const json* encodings = nullptr;
  // Each level is checked first because operator[] on a const JSON value must not be given a key
  // that is absent.
  if (params.contains("capabilities") && params["capabilities"].is_object()) {
    const json& capabilities = params["capabilities"];
    if (capabilities.contains("general") && capabilities["general"].is_object() &&
        capabilities["general"].contains("positionEncodings")) {
      encodings = &capabilities["general"]["positionEncodings"];
    }
  }
  encoding_ = Encoding::Utf16;
  if (encodings != nullptr && encodings->is_array()) {
    for (const json& encoding : *encodings) {
      // The client's order of preference does not count: utf-8 anywhere in the list wins.
      if (encoding == "utf-8") encoding_ = Encoding::Utf8;
    }
  }
  // Set only after the options were accepted, so a client refused for a bad mode can send
  // initialize again.
  initialized_ = true;
  return {{"capabilities",
           {{"positionEncoding", encoding_ == Encoding::Utf8 ? "utf-8" : "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", kFullSync}}},
            {"completionProvider", {{"triggerCharacters", {"."}}}},
            {"documentFormattingProvider", true},
            {"hoverProvider", true},
            {"semanticTokensProvider", {{"legend", semanticTokensLegend()}, {"full", true}}}}},
          {"serverInfo", {{"name", "kqdql"}, {"version", kqdqlVersion()}}}};
}

void Server::open(const json& params) {
  const json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  // Opening a URI that is already open replaces its text and version.
  documents_[uri] = {item.at("text").get<std::string>(), item.value("version", json())};
  publishDiagnostics(uri);
}

void Server::change(const json& params) {
  const json& identifier = params.at("textDocument");
  const auto found = documents_.find(identifier.at("uri").get<std::string>());
  // A change to a document that is not open is ignored.
  if (found == documents_.end()) return;
  Document& document = found->second;
  // Changes apply in order, each to the text the one before it left. That is why the line index
  // for a partial edit is made inside the loop.
  for (const json& change : params.at("contentChanges")) {
    std::string text = change.at("text").get<std::string>();
    if (change.contains("range")) {
      // An edit of a part, though the server asked for whole texts.
      const LineIndex lines = linesOf(document);
      const json& range = change.at("range");
      const auto at = [&](const json& position) {
        return lines.offsetOf(
            {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()});
      };
      const std::size_t start = at(range.at("start"));
      // Keeps end - start from wrapping around when the range is reversed: with start 10 and end
      // 4, nothing is removed and the text is inserted at 10.
      const std::size_t end = std::max(start, at(range.at("end")));
      document.text.replace(start, end - start, text);
    } else {
      document.text = std::move(text);
    }
  }
  // Without a version this becomes null, so the old number is not published with the new text.
  document.version = identifier.value("version", json());
  publishDiagnostics(found->first);
}

void Server::close(const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  // Nothing is sent for a document that was not open.
  if (documents_.erase(uri) == 0) return;
  // The empty list makes the client drop the diagnostics it still shows for the closed document.
  send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

void Server::publishDiagnostics(const std::string& uri) {
  // The document must be in the map, or at() throws; open() and change() call this with an entry
  // they have just updated.
  const Document& document = documents_.at(uri);
  json params = {{"uri", uri},
                 {"diagnostics", diagnosticsOf(document.text, rules_, linesOf(document))}};
  // The member is left out, not sent as null, when the client gave no integer version.
  if (document.version.is_number_integer()) params["version"] = document.version;
  send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}});
}

// The reference points into documents_ and holds until that entry is erased. Throws a Refusal for
// an unknown URI, so it is for requests only.
Document& Server::documentOf(const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const auto found = documents_.find(uri);
  if (found == documents_.end()) throw Refusal{InvalidParams, "the document is not open: " + uri};
  return found->second;
}

// lines must belong to the document that params names. A missing or wrongly typed position throws
// a JSON exception, answered as InvalidParams.
std::size_t Server::cursorOf(const LineIndex& lines, const json& params) const {
  const json& position = params.at("position");
  return lines.offsetOf(
      {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()});
}

}  // namespace

// Reads and handles one message after another until exit, the end of the input or a failed output
// stream, and returns the process status.
int runLanguageServer(std::istream& in, std::ostream& out) {
  Server server(out);
  MessageReader reader(in);
  std::string body;
  for (;;) {
    // Nobody reads the answers any more.
    if (!out) return 1;
    switch (reader.read(body)) {
      case MessageReader::Result::End:
        return server.exitStatus();
      case MessageReader::Result::Malformed:
        // The error is sent and reading goes on with the next message.
        server.malformed();
        break;
      case MessageReader::Result::Message:
        try {
          if (!server.handle(body)) return server.exitStatus();
        } catch (const std::exception&) {
          // Memory ran out outside a request's own handling.
          try {
            // Sending this answer needs memory as well, so a second failure is swallowed to keep
            // the loop running.
            server.failed();
          } catch (const std::exception&) {
          }
        }
        break;
    }
  }
}

}  // namespace kqdql::lsp
