// The writing side of StoredProcedureXmlHandler: the procedure and
// parameter documents, laid out in one pass.
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "procedure/StoredProcedureXmlHandler.h"
#include "procedure/Utf8Bytes.h"
#include "procedure/XmlNames.h"
#include "utf.h"

namespace kqdql {
namespace {

using Parameter = KQStoredProcedure::Parameter;

// Line breaks are LF then CR; children are indented by two spaces.
constexpr std::string_view kChildStart = "\n\r  <";
constexpr std::string_view kLineBreak = "\n\r";

// The control characters, each byte standing for itself.
constexpr std::array<char, 32> kControlBytes = [] {
  std::array<char, 32> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}();

// The entity of each byte that is escaped, empty for every other byte.
// Escaping works on bytes: the characters are ASCII, and no byte of a
// multi-byte UTF-8 sequence is ASCII, so this gives what working on UTF-16
// units would. Tab, line feed and carriage return are written as character
// references, since a reader turns them into blanks otherwise. The other
// control characters have no form in XML 1.0 at all: each stands for
// itself, the only entry one byte long, and makes the text unwritable.
constexpr std::array<std::string_view, 256> kEntities = [] {
  std::array<std::string_view, 256> entities{};
  for (std::size_t i = 0; i < kControlBytes.size(); ++i) {
    entities[i] = std::string_view(&kControlBytes[i], 1);
  }
  entities['\t'] = "&#9;";
  entities['\n'] = "&#10;";
  entities['\r'] = "&#13;";
  entities['&'] = "&amp;";
  entities['<'] = "&lt;";
  entities['>'] = "&gt;";
  entities['"'] = "&quot;";
  return entities;
}();

// U+FFFE and U+FFFF in UTF-8: no XML 1.0 document can hold them either.
constexpr std::string_view kNonCharacterFFFE = "\xEF\xBF\xBE";
constexpr std::string_view kNonCharacterFFFF = "\xEF\xBF\xBF";

// Appends to a text with less bookkeeping per piece than std::string's
// own append, which the many short pieces of a document make worth it
// (XML999: 1.89M instructions per toString with append, 1.38M with this).
// The text grows by doubling and is cut to what was written at the end.
class Out {
 public:
  explicit Out(std::string& text) : text_(text), used_(text.size()) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() { text_.resize(used_); }

  // Something was written that no XML document can hold. Kept here rather
  // than returned piece by piece: it is rare, and each text is checked on
  // its way out.
  void markUnwritable() noexcept { writable_ = false; }
  bool writable() const noexcept { return writable_; }

  Out& operator+=(std::string_view piece) {
    if (text_.size() - used_ < piece.size()) grow(piece.size());
    std::memcpy(&text_[used_], piece.data(), piece.size());
    used_ += piece.size();
    return *this;
  }
  Out& operator+=(char c) {
    if (text_.size() == used_) grow(1);
    text_[used_++] = c;
    return *this;
  }

 private:
  void grow(std::size_t room) {
    std::size_t size = text_.size() < 128 ? 128 : 2 * text_.size();
    while (size - used_ < room) size *= 2;
    text_.resize(size);
  }

