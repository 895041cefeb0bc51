#include "EntityNames.h"

#include <functional>
#include <stdexcept>

namespace kqdql {
namespace {

std::uint32_t tagOf(std::size_t hash) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

}  // namespace

bool EntityNames::insert(std::string_view name) {
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t hash = std::hash<std::string_view>{}(name);
  Slot& slot = slots_[slotOf(name, hash)];
  if (slot.entry != 0) return false;
  if (entries_.size() >= UINT32_MAX) throw std::length_error("too many entity names");
  entries_.push_back(Entry{hash, names_.size(), name.size()});
  names_.append(name);
  slot = Slot{tagOf(hash), static_cast<std::uint32_t>(entries_.size())};
  return true;
}

bool EntityNames::contains(std::string_view name) const {
  if (slots_.empty()) return false;
  return slots_[slotOf(name, std::hash<std::string_view>{}(name))].entry != 0;
}

std::size_t EntityNames::slotOf(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = tagOf(hash);
  const std::string_view names(names_);
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.entry == 0) return at;
    if (slot.tag != tag) continue;
    const Entry& entry = entries_[slot.entry - 1];
    if (entry.hash == hash && names.substr(entry.offset, entry.length) == name) return at;
  }
}

void EntityNames::grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, Slot());
  const std::size_t mask = slots_.size() - 1;
  // The entries are read in order; only the table is written at random.
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const std::size_t hash = entries_[index].hash;
    std::size_t at = hash & mask;
    while (slots_[at].entry != 0) at = (at + 1) & mask;
    slots_[at] = Slot{tagOf(hash), static_cast<std::uint32_t>(index + 1)};
  }
}

}  // namespace kqdql
