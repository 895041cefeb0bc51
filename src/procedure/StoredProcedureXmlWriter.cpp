// The writing side of StoredProcedureXmlHandler: the procedure and
// parameter documents.
//
// A document is laid out twice by the same code: once into a sink that
// counts its bytes, then into the output text sized to that count, so it
// is built in one allocation with no temporary per attribute.
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "procedure/StoredProcedureXmlHandler.h"
#include "procedure/XmlNames.h"
#include "utf.h"

namespace kqdql {
namespace {

using Parameter = KQStoredProcedure::Parameter;

// Line breaks are LF then CR; children are indented by two spaces.
constexpr std::string_view kChildStart = "\n\r  <";
constexpr std::string_view kLineBreak = "\n\r";

// Escaping works on bytes: the four characters are ASCII, and no byte of a
// multi-byte UTF-8 sequence is ASCII, so this gives what working on UTF-16
// units would.
constexpr std::array<unsigned char, 256> kEscapeGrowth = [] {
  std::array<unsigned char, 256> growth{};
  growth['&'] = 4;  // "&amp;"
  growth['<'] = 3;  // "&lt;"
  growth['>'] = 3;  // "&gt;"
  growth['"'] = 5;  // "&quot;"
  return growth;
}();

// Text with bytes beyond ASCII goes through UTF-16 first, which settles
// bytes that are not valid UTF-8 as every conversion of the library does.
// Settling never shortens a text.
std::string settled(const std::string& text) { return utf::toUtf8(utf::toUtf16(text)); }

// The escaped size of bytes; ascii tells whether every byte was ASCII.
std::size_t escapedSize(const std::string& bytes, bool& ascii) {
  std::size_t size = bytes.size();
  unsigned char seen = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    seen |= byte;
    size += kEscapeGrowth[byte];
  }
  ascii = seen < 0x80;
  return size;
}

std::size_t escapedSize(const std::string& text) {
  bool ascii = true;
  const std::size_t size = escapedSize(text, ascii);
  return ascii ? size : escapedSize(settled(text), ascii);
}

// Writes the escaped bytes at out and returns their end; ascii tells
// whether every byte was ASCII.
char* escapeBytes(char* out, const char* bytes, std::size_t count, bool& ascii) {
  unsigned char seen = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    seen |= static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        std::memcpy(out, "&amp;", 5);
        out += 5;
        break;
      case '<':
        std::memcpy(out, "&lt;", 4);
        out += 4;
        break;
      case '>':
        std::memcpy(out, "&gt;", 4);
        out += 4;
        break;
      case '"':
        std::memcpy(out, "&quot;", 6);
        out += 6;
        break;
      default:
        *out++ = c;
    }
  }
  ascii = seen < 0x80;
  return out;
}

// The room escapedSize counted suffices for the first try too, since
// settling never shortens.
char* escapeInto(char* out, const std::string& text) {
  bool ascii = true;
  char* end = escapeBytes(out, text.data(), text.size(), ascii);
  if (ascii) return end;
  const std::string settledText = settled(text);
  return escapeBytes(out, settledText.data(), settledText.size(), ascii);
}

