// JsonWriter: builds one JSON text, member by member, in memory or
// written out as it goes.
//
// Strings are taken as bytes: valid UTF-8 passes through, control
// characters, quotes and backslashes are escaped, and every byte sequence
// that is not valid UTF-8 becomes one U+FFFD, so the result is always valid
// JSON whatever the library hands back.
#ifndef KQDQL_TOOLS_JSON_WRITER_H
#define KQDQL_TOOLS_JSON_WRITER_H

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kqdql::cli {

// Appends bytes to out as a quoted JSON string.
void appendJsonString(std::string& out, std::string_view bytes);

class JsonWriter {
 public:
  // The text is kept, whole, in text().
  JsonWriter() = default;
  // The text goes to sink as it grows, so that only a small part of it is
  // ever held; flush() writes what is left.
  explicit JsonWriter(std::ostream& sink) : sink_(&sink) {}

  void flush();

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

  // The text, or with a sink what is not yet written.
  const std::string& text() const { return out_; }

 private:
  // Writes the comma that separates this value from the one before it.
  void beginValue();
  // Hands a full buffer to the sink.
  void spill();

  std::ostream* sink_ = nullptr;
  std::string out_;
  // One entry per open object or array: whether it already holds a value.
  std::vector<bool> hasValue_;
  bool afterKey_ = false;
};

}  // namespace kqdql::cli

#endif
