// The reading side of StoredProcedureXmlHandler: each start tag of the
// document fills the bound target.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OutOfMemory.h"
#include "procedure/StoredProcedureXmlHandler.h"
#include "procedure/XmlNames.h"
#include "procedure/invalid_xml_data.h"
#include "utf.h"

namespace kqdql {
namespace {

constexpr const char* kNoProcedure = "internal error: xml stored procedure pointer is null";
constexpr const char* kInvalidProcedure = "invalid xml stored procedure specification";
constexpr const char* kNoProcedureForOption =
    "procedure pointer is null or invalid to catch property data";
constexpr const char* kInvalidOption = "invalid xml property definition";
constexpr const char* kInvalidParameter = "invalid xml parameter definition";
constexpr const char* kNoProcedureForParameter = "invalid procedure to catch parameter data";

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal integer as the C library reads one: leading white space, an
// optional sign, then the digits up to the first other character; 0 when
// there are none. Values beyond the 32-bit range are clamped to it.
std::int32_t readDecimal(const char* text) {
  while (isSpace(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
  std::int64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > kLimit) magnitude = kLimit;  // saturates, never overflows
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(value);
}

bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace

void StoredProcedureXmlHandler::noteFailure(const char* message, std::size_t textLength,
                                            bool notWellFormed) {
  // expat's own exhaustion reads as the library's.
  if (message != nullptr && std::strcmp(message, "out of memory") == 0) message = kOutOfMemory;
  try {
    failure_.assign(message != nullptr ? message : "");
  } catch (...) {
    // Too short to need a block of its own.
    failure_.assign(kOutOfMemory);
  }
  const long long at = ErrorByteIndex();
  failureOffset_ = at < 0 ? 0 : static_cast<std::size_t>(at);
  if (failureOffset_ > textLength) failureOffset_ = textLength;
  failureLength_ = static_cast<std::size_t>(ErrorByteCount());
  // A well-formedness error is a place: the byte where it was found.
  if (notWellFormed) failureLength_ = failureOffset_ < textLength ? 1 : 0;
  if (failureLength_ > textLength - failureOffset_) failureLength_ = textLength - failureOffset_;
}

bool StoredProcedureXmlHandler::parseText(const kq_utf8string& text) {
  const char* bytes = text.c_str();
  return parseDocument(std::string_view(bytes, std::strlen(bytes)));
}

bool StoredProcedureXmlHandler::parseDocument(std::string_view bytes, std::size_t longest) {
  const std::size_t length = bytes.size();
  if (length > std::min(longest, kLongestDocument)) {
    // Refused before expat fails to grow its buffer, which it would report
    // as running out of memory. The whole text is the place.
    noteFailure(kDocumentTooLong, length, false);
    failureOffset_ = 0;
    failureLength_ = length;
    return false;
  }
  try {
    const bool parsed = Parse(bytes.data(), static_cast<unsigned>(length), true);
    if (!parsed) noteFailure(ErrorString(), length, true);
    return parsed;
  } catch (const std::bad_alloc&) {
    noteFailure(kOutOfMemory, length, false);
    return false;
  } catch (const std::exception& error) {
    noteFailure(error.what(), length, false);
    return false;
  } catch (...) {
    noteFailure("", length, false);
    return false;
  }
}

const kq_utf8string& StoredProcedureXmlHandler::valueText(const char* value) {
  if (value == nullptr) {
    scratch_.clear();
  } else {
    scratch_.str().assign(value, std::strlen(value));
  }
  return scratch_;
}

bool StoredProcedureXmlHandler::procedureIsValid() {
  // KQStoredProcedure::isValid, checking each parameter only once: while
  // a document is read nothing changes the parameters already held, so
  // one found valid stays valid.
  const std::vector<Parameter>& parameters = procedure_->parameters();
  if (validParameters_ > parameters.size()) validParameters_ = 0;
  if (procedure_->name().empty()) return false;
  for (; validParameters_ < parameters.size(); ++validParameters_) {
    if (!parameters[validParameters_].isValid()) return false;
  }
  return true;
}

void StoredProcedureXmlHandler::StartElementHandler(const char16_t* elementName,
                                                    const char16_t** attributes) {
  if (elementName == nullptr) return;
  // Every text is converted before any pointer is taken, since appending
  // may move the buffer; a null text stays null.
  constexpr std::size_t kNull = static_cast<std::size_t>(-1);
  std::string bytes;
  std::vector<std::size_t> offsets;
  const auto add = [&](const char16_t* text) {
    if (text == nullptr) {
      offsets.push_back(kNull);
      return;
    }
    offsets.push_back(bytes.size());
    utf::appendUtf16AsUtf8(bytes, text, std::char_traits<char16_t>::length(text));
    bytes.push_back('\0');
  };
  add(elementName);
  for (const char16_t** attribute = attributes; attribute != nullptr && *attribute != nullptr;
       attribute += 2) {
    add(attribute[0]);
    add(attribute[1]);
  }
  std::vector<const char*> texts;
  for (const std::size_t offset : offsets) {
    texts.push_back(offset == kNull ? nullptr : bytes.data() + offset);
  }
  texts.push_back(nullptr);  // ends the attribute list
  readStartTag(texts[0], texts.data() + 1);
}

void StoredProcedureXmlHandler::StartElementHandlerUtf8(const char* elementName,
                                                        const char** attributes) {
  readStartTag(elementName, attributes);
}

void StoredProcedureXmlHandler::readStartTag(const char* elementName, const char** attributes) {
  if (elementName == nullptr) return;
  static constexpr const char* kNoAttributes[] = {nullptr};
  if (attributes == nullptr) attributes = const_cast<const char**>(kNoAttributes);

  if (isXmlName(elementName, XmlNames::procedure)) {
    readProcedure(attributes);
  } else if (isXmlName(elementName, XmlNames::option)) {
    readOption(attributes);
  } else if (isXmlName(elementName, XmlNames::parameter)) {
    readParameter(attributes);
  }
}

void StoredProcedureXmlHandler::readProcedure(const char** attributes) {
  if (procedure_ == nullptr) throw std::runtime_error(kNoProcedure);

  KQStoredProcedure& procedure = *procedure_;
  for (const char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const char* name = attribute[0];
    const char* value = attribute[1];
    if (isXmlName(name, XmlNames::uid)) {
      procedure.uid(valueText(value));
    } else if (isXmlName(name, XmlNames::name)) {
      procedure.name(valueText(value));
    } else if (isXmlName(name, XmlNames::type)) {
      procedure.type(valueText(value));
    } else if (isXmlName(name, XmlNames::owner)) {
      procedure.owner(valueText(value));
    } else if (isXmlName(name, XmlNames::qualifier)) {
      procedure.qualifier(valueText(value));
    }
  }
  if (!procedureIsValid()) throw invalid_xml_data(kInvalidProcedure);
}

void StoredProcedureXmlHandler::readOption(const char** attributes) {
  if (procedure_ == nullptr || !procedureIsValid()) {
    throw std::runtime_error(kNoProcedureForOption);
  }

  const char* optionName = nullptr;
  const char* optionValue = nullptr;
  for (const char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    if (isXmlName(attribute[0], XmlNames::name)) {
      optionName = attribute[1];
    } else if (isXmlName(attribute[0], XmlNames::value)) {
      optionValue = attribute[1];
    }
  }
  if (isEmpty(optionName) || isEmpty(optionValue)) throw invalid_xml_data(kInvalidOption);

  // Other options are accepted and ignored.
  if (isXmlName(optionName, XmlNames::activeFlux)) procedure_->activeFlux(readDecimal(optionValue));
}

void StoredProcedureXmlHandler::readParameter(const char** attributes) {
  if (parameter_ == nullptr) {
    // One parameter serves every "Parameter" element of the document.
    createdParameter_.reset(new (std::nothrow) Parameter(KQStoredProcedure::Default));
    if (createdParameter_ == nullptr) throw std::bad_alloc();
    parameter_ = createdParameter_.get();
  }

  Parameter& parameter = *parameter_;
  parameter.clear();
  for (const char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const char* name = attribute[0];
    const char* value = attribute[1];
    if (isXmlName(name, XmlNames::name)) {
      parameter.name(valueText(value));
    } else if (isXmlName(name, XmlNames::type)) {
      parameter.type(typeFromName(value), false);  // no format preset
    } else if (isXmlName(name, XmlNames::mode)) {
      parameter.mode(modeFromName(value));
    } else if (isXmlName(name, XmlNames::value)) {
      parameter.value(valueText(value));
    } else if (isXmlName(name, XmlNames::prompt)) {
      parameter.prompt(valueText(value));
    } else if (isXmlName(name, XmlNames::formatString)) {
      parameter.formatString(valueText(value));
    }
  }
  if (!parameter.isValid()) throw invalid_xml_data(kInvalidParameter);

  if (procedure_ == nullptr) return;  // reading a lone parameter
  if (!procedureIsValid()) throw std::runtime_error(kNoProcedureForParameter);
  // Room for a few parameters at once rather than regrowing one by one.
  std::vector<Parameter>& parameters = procedure_->parameters();
  if (parameters.size() == parameters.capacity()) {
    parameters.reserve(parameters.size() < 4 ? 4 : 2 * parameters.size());
  }
  // Moving is a copy as far as anyone can tell: the next "Parameter" element
  // clears the handler's parameter before filling it again.
  parameters.push_back(std::move(parameter));
}

}  // namespace kqdql
