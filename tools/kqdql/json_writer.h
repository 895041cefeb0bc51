// JsonWriter: builds one JSON text, member by member.
//
// Strings are taken as bytes: valid UTF-8 passes through, control
// characters, quotes and backslashes are escaped, and every byte sequence
// that is not valid UTF-8 becomes one U+FFFD, so the result is always valid
// JSON whatever the library hands back.
#ifndef KQDQL_TOOLS_JSON_WRITER_H
#define KQDQL_TOOLS_JSON_WRITER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kqdql::cli {

// Appends bytes to out as a quoted JSON string.
void appendJsonString(std::string& out, std::string_view bytes);

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // Names the next value of the enclosing object.
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view bytes);
  JsonWriter& boolean(bool value);
  JsonWriter& integer(std::int64_t value);
  JsonWriter& null();

  const std::string& text() const { return out_; }

 private:
  // Writes the comma that separates this value from the one before it.
  void beginValue();

  std::string out_;
  // One entry per open object or array: whether it already holds a value.
  std::vector<bool> hasValue_;
  bool afterKey_ = false;
};

}  // namespace kqdql::cli

#endif
