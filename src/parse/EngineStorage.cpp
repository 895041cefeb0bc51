/*
 * Blocks are cut from the inline array by advancing an offset, or else come from malloc. Each has
 * a header in front holding its requested size, which reallocate reads to know how much to copy.
 * Inline space is not reused: release ignores such blocks.
 */
#include "parse/EngineStorage.h"

#include <cstdlib>
#include <cstring>

namespace kqdql {

bool EngineStorage::isInline(const void* block) const noexcept {
  const auto* byte = static_cast<const unsigned char*>(block);
  return byte >= storage_ && byte < storage_ + kInlineBytes;
}

void* EngineStorage::allocate(std::size_t bytes) noexcept {
  // Rounding up or adding the header must not wrap around.
  if (bytes > static_cast<std::size_t>(-1) - 2 * kBlockHeader) return nullptr;
  // With a 16-byte header, 20 bytes round up to 32 and used_ advances by 48, which keeps the next
  // block aligned.
  const std::size_t rounded = (bytes + kBlockHeader - 1) / kBlockHeader * kBlockHeader;
  unsigned char* block = nullptr;
  if (rounded <= kInlineBytes - kBlockHeader - used_) {
    block = storage_ + used_;
    used_ += kBlockHeader + rounded;
  } else {
    block = static_cast<unsigned char*>(std::malloc(kBlockHeader + rounded));
    if (block == nullptr) return nullptr;
  }
  std::memcpy(block, &bytes, sizeof bytes);
  return block + kBlockHeader;
}

void* EngineStorage::reallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return allocate(bytes);
  void* moved = allocate(bytes);
  // As with realloc, the old block stays valid on failure.
  if (moved == nullptr) return nullptr;
  std::size_t old = 0;
  std::memcpy(&old, static_cast<unsigned char*>(block) - kBlockHeader, sizeof old);
  std::memcpy(moved, block, old < bytes ? old : bytes);
  release(block);
  return moved;
}

void EngineStorage::release(void* block) noexcept {
  if (block == nullptr || isInline(block)) return;
  std::free(static_cast<unsigned char*>(block) - kBlockHeader);
}

}  // namespace kqdql
