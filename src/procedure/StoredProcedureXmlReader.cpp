// The reading side of StoredProcedureXmlHandler: each start tag of the
// document fills the bound target. The element and attribute names are
// compared in the width they arrive in, UTF-16 from StartElementHandler or
// UTF-8 straight from the parser; both take the same steps.
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
constexpr const char* kNoParameter = "parameter pointer is null";
constexpr const char* kInvalidParameter = "invalid xml parameter definition";
constexpr const char* kNoProcedureForParameter = "invalid procedure to catch parameter data";

template <typename Char>
bool isSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal integer as the C library reads one: leading white space, an
// optional sign, then the digits up to the first other character; 0 when
// there are none. Values beyond the 32-bit range are clamped to it.
template <typename Char>
std::int32_t readDecimal(const Char* text) {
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

template <typename Char>
bool isEmpty(const Char* text) {
  return text == nullptr || *text == Char{0};
}

}  // namespace

bool StoredProcedureXmlHandler::parseText(const kq_utf8string& text) {
  try {
    const char* bytes = text.c_str();
    std::size_t count = std::strlen(bytes);
    // Parse counts in unsigned: a longer text goes in parts.
    constexpr std::size_t kMaxPart = UINT_MAX;
    while (count > kMaxPart) {
      if (!Parse(bytes, static_cast<unsigned>(kMaxPart), false)) return false;
      bytes += kMaxPart;
      count -= kMaxPart;
    }
    return Parse(bytes, static_cast<unsigned>(count), true);
  } catch (...) {
    return false;
  }
}

void StoredProcedureXmlHandler::StartElementHandler(const char16_t* elementName,
                                                    const char16_t** attributes) {
  startElement(elementName, attributes);
}

void StoredProcedureXmlHandler::StartElementHandlerUtf8(const char* elementName,
                                                        const char** attributes) {
  startElement(elementName, attributes);
}

const kq_utf8string& StoredProcedureXmlHandler::utf8(const char* value) {
  if (value == nullptr) {
    scratch_.clear();
  } else {
    scratch_.str().assign(value, std::strlen(value));
  }
  return scratch_;
}

const kq_utf8string& StoredProcedureXmlHandler::utf8(const char16_t* value) {
  scratch_.clear();
  if (value != nullptr) {
    utf::appendUtf16AsUtf8(scratch_.str(), value, std::char_traits<char16_t>::length(value));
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

template <typename Char>
void StoredProcedureXmlHandler::startElement(const Char* elementName, const Char** attributes) {
  using Names = XmlNames<Char>;
  if (elementName == nullptr) return;
  static constexpr const Char* kNoAttributes[] = {nullptr};
  if (attributes == nullptr) attributes = const_cast<const Char**>(kNoAttributes);

  if (isXmlName(elementName, Names::procedure)) {
    readProcedure(attributes);
  } else if (isXmlName(elementName, Names::option)) {
    readOption(attributes);
  } else if (isXmlName(elementName, Names::parameter)) {
    readParameter(attributes);
  }
}

template <typename Char>
void StoredProcedureXmlHandler::readProcedure(const Char** attributes) {
  using Names = XmlNames<Char>;
  if (procedure_ == nullptr) throw std::runtime_error(kNoProcedure);

  KQStoredProcedure& procedure = *procedure_;
  for (const Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const Char* name = attribute[0];
    const Char* value = attribute[1];
    if (isXmlName(name, Names::uid)) {
      procedure.uid(utf8(value));
    } else if (isXmlName(name, Names::name)) {
      procedure.name(utf8(value));
    } else if (isXmlName(name, Names::type)) {
      procedure.type(utf8(value));
    } else if (isXmlName(name, Names::owner)) {
      procedure.owner(utf8(value));
    } else if (isXmlName(name, Names::qualifier)) {
      procedure.qualifier(utf8(value));
    }
  }
  if (!procedureIsValid()) throw invalid_xml_data(kInvalidProcedure);
}

template <typename Char>
void StoredProcedureXmlHandler::readOption(const Char** attributes) {
  using Names = XmlNames<Char>;
  if (procedure_ == nullptr || !procedureIsValid()) {
    throw std::runtime_error(kNoProcedureForOption);
  }

  const Char* optionName = nullptr;
  const Char* optionValue = nullptr;
  for (const Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    if (isXmlName(attribute[0], Names::name)) {
      optionName = attribute[1];
    } else if (isXmlName(attribute[0], Names::value)) {
      optionValue = attribute[1];
    }
  }
  if (isEmpty(optionName) || isEmpty(optionValue)) throw invalid_xml_data(kInvalidOption);

  // Other options are accepted and ignored.
  if (isXmlName(optionName, Names::activeFlux)) procedure_->activeFlux(readDecimal(optionValue));
}

template <typename Char>
void StoredProcedureXmlHandler::readParameter(const Char** attributes) {
  using Names = XmlNames<Char>;
  if (parameter_ == nullptr) {
    // One parameter serves every "Parameter" element of the document.
    parameter_ = new (std::nothrow) Parameter(KQStoredProcedure::Default);
    if (parameter_ == nullptr) throw std::runtime_error(kNoParameter);
    ownsParameter_ = true;
  }

  Parameter& parameter = *parameter_;
  parameter.clear();
  for (const Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const Char* name = attribute[0];
    const Char* value = attribute[1];
    if (isXmlName(name, Names::name)) {
      parameter.name(utf8(value));
    } else if (isXmlName(name, Names::type)) {
      parameter.type(typeFromName(value), false);  // no format preset
    } else if (isXmlName(name, Names::mode)) {
      parameter.mode(modeFromName(value));
    } else if (isXmlName(name, Names::value)) {
      parameter.value(utf8(value));
    } else if (isXmlName(name, Names::prompt)) {
      parameter.prompt(utf8(value));
    } else if (isXmlName(name, Names::formatString)) {
      parameter.formatString(utf8(value));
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
