#include "SeededHash.h"

#include <chrono>

namespace kqdql {

SeededHash::SeededHash() noexcept {
  auto seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      reinterpret_cast<std::uintptr_t>(this);
  seed = spread(seed);
  // Away from the small values whose powers stay small.
  constexpr std::uint64_t kSmallest = 1000003;
  base_ = kSmallest + seed % (kModulus - 2 * kSmallest);
}

}  // namespace kqdql
