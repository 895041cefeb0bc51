// The writing side of StoredProcedureXmlHandler: the procedure and
// parameter documents, built in one buffer.
#include <charconv>
#include <string>
#include <string_view>

#include "procedure/StoredProcedureXmlHandler.h"
#include "procedure/Utf8Bytes.h"
#include "procedure/XmlNames.h"
#include "utf.h"

namespace kqdql {
namespace {

using Names = XmlNames<char>;

// Line breaks are LF then CR; children are indented by two spaces.
constexpr std::string_view kLineBreak = "\n\r";
constexpr std::string_view kIndent = "  ";

// Escapes in one pass, copying the runs between special bytes whole.
// Working on bytes gives what working on UTF-16 units would, since the
// four characters are ASCII and no UTF-8 sequence holds an ASCII byte.
void appendEscapedBytes(std::string& out, const char* bytes, std::size_t count) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view entity;
    switch (bytes[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        continue;
    }
    out.append(bytes + run, i - run);
    out.append(entity);
    run = i + 1;
  }
  out.append(bytes + run, count - run);
}

void appendEscaped(std::string& out, const std::string& text) {
  if (isAscii(text.data(), text.size())) {
    appendEscapedBytes(out, text.data(), text.size());
    return;
  }
  // A text with other bytes goes through UTF-16 first, which settles
  // bytes that are not valid UTF-8 as every conversion of the library does.
  const std::string settled = utf::toUtf8(utf::toUtf16(text));
  appendEscapedBytes(out, settled.data(), settled.size());
}

void appendName(std::string& out, std::string_view name) {
  out += ' ';
  out += name;
  out += "=\"";
}

void appendAttribute(std::string& out, std::string_view name, const kq_utf8string& value) {
  if (value.empty()) return;
  appendName(out, name);
  appendEscaped(out, value.str());
  out += '"';
}

// For names and numbers, which hold nothing to escape.
void appendPlainAttribute(std::string& out, std::string_view name, std::string_view value) {
  appendName(out, name);
  out += value;
  out += '"';
}

// Room for the usual document, so that it is built without regrowing.
std::size_t expectedSize(const KQStoredProcedure::Parameter& parameter) {
  return 80 + parameter.name().size() + parameter.value().size() + parameter.formatString().size() +
         parameter.prompt().size();
}

std::size_t expectedSize(const KQStoredProcedure& procedure) {
  std::size_t size = 96 + procedure.uid().size() + procedure.qualifier().size() +
                     procedure.owner().size() + procedure.name().size() + procedure.type().size();
  for (const KQStoredProcedure::Parameter& parameter : procedure.parameters()) {
    size += expectedSize(parameter);
  }
  return size;
}

}  // namespace

kq_utf8string StoredProcedureXmlHandler::escapeXml(const kq_utf8string& text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text.str());
  return kq_utf8string(std::move(out));
}

void StoredProcedureXmlHandler::appendAttribute(kq_utf8string& out, std::string_view attributeName,
                                                const kq_utf8string& value) {
  kqdql::appendAttribute(out.str(), attributeName, value);
}

void StoredProcedureXmlHandler::appendParameter(std::string& out, const Parameter& parameter) {
  out += '<';
  out += Names::parameter;
  kqdql::appendAttribute(out, Names::name, parameter.name());
  appendPlainAttribute(out, Names::type, typeName(parameter.type()));
  kqdql::appendAttribute(out, Names::value, parameter.value());
  kqdql::appendAttribute(out, Names::formatString, parameter.formatString());
  kqdql::appendAttribute(out, Names::prompt, parameter.prompt());
  if (parameter.mode() != KQStoredProcedure::In) {
    appendPlainAttribute(out, Names::mode, modeName(parameter.mode()));
  }
  out += "/>";
}

bool StoredProcedureXmlHandler::write(kq_utf8string& out) const {
  out.clear();
  std::string& text = out.str();

  if (procedure_ != nullptr && procedure_->isValid()) {
    const KQStoredProcedure& procedure = *procedure_;
    text.reserve(expectedSize(procedure));
    text += '<';
    text += Names::procedure;
    kqdql::appendAttribute(text, Names::uid, procedure.uid());
    kqdql::appendAttribute(text, Names::qualifier, procedure.qualifier());
    kqdql::appendAttribute(text, Names::owner, procedure.owner());
    kqdql::appendAttribute(text, Names::name, procedure.name());
    kqdql::appendAttribute(text, Names::type, procedure.type());
    bool startTagOpen = true;

    if (procedure.activeFlux() > 0) {
      text += '>';
      startTagOpen = false;
      text += kLineBreak;
      text += kIndent;
      text += '<';
      text += Names::option;
      appendPlainAttribute(text, Names::name, Names::activeFlux);
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, procedure.activeFlux()).ptr;
      appendPlainAttribute(text, Names::value, std::string_view(digits, end - digits));
      text += "/>";
    }

    if (!procedure.parameters().empty()) {
      if (startTagOpen) text += '>';
      for (const Parameter& parameter : procedure.parameters()) {
        if (!parameter.isValid()) {
          out.clear();
          return false;
        }
        text += kLineBreak;
        text += kIndent;
        appendParameter(text, parameter);
      }
    } else if (startTagOpen) {
      text += "/>";
      return true;
    }

    text += kLineBreak;
    text += "</";
    text += Names::procedure;
    text += '>';
    return true;
  }

  if (parameter_ != nullptr && parameter_->isValid() && !ownsParameter_) {
    text.reserve(expectedSize(*parameter_));
    appendParameter(text, *parameter_);
    return true;
  }

  out.clear();
  return false;
}

}  // namespace kqdql
