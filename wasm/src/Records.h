// The form in which values cross between JavaScript and the module: a
// block of memory holding a count of 32-bit numbers, a count of text
// bytes, the numbers, then the bytes. Each text is a number (its length)
// in the number stream and its bytes in the text stream; a list is its
// count followed by its items. Both sides read and write the fields in
// one agreed order (see kqdql.mjs beside this folder).
#ifndef KQDQL_WASM_RECORDS_H
#define KQDQL_WASM_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kq_utf8string.h"

namespace kqdql::wasm {

class RecordWriter {
 public:
  void number(std::int64_t value);
  void flag(bool value) { number(value ? 1 : 0); }
  void text(const kq_utf8string& value) { text(value.data(), value.length()); }
  void text(const char* bytes, std::size_t count);

  // The block, allocated with malloc for JavaScript to read and free;
  // null when memory runs out.
  std::uint8_t* release() const;

 private:
  std::vector<std::int32_t> numbers_;
  std::string texts_;
};

// Reads a block written by JavaScript. Reading past its end gives zeros
// and empty texts and marks the reader failed.
class RecordReader {
 public:
  explicit RecordReader(const std::uint8_t* block);

  std::int32_t number();
  bool flag() { return number() != 0; }
  kq_utf8string text();
  // A count of items that could all still be in the block.
  std::size_t count();
  bool failed() const { return failed_; }

 private:
  const std::uint8_t* numbers_ = nullptr;
  std::size_t numberCount_ = 0;
  const char* texts_ = nullptr;
  std::size_t textLength_ = 0;
  std::size_t nextNumber_ = 0;
  std::size_t nextText_ = 0;
  bool failed_ = false;
};

}  // namespace kqdql::wasm

#endif
