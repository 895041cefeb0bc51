// KQStoredProcedure::Parameter: one parameter of a procedure call.
#include "KQStoredProcedure.h"
#include "procedure/StripQuotes.h"

using Parameter = KQStoredProcedure::Parameter;

// Goes through the setter so that a change of type also presets the format: Date gives
// "yyyy-MM-dd".
Parameter::Parameter(const ParamType& type) { this->type(type, true); }

Parameter::Parameter(const kq_utf8string& name, const ParamType& type) : Parameter(type) {
  if (!name.empty()) name_ = name;
}

Parameter::Parameter(const kq_utf8string& name, const ParamType& type, const kq_utf8string& value)
    : Parameter(name, type) {
  // The setter strips quotes from the value, while the name above is stored as given.
  if (!value.empty()) this->value(value);
}

// A copy takes the fields as they are, without presetting or stripping,
// and starts with an empty cached text.
Parameter::Parameter(const Parameter& other)
    : name_(other.name_),
      value_(other.value_),
      prompt_(other.prompt_),
      mode_(other.mode_),
      type_(other.type_),
      formatString_(other.formatString_) {}

// The cached text is not taken over, so the new parameter starts without one, as a copy does.
Parameter::Parameter(Parameter&& other) noexcept
    : name_(std::move(other.name_)),
      value_(std::move(other.value_)),
      prompt_(std::move(other.prompt_)),
      mode_(other.mode_),
      type_(other.type_),
      formatString_(std::move(other.formatString_)) {}

Parameter& Parameter::operator=(const Parameter& other) {
  if (this != &other) {
    name_ = other.name_;
    value_ = other.value_;
    prompt_ = other.prompt_;
    mode_ = other.mode_;
    type_ = other.type_;
    formatString_ = other.formatString_;
  }
  // Emptied even on self-assignment. The member toString() returns a reference to this cache, so a
  // text obtained from it earlier changes here.
  textCache_.clear();
  return *this;
}

Parameter& Parameter::operator=(Parameter&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    value_ = std::move(other.value_);
    prompt_ = std::move(other.prompt_);
    mode_ = other.mode_;
    type_ = other.type_;
    formatString_ = std::move(other.formatString_);
  }
  textCache_.clear();
  return *this;
}

// The cached text takes no part, so having called toString() does not make equal parameters
// differ.
bool Parameter::operator==(const Parameter& other) const {
  return name_ == other.name_ && type_ == other.type_ && mode_ == other.mode_ &&
         value_ == other.value_ && prompt_ == other.prompt_ && formatString_ == other.formatString_;
}

void Parameter::value(const kq_utf8string& text) {
  value_ = text;
  kqdql::stripQuotes(value_);
}

void Parameter::prompt(const kq_utf8string& text) {
  prompt_ = text;
  kqdql::stripQuotes(prompt_);
}

void Parameter::type(const ParamType& value, bool resetFormat) {
  // An unchanged type returns before the preset, so a format set by hand survives setting the same
  // type again, even with resetFormat.
  if (value == type_) return;
  type_ = value;
  if (resetFormat) defaultFormatString(value, formatString_);
}

// Sets type_ directly, since the format is emptied here anyway. The XML reader calls this before
// each "Parameter" element, so nothing carries over from the one before.
void Parameter::clear() {
  type_ = Default;
  mode_ = In;
  name_.clear();
  value_.clear();
  prompt_.clear();
  formatString_.clear();
  textCache_.clear();
}

// An empty value is accepted only for a RefCursor or in mode Out; an InOut parameter of another
// type needs one.
bool Parameter::isValid() const {
  return !name_.empty() && (!value_.empty() || type_ == RefCursor || mode_ == Out);
}

// A type without a preset leaves out empty, so changing from Date to such a type with resetFormat
// drops the date format. The result is true for every type.
bool Parameter::defaultFormatString(const ParamType& type, kq_utf8string& out) {
  out.clear();
  switch (type) {
    case Time:
      out = "HH:mm:ss";
      break;
    case Date:
      out = "yyyy-MM-dd";
      break;
    case TimeStamp:
      out = "yyyy-MM-dd HH:mm:ss.0";
      break;
    default:
      break;
  }
  return true;
}
