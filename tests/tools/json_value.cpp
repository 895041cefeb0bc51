/*
 * Turns JSON text into a JsonValue tree by recursive descent and looks up members and items in the
 * result. A Reader walks the text once with a single position: the first character of a value
 * picks the method that reads it, and arrays and objects call back into the value reader for their
 * contents. Each step returns false on an error, which stops the whole read with a message and the
 * byte position reached. Lookups throw std::out_of_range when nothing matches.
 */
#include "json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace kqdql::test {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // A failed read never rewinds, so the reported byte is where reading stopped, which can lie just
  // past the offending character. On success error is left untouched.
  bool readDocument(JsonValue& value, std::string& error) {
    if (!readValue(value, 0)) {
      error = error_ + " at byte " + std::to_string(pos_);
      return false;
    }
    skipBlanks();
    if (pos_ != text_.size()) {
      error = "trailing text at byte " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  // The outermost value has depth 0 and the check is depth > 64, so 65 nested arrays pass if the
  // innermost is empty, while a value inside that one fails. This bounds the recursion.
  static constexpr int kMaxDepth = 64;

  bool fail(const char* message) {
    error_ = message;
    return false;
  }

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Moves on only on a full match. Near the end substr yields a shorter piece that compares
  // unequal, so no length check is needed, but pos_ must never exceed the text size or substr
  // throws.
  bool consume(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Expects a freshly constructed value: the branches for null and false leave fields at their
  // defaults, and objects, arrays and strings append to what is there.
  bool readValue(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    skipBlanks();
    if (pos_ >= text_.size()) return fail("value expected");
    const char c = text_[pos_];
    if (c == '{') return readObject(value, depth);
    if (c == '[') return readArray(value, depth);
    if (c == '"') {
      value.type = JsonValue::Type::String;
      return readString(value.string);
    }
    if (consume("true")) {
      value.type = JsonValue::Type::Boolean;
      value.boolean = true;
      return true;
    }
    if (consume("false")) {
      value.type = JsonValue::Type::Boolean;
      return true;
    }
    if (consume("null")) return true;
    // Everything else is tried as a number, so a stray character, such as the ] after a trailing
    // comma, ends as "value expected".
    return readNumber(value);
  }

  bool readObject(JsonValue& value, int depth) {
    value.type = JsonValue::Type::Object;
    ++pos_;
    skipBlanks();
    if (consume("}")) return true;
    for (;;) {
      skipBlanks();
      std::string key;
      if (pos_ >= text_.size() || text_[pos_] != '"') return fail("member name expected");
      if (!readString(key)) return false;
      skipBlanks();
      if (!consume(":")) return fail("colon expected");
      JsonValue member;
      if (!readValue(member, depth + 1)) return false;
      // Members keep their order in the text, and a repeated name is stored again instead of
      // replacing the first.
      value.members.emplace_back(std::move(key), std::move(member));
      skipBlanks();
      if (consume("}")) return true;
      if (!consume(",")) return fail("comma or } expected");
    }
  }

  bool readArray(JsonValue& value, int depth) {
    value.type = JsonValue::Type::Array;
    ++pos_;
    skipBlanks();
    if (consume("]")) return true;
    for (;;) {
      JsonValue item;
      if (!readValue(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
      skipBlanks();
      if (consume("]")) return true;
      if (!consume(",")) return fail("comma or ] expected");
    }
  }

  bool readNumber(JsonValue& value) {
    const std::size_t start = pos_;
    auto digits = [this] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ > from;
    };
    consume("-");
    // After a 0 no more integer digits are taken: in "01" the 1 stays unread and the caller
    // rejects it as trailing text or a missing comma.
    if (consume("0")) {
      // no leading zeros
    } else if (!digits()) {
      return fail("value expected");
    }
    if (consume(".") && !digits()) return fail("digits expected after '.'");
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (!consume("+")) consume("-");
      if (!digits()) return fail("digits expected in exponent");
    }
    value.type = JsonValue::Type::Number;
    // strtod needs a terminated string, which a view into the text does not provide, hence the
    // copy.
    value.number = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }

  bool readHex4(unsigned& unit) {
    if (pos_ + 4 > text_.size()) return fail("four hex digits expected");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') {
        unit |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        unit |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        unit |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return fail("hex digit expected");
      }
    }
    return true;
  }

  // Expects a code up to 0x10FFFF that is no surrogate, which readEscape ensures. For example 0xE9
  // gives 0xC3 0xA9.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool readEscape(std::string& out) {
    if (pos_ >= text_.size()) return fail("escape expected");
    const char c = text_[pos_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return fail("unknown escape");
    }
    unsigned unit = 0;
    if (!readHex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone low surrogate");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      unsigned low = 0;
      // A failure inside readHex4 also ends up here, and its message is replaced by this one.
      if (!consume("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF)
        return fail("lone high surrogate");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, unit);
    return true;
  }

  // One UTF-8 sequence of a string's content, checked on its decoded value.
  bool readUtf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(text_[pos_]);
    std::size_t length = 0;
    unsigned code = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      code = lead & 0x07;
    } else {
      return fail("invalid UTF-8 lead byte");
    }
    // pos_ stays on the lead byte until the whole sequence is accepted, so errors here point at
    // its start.
    if (pos_ + length > text_.size()) return fail("truncated UTF-8 sequence");
    for (std::size_t i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(text_[pos_ + i]);
      if ((byte & 0xC0) != 0x80) return fail("invalid UTF-8 continuation byte");
      code = (code << 6) | (byte & 0x3F);
    }
    // Indexed by sequence length; entries 0 and 1 are only padding. The bytes C0 80 decode to 0,
    // below the 0x80 that two bytes require, and are refused.
    static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length]) return fail("overlong UTF-8 sequence");
    if (code >= 0xD800 && code <= 0xDFFF) return fail("UTF-8 encoded surrogate");
    if (code > 0x10FFFF) return fail("UTF-8 sequence beyond U+10FFFF");
    out.append(text_.data() + pos_, length);
    pos_ += length;
    return true;
  }

  bool readString(std::string& out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= text_.size()) return fail("unterminated string");
      // Unsigned, because where char is signed, bytes from 0x80 up would be negative and be taken
      // for control characters.
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return fail("raw control character in string");
      if (c == '\\') {
        ++pos_;
        if (!readEscape(out)) return false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++pos_;
      } else if (!readUtf8(out)) {
        return false;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

bool JsonValue::has(std::string_view key) const {
  for (const auto& member : members)
    if (member.first == key) return true;
  return false;
}

// With repeated names the first one wins. A value without members, such as an array or a number,
// throws like an object that lacks the key.
const JsonValue& JsonValue::at(std::string_view key) const {
  for (const auto& member : members)
    if (member.first == key) return member.second;
  throw std::out_of_range("no JSON member \"" + std::string(key) + "\"");
}

const JsonValue& JsonValue::at(std::size_t index) const {
  if (index >= items.size()) throw std::out_of_range("no JSON item " + std::to_string(index));
  return items[index];
}

// Clears value first, so nothing from an earlier read remains. After a failure it may hold the
// part read so far.
bool parseJson(std::string_view text, JsonValue& value, std::string& error) {
  value = JsonValue();
  return Reader(text).readDocument(value, error);
}

}  // namespace kqdql::test
