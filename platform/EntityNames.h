// EntityNames: the set of general entity names a document declares, kept
// flat: the names one after another in one buffer, and an open-addressed
// table of their places. Learning or finding a name costs a probe or two
// and no allocation of its own, however many names there are. The names
// come from the document, so they are hashed with a seeded hash: no
// document can pile its names into one run of slots.
#ifndef KQDQL_PLATFORM_ENTITYNAMES_H
#define KQDQL_PLATFORM_ENTITYNAMES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SeededHash.h"

namespace kqdql {

class EntityNames {
 public:
  // Adds name; false when it was there already.
  bool insert(std::string_view name);
  bool contains(std::string_view name) const;

 private:
  struct Entry {
    std::uint64_t hash;
    std::size_t offset;  // in names_
    std::size_t length;
  };
  // A slot is small, so that the table stays in cache as long as it can:
  // part of the hash, to pass most other names by, and its entry's number.
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;  // from 1; 0 when the slot is empty
  };

  // The slot that holds name, or the empty one where it would go.
  std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
  // Doubles the table, which stays at most half full.
  void grow();

  SeededHash hash_;
  std::string names_;
  std::vector<Entry> entries_;  // in the order the names came
  std::vector<Slot> slots_;     // a power of two of them, or none
};

}  // namespace kqdql

#endif
