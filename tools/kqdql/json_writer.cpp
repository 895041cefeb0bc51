/*
 * Builds JSON text in out_ and, when a sink is set, moves it there in large pieces. Values, keys
 * and opening brackets all go through beginValue(), which first spills a full buffer and then
 * settles the comma from hasValue_ and afterKey_. The caller keeps begin and end calls paired and
 * names each member with key() before its value. With a sink, the caller must also finish with
 * flush(), as the last piece is not written otherwise.
 */
#include "json_writer.h"

namespace kqdql::cli {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0.
// *validPrefix receives how many bytes form the longest prefix that could
// still have begun a well-formed sequence (at least 1), so that each broken
// sequence is replaced once.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t* validPrefix) {
  // bytes must not be empty; appendJsonString() calls this only while pos is inside the text.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;   // no overlong forms
    if (lead == 0xED) secondHigh = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;   // no overlong forms
    if (lead == 0xF4) secondHigh = 0x8F;  // nothing above U+10FFFF
  }
  *validPrefix = 1;
  if (length == 0) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    // Text that ends early: E2 82 at the end leaves *validPrefix at 2, so both bytes together
    // become one replacement.
    if (i >= bytes.size()) return 0;
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Only the second byte has a narrowed range. ED A0 80 fails there with a prefix of 1, so A0
    // and 80 are then judged on their own.
    const bool fits = i == 1 ? byte >= secondLow && byte <= secondHigh : isContinuation(byte);
    if (!fits) return 0;
    *validPrefix = i + 1;
  }
  return length;
}

void appendEscapedControl(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
  }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (byte < 0x80) {
      if (byte < 0x20) {
        appendEscapedControl(out, byte);
      } else if (byte == '"' || byte == '\\') {
        out += '\\';
        out += static_cast<char>(byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++pos;
      continue;
    }
    std::size_t validPrefix = 1;
    const std::size_t length = utf8SequenceLength(bytes.substr(pos), &validPrefix);
    if (length == 0) {
      out += "\\ufffd";
      // validPrefix is at least 1, so the loop moves on even over a byte that can begin nothing.
      pos += validPrefix;
    } else {
      out.append(bytes.data() + pos, length);
      pos += length;
    }
  }
  out += '"';
}

void JsonWriter::flush() {
  // Without a sink the text must stay in out_, since text() returns it whole.
  if (sink_ == nullptr) return;
  sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
  out_.clear();
}

void JsonWriter::spill() {
  constexpr std::size_t kBuffered = std::size_t{1} << 16;
  if (out_.size() >= kBuffered) flush();
}

void JsonWriter::beginValue() {
  spill();
  // The comma, if one was due, was written before the key, so the value after it gets none.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasValue_.empty()) {
    // For [1,2] the entry is false at 1, which writes no comma and sets it; at 2 it is true and
    // the comma comes first.
    if (hasValue_.back()) out_ += ',';
    hasValue_.back() = true;
  }
}

JsonWriter& JsonWriter::beginObject() {
  beginValue();
  out_ += '{';
  hasValue_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  // Needs an open object. The parent's entry was already set when this object began, so a
  // following sibling gets its comma.
  hasValue_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beginValue();
  out_ += '[';
  hasValue_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  hasValue_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beginValue();
  appendJsonString(out_, name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view bytes) {
  beginValue();
  appendJsonString(out_, bytes);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  beginValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t value) {
  beginValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::null() {
  beginValue();
  out_ += "null";
  return *this;
}

}  // namespace kqdql::cli
