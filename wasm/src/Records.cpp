/*
 * Packs numbers and text bytes into one malloc block and reads such a block back through two
 * cursors, one for each stream. A text takes its length from the numbers and its bytes from the
 * texts, so both cursors advance together. Once a read fails, the reader stays failed.
 */
#include "Records.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace kqdql::wasm {

namespace {

constexpr std::size_t kHeader = 2 * sizeof(std::int32_t);
// The header stores both counts as signed 32-bit numbers, so neither may exceed this.
constexpr std::size_t kLimit = std::numeric_limits<std::int32_t>::max();

}  // namespace

void RecordWriter::number(std::int64_t value) {
  // Places and lengths in a module's memory always fit.
  numbers_.push_back(static_cast<std::int32_t>(value));
}

void RecordWriter::text(const char* bytes, std::size_t count) {
  number(static_cast<std::int64_t>(count));
  texts_.append(bytes, count);
}

// Copies the streams, so the writer keeps its contents and the caller owns the block.
std::uint8_t* RecordWriter::release() const {
  if (numbers_.size() > kLimit / sizeof(std::int32_t) || texts_.size() > kLimit) return nullptr;
  const std::size_t numberBytes = numbers_.size() * sizeof(std::int32_t);
  auto* block = static_cast<std::uint8_t*>(std::malloc(kHeader + numberBytes + texts_.size()));
  if (block == nullptr) return nullptr;
  const std::int32_t counts[2] = {static_cast<std::int32_t>(numbers_.size()),
                                  static_cast<std::int32_t>(texts_.size())};
  std::memcpy(block, counts, kHeader);
  // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
  if (numberBytes > 0) std::memcpy(block + kHeader, numbers_.data(), numberBytes);
  if (!texts_.empty()) std::memcpy(block + kHeader + numberBytes, texts_.data(), texts_.size());
  return block;
}

// Keeps pointers into block, which must outlive the reader. With 3 numbers, the texts start at
// byte 8 + 3 * 4 = 20. On failure the counts stay 0, so later reads fail too.
RecordReader::RecordReader(const std::uint8_t* block) {
  if (block == nullptr) {
    failed_ = true;
    return;
  }
  std::int32_t counts[2];
  std::memcpy(counts, block, kHeader);
  if (counts[0] < 0 || counts[1] < 0) {
    failed_ = true;
    return;
  }
  numberCount_ = static_cast<std::size_t>(counts[0]);
  textLength_ = static_cast<std::size_t>(counts[1]);
  numbers_ = block + kHeader;
  texts_ = reinterpret_cast<const char*>(block + kHeader + numberCount_ * sizeof(std::int32_t));
}

std::int32_t RecordReader::number() {
  if (nextNumber_ >= numberCount_) {
    failed_ = true;
    return 0;
  }
  std::int32_t value;
  std::memcpy(&value, numbers_ + nextNumber_++ * sizeof value, sizeof value);
  return value;
}

// nextText_ never passes textLength_, so the subtraction cannot wrap. After a failed number() the
// length is 0 and the text empty.
kq_utf8string RecordReader::text() {
  const std::int32_t length = number();
  if (length < 0 || static_cast<std::size_t>(length) > textLength_ - nextText_) {
    failed_ = true;
    return kq_utf8string();
  }
  kq_utf8string value(texts_ + nextText_, static_cast<std::size_t>(length));
  nextText_ += static_cast<std::size_t>(length);
  return value;
}

std::size_t RecordReader::count() {
  const std::int32_t value = number();
  // Every item takes at least one number.
  if (value < 0 || static_cast<std::size_t>(value) > numberCount_ - nextNumber_) {
    failed_ = true;
    return 0;
  }
  return static_cast<std::size_t>(value);
}

}  // namespace kqdql::wasm
