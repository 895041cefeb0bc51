// SeededHash: a hash of byte strings that no input can be made to collide
// on, for tables that hostile documents fill. A string is the polynomial
// of its bytes at a base drawn afresh for each hash object, modulo the
// prime 2^61 - 1: two different strings of at most n bytes share a hash
// with a chance of at most n in 2^61, whatever their bytes.
#ifndef KQDQL_PLATFORM_SEEDEDHASH_H
#define KQDQL_PLATFORM_SEEDEDHASH_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kqdql {

class SeededHash {
 public:
  static constexpr std::uint64_t kModulus = (std::uint64_t{1} << 61) - 1;

  // Draws the base from the clock and the object's address.
  SeededHash() noexcept;

  // The hash of bytes, below kModulus.
  std::uint64_t operator()(std::string_view bytes) const noexcept {
    std::uint64_t hash = 0;
    // Each byte counts from 1, so that a zero byte is not lost at the start.
    for (const char byte : bytes) {
      hash = add(multiply(hash, base_), static_cast<unsigned char>(byte) + 1u);
    }
    return hash;
  }

  // hash with its bits spread over all 64, for a table that takes slots
  // from some of them: texts that differ only in their last byte have
  // hashes a small number apart, which would fill neighbouring slots. One
  // to one, so it makes no hashes equal.
  static std::uint64_t spread(std::uint64_t hash) noexcept {
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9u;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebu;
    return hash ^ (hash >> 31);
  }

 private:
  static std::uint64_t add(std::uint64_t a, std::uint64_t b) noexcept {
    const std::uint64_t sum = a + b;
    return sum >= kModulus ? sum - kModulus : sum;
  }
  static std::uint64_t multiply(std::uint64_t a, std::uint64_t b) noexcept {
    __extension__ typedef unsigned __int128 Wide;
    const Wide product = static_cast<Wide>(a) * b;
    const std::uint64_t low = static_cast<std::uint64_t>(product) & kModulus;
    const std::uint64_t high = static_cast<std::uint64_t>(product >> 61);
    return add(low, high);
  }

  std::uint64_t base_;
};

}  // namespace kqdql

#endif
