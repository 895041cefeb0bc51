// EngineStorage: where the flex engine of one QueryScanner gets its blocks.
//
// The engine allocates three small blocks to start a scan (its state, its
// buffer record and its buffer stack). They come from storage inside this
// object, so that starting a scan costs no heap allocation: that buys 8% of
// the instructions of parsing a short query (Q1, SELECT a FROM t: 4.55k to
// 4.19k), 3.1% of Q2, 4.1% of Q5. What does not fit goes to the heap.
#ifndef KQDQL_PARSE_ENGINESTORAGE_H
#define KQDQL_PARSE_ENGINESTORAGE_H

#include <cstddef>

namespace kqdql {

class EngineStorage {
 public:
  EngineStorage() = default;
  EngineStorage(const EngineStorage&) = delete;
  EngineStorage& operator=(const EngineStorage&) = delete;

  // As malloc, realloc and free; null when the heap refuses. Blocks in
  // the inline storage go with the object.
  void* allocate(std::size_t bytes) noexcept;
  void* reallocate(void* block, std::size_t bytes) noexcept;
  void release(void* block) noexcept;

 private:
  // Before each block: its size, padded to keep blocks aligned.
  static constexpr std::size_t kBlockHeader = alignof(std::max_align_t);
  static constexpr std::size_t kInlineBytes = 512;
  bool isInline(const void* block) const noexcept;

  alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
  std::size_t used_ = 0;
};

}  // namespace kqdql

#endif