class SizeSink {
 public:
  void put(char) { ++size_; }
  void put(std::string_view text) { size_ += text.size(); }
  void putEscaped(const std::string& text) { size_ += escapedSize(text); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

class BufferSink {
 public:
  explicit BufferSink(char* out) : out_(out) {}
  void put(char c) { *out_++ = c; }
  void put(std::string_view text) {
    std::memcpy(out_, text.data(), text.size());
    out_ += text.size();
  }
  void putEscaped(const std::string& text) { out_ = escapeInto(out_, text); }
  char* end() const { return out_; }

 private:
  char* out_;
};

template <typename Sink>
void putPlainAttribute(Sink& sink, std::string_view name, std::string_view value) {
  sink.put(' ');
  sink.put(name);
  sink.put("=\"");
  sink.put(value);
  sink.put('"');
}

// ' name="escaped value"', or nothing for an empty value.
template <typename Sink>
void putAttribute(Sink& sink, std::string_view name, const kq_utf8string& value) {
  if (value.empty()) return;
  sink.put(' ');
  sink.put(name);
  sink.put("=\"");
  sink.putEscaped(value.str());
  sink.put('"');
}

// The parameter element, from its "<" on.
template <typename Sink>
void putParameter(Sink& sink, const Parameter& parameter) {
  sink.put(XmlNames::parameter);
  putAttribute(sink, XmlNames::name, parameter.name());
  putPlainAttribute(sink, XmlNames::type, StoredProcedureXmlHandler::typeName(parameter.type()));
  putAttribute(sink, XmlNames::value, parameter.value());
  putAttribute(sink, XmlNames::formatString, parameter.formatString());
  putAttribute(sink, XmlNames::prompt, parameter.prompt());
  if (parameter.mode() != KQStoredProcedure::In) {
    putPlainAttribute(sink, XmlNames::mode, StoredProcedureXmlHandler::modeName(parameter.mode()));
  }
  sink.put("/>");
}

// False, having put nothing of use, when a parameter is invalid.
template <typename Sink>
bool putProcedure(Sink& sink, const KQStoredProcedure& procedure) {
  sink.put('<');
  sink.put(XmlNames::procedure);
  putAttribute(sink, XmlNames::uid, procedure.uid());
  putAttribute(sink, XmlNames::qualifier, procedure.qualifier());
  putAttribute(sink, XmlNames::owner, procedure.owner());
  putAttribute(sink, XmlNames::name, procedure.name());
  putAttribute(sink, XmlNames::type, procedure.type());
  bool startTagOpen = true;

  if (procedure.activeFlux() > 0) {
    sink.put('>');
    startTagOpen = false;
    sink.put(kChildStart);
    sink.put(XmlNames::option);
    putPlainAttribute(sink, XmlNames::name, XmlNames::activeFlux);
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, procedure.activeFlux()).ptr;
    putPlainAttribute(sink, XmlNames::value, std::string_view(digits, end - digits));
    sink.put("/>");
  }

  if (!procedure.parameters().empty()) {
    if (startTagOpen) sink.put('>');
    for (const Parameter& parameter : procedure.parameters()) {
      if (!parameter.isValid()) return false;
      sink.put(kChildStart);
      putParameter(sink, parameter);
    }
  } else if (startTagOpen) {
    sink.put("/>");
    return true;
  }

  sink.put(kLineBreak);
  sink.put("</");
  sink.put(XmlNames::procedure);
  sink.put('>');
  return true;
}

// Lays out with put (a callable taking a sink) into the end of text.
template <typename Put>
bool appendLaidOut(std::string& text, const Put& put) {
  SizeSink size;
  if (!put(size)) return false;
  const std::size_t start = text.size();
  text.resize(start + size.size());
  BufferSink buffer(&text[start]);
  put(buffer);
  text.resize(static_cast<std::size_t>(buffer.end() - text.data()));
  return true;
}

}  // namespace

kq_utf8string StoredProcedureXmlHandler::escapeXml(const kq_utf8string& text) {
  std::string out;
  appendLaidOut(out, [&](auto& sink) {
    sink.putEscaped(text.str());
    return true;
  });
  return kq_utf8string(std::move(out));
}

void StoredProcedureXmlHandler::appendAttribute(kq_utf8string& out, std::string_view attributeName,
                                                const kq_utf8string& value) {
  appendLaidOut(out.str(), [&](auto& sink) {
    putAttribute(sink, attributeName, value);
    return true;
  });
}

bool StoredProcedureXmlHandler::write(kq_utf8string& out) const {
  out.clear();
  std::string& text = out.str();

  if (procedure_ != nullptr && procedure_->isValid()) {
    if (appendLaidOut(text, [&](auto& sink) { return putProcedure(sink, *procedure_); })) {
      return true;
    }
  } else if (parameter_ != nullptr && parameter_->isValid() && !ownsParameter_) {
    appendLaidOut(text, [&](auto& sink) {
      sink.put('<');
      putParameter(sink, *parameter_);
      return true;
    });
    return true;
  }

  out.clear();
  return false;
}

}  // namespace kqdql