  std::string& text_;
  std::size_t used_;
  bool writable_ = true;
};

// The text with each byte sequence that is not valid UTF-8 replaced by
// U+FFFD, as every conversion of the library through UTF-16 does.
std::string withInvalidUtf8Replaced(const std::string& text) {
  return utf::toUtf8(utf::toUtf16(text));
}

void appendEscapedBytes(Out& out, std::string_view bytes) {
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::string_view entity = kEntities[static_cast<unsigned char>(bytes[i])];
    if (entity.empty()) continue;
    if (entity.size() == 1) out.markUnwritable();
    out += bytes.substr(plainFrom, i - plainFrom);
    out += entity;
    plainFrom = i + 1;
  }
  out += bytes.substr(plainFrom);
}

void appendEscaped(Out& out, const std::string& text) {
  if (isAscii(text.data(), text.size())) {
    appendEscapedBytes(out, text);
  } else {
    const std::string replaced = withInvalidUtf8Replaced(text);
    if (replaced.find(kNonCharacterFFFE) != std::string::npos ||
        replaced.find(kNonCharacterFFFF) != std::string::npos) {
      out.markUnwritable();
    }
    appendEscapedBytes(out, replaced);
  }
}

// ' name="value"' for a value that needs no escaping.
void appendPlainAttribute(Out& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

// ' name="escaped value"', or nothing for an empty value.
void appendAttribute(Out& out, std::string_view name, const kq_utf8string& value) {
  if (value.empty()) return;
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, value.str());
  out += '"';
}

// The parameter element, from its "<" on.
void appendParameter(Out& out, const Parameter& parameter) {
  out += XmlNames::parameter;
  appendAttribute(out, XmlNames::name, parameter.name());
  appendPlainAttribute(out, XmlNames::type, StoredProcedureXmlHandler::typeName(parameter.type()));
  appendAttribute(out, XmlNames::value, parameter.value());
  appendAttribute(out, XmlNames::formatString, parameter.formatString());
  appendAttribute(out, XmlNames::prompt, parameter.prompt());
  if (parameter.mode() != KQStoredProcedure::In) {
    appendPlainAttribute(out, XmlNames::mode,
                         StoredProcedureXmlHandler::modeName(parameter.mode()));
  }
  out += "/>";
}

// False when a parameter is invalid.
bool appendProcedure(Out& out, const KQStoredProcedure& procedure) {
  out += '<';
  out += XmlNames::procedure;
  appendAttribute(out, XmlNames::uid, procedure.uid());
  appendAttribute(out, XmlNames::qualifier, procedure.qualifier());
  appendAttribute(out, XmlNames::owner, procedure.owner());
  appendAttribute(out, XmlNames::name, procedure.name());
  appendAttribute(out, XmlNames::type, procedure.type());
  bool startTagOpen = true;

  if (procedure.activeFlux() > 0) {
    out += '>';
    startTagOpen = false;
    out += kChildStart;
    out += XmlNames::option;
    appendPlainAttribute(out, XmlNames::name, XmlNames::activeFlux);
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, procedure.activeFlux()).ptr;
    appendPlainAttribute(out, XmlNames::value, std::string_view(digits, end - digits));
    out += "/>";
  }

  if (!procedure.parameters().empty()) {
    if (startTagOpen) out += '>';
    for (const Parameter& parameter : procedure.parameters()) {
      if (!parameter.isValid()) return false;
      out += kChildStart;
      appendParameter(out, parameter);
    }
  } else if (startTagOpen) {
    out += "/>";
    return true;
  }

  out += kLineBreak;
  out += "</";
  out += XmlNames::procedure;
  out += '>';
  return true;
}

}  // namespace

kq_utf8string StoredProcedureXmlHandler::escapeXml(const kq_utf8string& text) {
  std::string escaped;
  {
    Out out(escaped);
    appendEscaped(out, text.str());
  }
  return kq_utf8string(std::move(escaped));
}

void StoredProcedureXmlHandler::appendAttribute(kq_utf8string& out, std::string_view attributeName,
                                                const kq_utf8string& value) {
  Out text(out.str());
  kqdql::appendAttribute(text, attributeName, value);
}

bool StoredProcedureXmlHandler::write(kq_utf8string& out) const {
  out.clear();
  bool written = false;
  {
    Out text(out.str());
    if (procedure_ != nullptr && procedure_->isValid()) {
      written = appendProcedure(text, *procedure_);
    } else if (hasCallersParameter() && parameter_->isValid()) {
      text += '<';
      appendParameter(text, *parameter_);
      written = true;
    }
    written = written && text.writable();
  }
  if (!written) out.clear();
  return written;
}

}  // namespace kqdql
