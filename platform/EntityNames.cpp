/*
 * Keeps a set of names in one table probed slot after slot: insert and contains both hash the
 * name, and slotOf walks from the hash's low bits to the slot holding it or to the first empty
 * one. No entry is removed, so an empty slot proves a name absent.
 */
#include "EntityNames.h"

#include <stdexcept>

namespace kqdql {
namespace {

// The hash's upper bits: the slot comes from its lower ones.
std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

}  // namespace

bool EntityNames::insert(std::string_view name) {
  // Growing must come before the probe: slotOf needs an empty slot to stop at, and growing later
  // would invalidate the slot reference. With 32 entries in 64 slots, 33 * 2 = 66 doubles the
  // table to 128.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint64_t hash = SeededHash::spread(hash_(name));
  Slot& slot = slots_[slotOf(name, hash)];
  if (slot.entry != 0) return false;
  if (entries_.size() >= UINT32_MAX) throw std::length_error("too many entity names");
  entries_.push_back(Entry{hash, names_.size(), name.size()});
  names_.append(name);
  slot = Slot{tagOf(hash), static_cast<std::uint32_t>(entries_.size())};
  return true;
}

bool EntityNames::contains(std::string_view name) const {
  // With no slots the mask in slotOf would wrap around.
  if (slots_.empty()) return false;
  return slots_[slotOf(name, SeededHash::spread(hash_(name)))].entry != 0;
}

std::size_t EntityNames::slotOf(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = tagOf(hash);
  const std::string_view names(names_);
  for (auto at = static_cast<std::size_t>(hash & mask);; at = (at + 1) & mask) {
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
    const std::uint64_t hash = entries_[index].hash;
    auto at = static_cast<std::size_t>(hash & mask);
    while (slots_[at].entry != 0) at = (at + 1) & mask;
    slots_[at] = Slot{tagOf(hash), static_cast<std::uint32_t>(index + 1)};
  }
}

}  // namespace kqdql
