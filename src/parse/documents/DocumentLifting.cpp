// The scan text: the lifted documents replaced, one after another, by
// their placeholders, in one pass over the start markers.
//
// Replacing every occurrence of document 0, then of document 1, and so on
// would take a pass over the text per document. The same result comes
// from three facts about the text as it stands between two replacements:
//
// - An occurrence of a document starts with "<Procedure" and ends with
//   ">", and a placeholder holds neither "<" nor ">". So an occurrence
//   starts on a start marker of the original text that no replacement has
//   covered: the text is always the original with some disjoint stretches,
//   each starting on a marker, replaced by one placeholder.
// - Inserted text is never searched again, so an occurrence holds no
//   placeholder: it is the original text at its marker, and a marker whose
//   extent (the end the document search would give there) a replacement
//   has cut into can hold no occurrence any more.
// - Where a document ends follows from its own bytes. So at a start
//   marker at most one document can occur: the one as long as the
//   marker's own extent.
//
// Hence each marker's original extent is grouped once, by hash, with the
// documents of the same text; a document is matched against its group's
// markers that still stand untouched, and a replacement takes out the
// markers whose extent it cuts into. The cost is O(n log n) in the length
// of the text for every text.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>

#include "parse/documents/DocumentLifting.h"

namespace kqdql {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::size_t kUnending = static_cast<std::size_t>(-1);

// Where the extent of each start marker ends, as the document search would
// find it: behind the first ">" outside quotes when "/" stands before it,
// else behind the next closing tag; kUnending when it has no end. All
// markers are followed in one pass: from a given byte on, two scans in the
// same quoting state go the same way, so three lists of scans suffice.
std::vector<std::size_t> extentEnds(std::string_view text, const std::vector<std::size_t>& starts) {
  std::vector<std::size_t> ends(starts.size(), kUnending);
  std::vector<std::size_t> outside, inSingle, inDouble;
  std::size_t next = 0;
  std::size_t at = starts.empty() ? text.size() : starts[0];
  while (at < text.size()) {
    while (next < starts.size() && starts[next] + kDocumentStartMarker.size() == at) {
      outside.push_back(next++);
    }
    // Up to where the next marker joins; with no scan under way, the bytes
    // before it change nothing.
    const std::size_t joins =
        next < starts.size() ? starts[next] + kDocumentStartMarker.size() : text.size();
    if (outside.empty() && inSingle.empty() && inDouble.empty()) {
      at = joins;
      continue;
    }
    for (; at < joins; ++at) {
      switch (text[at]) {
        case '>':
          for (const std::size_t marker : outside) ends[marker] = at;
          outside.clear();
          break;
        case '"':
          outside.swap(inDouble);
          break;
        case '\'':
          outside.swap(inSingle);
          break;
        default:
          break;
      }
    }
  }
  std::vector<std::size_t> closings;
  for (std::size_t at = text.find(kDocumentClosingMarker); at != std::string_view::npos;
       at = text.find(kDocumentClosingMarker, at + 1)) {
    closings.push_back(at);
  }
  for (std::size_t& end : ends) {
    if (end == kUnending) continue;
    if (text[end - 1] == '/') {
      end += 1;
      continue;
    }
    const auto closing = std::upper_bound(closings.begin(), closings.end(), end);
    end = closing == closings.end() ? kUnending : *closing + kDocumentClosingMarker.size();
  }
  return ends;
}

// Polynomial hashes of the markers' extents, modulo 2^61 - 1, with a base
// drawn afresh for each text so that no text can be made to collide on
// purpose. Equal hashes are confirmed byte for byte before they count.
class ExtentHashes {
 public:
  ExtentHashes(std::string_view text, const std::vector<std::size_t>& starts,
               const std::vector<std::size_t>& ends)
      : hashes_(starts.size()) {
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    base_ = 1000003 + (seed ^ (seed >> 29) ^ reinterpret_cast<std::uintptr_t>(text.data())) %
                          (kModulus - 2000006);
    // The extents by where they end, to pass over the text once.
    std::vector<std::size_t> byEnd;
    byEnd.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
      if (ends[i] != kUnending) byEnd.push_back(i);
    }
    std::sort(byEnd.begin(), byEnd.end(),
              [&ends](std::size_t a, std::size_t b) { return ends[a] < ends[b]; });
    std::vector<std::uint64_t> atStart(starts.size());
    std::uint64_t hash = 0;
    std::size_t at = 0;
    std::size_t nextStart = 0;
    for (const std::size_t marker : byEnd) {
      for (; at < ends[marker]; ++at) {
        for (; nextStart < starts.size() && starts[nextStart] == at; ++nextStart) {
          atStart[nextStart] = hash;
        }
        hash = add(multiply(hash, base_), static_cast<unsigned char>(text[at]) + 1u);
      }
      const std::size_t length = ends[marker] - starts[marker];
      hashes_[marker] = add(hash, kModulus - multiply(atStart[marker], power(length))) ^
                        (static_cast<std::uint64_t>(length) << 1);
    }
  }

  // The hash of the marker's extent, with its length mixed in.
  std::uint64_t of(std::size_t marker) const { return hashes_[marker]; }

 private:
  static constexpr std::uint64_t kModulus = (std::uint64_t{1} << 61) - 1;

  static std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t sum = a + b;
    return sum >= kModulus ? sum - kModulus : sum;
  }
  static std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
    const Wide product = static_cast<Wide>(a) * b;
    const std::uint64_t low = static_cast<std::uint64_t>(product) & kModulus;
    const std::uint64_t high = static_cast<std::uint64_t>(product >> 61);
    return add(low, high);
  }
  std::uint64_t power(std::size_t exponent) const {
    std::uint64_t result = 1;
    std::uint64_t factor = base_;
    for (; exponent != 0; exponent >>= 1) {
      if (exponent & 1) result = multiply(result, factor);
      factor = multiply(factor, factor);
    }
    return result;
  }

  std::vector<std::uint64_t> hashes_;
  std::uint64_t base_;
};

// The markers whose extent is still the original text, by where their
// extent ends: a replacement starting at a takes out, once each, those
// that start before a and end behind it.
class UntouchedExtents {
 public:
  explicit UntouchedExtents(const std::vector<std::size_t>& ends) : furthest_(ends.size() + 1, 0) {
    for (std::size_t i = 0; i < ends.size(); ++i)
      furthest_[i + 1] = std::max(furthest_[i], ends[i]);
    while (size_ < ends.size()) size_ *= 2;
    tree_.assign(2 * size_, 0);
    for (std::size_t i = 0; i < ends.size(); ++i) tree_[size_ + i] = ends[i];
    for (std::size_t node = size_ - 1; node > 0; --node) {
      tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
    }
  }

  // Moves the markers below index before whose extent ends behind at into
  // taken.
  void takeSpanning(std::size_t before, std::size_t at, std::vector<std::size_t>& taken) {
    // Mostly no extent before reaches that far: then the tree is not walked.
    if (furthest_[before] > at) take(1, 0, size_, before, at, taken);
  }

 private:
  void take(std::size_t node, std::size_t low, std::size_t high, std::size_t before, std::size_t at,
            std::vector<std::size_t>& taken) {
    if (low >= before || tree_[node] <= at) return;
    if (high - low == 1) {
      taken.push_back(low);
      tree_[node] = 0;
      return;
    }
    const std::size_t middle = (low + high) / 2;
    take(2 * node, low, middle, before, at, taken);
    take(2 * node + 1, middle, high, before, at, taken);
    tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
  }

  std::vector<std::size_t> furthest_;  // the furthest original end before each marker
  std::size_t size_ = 1;
  std::vector<std::size_t> tree_;
};

std::size_t lengthBeforeNul(const char* bytes, std::size_t length) {
  const void* nul = std::memchr(bytes, '\0', length);
  return nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
}

// The documents' extent hashes, each with its group: open addressing over
// a power of two slots at least twice their number. It stays in place of a
// std::unordered_map, which allocates a node per distinct document: on
// the bench's texts of many distinct documents (G_distinct_documents) that
// costs a tenth more per parse.
class GroupTable {
 public:
  explicit GroupTable(std::size_t count) {
    while (mask_ + 1 < 2 * count) mask_ = 2 * mask_ + 1;
    keys_.assign(mask_ + 1, 0);
    groups_.assign(mask_ + 1, kNone);
  }

  // The group of key, or kNone.
  std::size_t find(std::uint64_t key) const {
    for (std::size_t slot = key & mask_;; slot = (slot + 1) & mask_) {
      if (groups_[slot] == kNone || keys_[slot] == key) return groups_[slot];
    }
  }
  // The group of key, made group when key has none yet.
  std::size_t add(std::uint64_t key, std::size_t group) {
    std::size_t slot = key & mask_;
    for (; groups_[slot] != kNone; slot = (slot + 1) & mask_) {
      if (keys_[slot] == key) return groups_[slot];
    }
    keys_[slot] = key;
    groups_[slot] = group;
    return group;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

 private:
  std::size_t mask_ = 1;
  std::vector<std::uint64_t> keys_;
  std::vector<std::size_t> groups_;
};

// The replacement in progress: the original text with disjoint stretches,
// each starting on a marker, replaced by the placeholder of one document.
class Lifting {
 public:
  Lifting(std::string_view text, const std::vector<DocumentSpan>& documents)
      : text_(text), documents_(documents) {}

  ScanBuffer run(std::vector<LiftedStretch>* stretches) {
    findMarkers();
    groupUntouchedMarkers();
    UntouchedExtents untouched(ends_);
    untouched_ = &untouched;
    for (std::size_t i = 0; i < documents_.size(); ++i) replaceDocument(i);
    return scanText(stretches);
  }

 private:
  enum class State : unsigned char {
    kUntouched,  // its extent is the original text
    kTouched,    // a replacement cut into its extent: it holds no occurrence
    kReplaced,   // starts a replaced stretch
    kCovered,    // inside a replaced stretch
  };

  void findMarkers() {
    for (std::size_t at = text_.find(kDocumentStartMarker); at != std::string_view::npos;
         at = text_.find(kDocumentStartMarker, at + 1)) {
      starts_.push_back(at);
    }
    ends_ = extentEnds(text_, starts_);
    states_.assign(starts_.size(), State::kUntouched);
    stretchEnds_.assign(starts_.size(), 0);
    stretchDocuments_.assign(starts_.size(), 0);
    behind_.assign(starts_.size(), 0);
  }

  // Each distinct document text gets a group of the markers whose original
  // extent has its hash; the group is matched at the first document with
  // that hash, and again only for markers whose bytes differed.
  void groupUntouchedMarkers() {
    const ExtentHashes hashes(text_, starts_, ends_);
    GroupTable table(documents_.size());
    groupOfDocument_.resize(documents_.size());
    std::size_t marker = 0;
    std::size_t groups = 0;
    for (std::size_t i = 0; i < documents_.size(); ++i) {
      // Every document starts on a marker, and its extent is the document.
      while (starts_[marker] != documents_[i].offset) ++marker;
      groupOfDocument_[i] = table.add(hashes.of(marker), groups);
      if (groupOfDocument_[i] == groups) ++groups;
    }
    firstInGroup_.assign(groups, kNoMarker);
    nextInGroup_.assign(starts_.size(), kNoMarker);
    // From the last marker back, so that each list runs in text order.
    for (std::size_t i = starts_.size(); i-- > 0;) {
      if (ends_[i] == kUnending) continue;
      const std::size_t group = table.find(hashes.of(i));
      if (group == GroupTable::kNone) continue;
      nextInGroup_[i] = firstInGroup_[group];
      firstInGroup_[group] = i;
    }
  }

  std::string_view document(std::size_t i) const {
    return text_.substr(documents_[i].offset, documents_[i].length);
  }

  // Replaces every occurrence of document i in the current text, left to
  // right. The group's list runs in text order and is taken whole: its
  // markers are replaced now, or are passed over for good (covered, or
  // touched: cut into by an earlier replacement or by one made now, of
  // which the first of two overlapping ones wins), or differ from the
  // document, being equal by hash only, and wait for one with their text.
  void replaceDocument(std::size_t i) {
    const std::string_view wanted = document(i);
    std::size_t& first = firstInGroup_[groupOfDocument_[i]];
    std::size_t marker = first;
    first = kNoMarker;
    std::size_t* waiting = &first;
    while (marker != kNoMarker) {
      const std::size_t next = nextInGroup_[marker];
      if (states_[marker] == State::kUntouched) {
        if (text_.compare(starts_[marker], wanted.size(), wanted) == 0) {
          replace(marker, i);
        } else {
          *waiting = marker;
          waiting = &nextInGroup_[marker];
        }
      }
      marker = next;
    }
    *waiting = kNoMarker;
  }

  // The marker's extent is untouched, so no replaced stretch lies in it.
  void replace(std::size_t marker, std::size_t document) {
    const std::size_t end = ends_[marker];
    std::size_t next = marker + 1;
    for (; next < starts_.size() && starts_[next] < end; ++next) states_[next] = State::kCovered;
    states_[marker] = State::kReplaced;
    stretchEnds_[marker] = end;
    stretchDocuments_[marker] = document;
    behind_[marker] = next;
    // Markers whose extent this stretch now cuts into are touched.
    spanning_.clear();
    untouched_->takeSpanning(marker, starts_[marker], spanning_);
    for (const std::size_t other : spanning_) {
      if (states_[other] == State::kUntouched) states_[other] = State::kTouched;
    }
  }

  ScanBuffer scanText(std::vector<LiftedStretch>* stretches) const {
    std::size_t length = text_.size();
    char name[kLongestPlaceholder];
    for (std::size_t marker = 0; marker < starts_.size(); ++marker) {
      if (states_[marker] != State::kReplaced) continue;
      length = length - (stretchEnds_[marker] - starts_[marker]) +
               writePlaceholder(stretchDocuments_[marker], name);
      marker = behind_[marker] - 1;
    }
    ScanBuffer buffer(length);
    char* out = buffer.data();
    std::size_t from = 0;
    for (std::size_t marker = 0; marker < starts_.size(); ++marker) {
      if (states_[marker] != State::kReplaced) continue;
      std::memcpy(out, text_.data() + from, starts_[marker] - from);
      out += starts_[marker] - from;
      const std::size_t nameLength = writePlaceholder(stretchDocuments_[marker], name);
      if (stretches != nullptr) {
        stretches->push_back({starts_[marker], stretchEnds_[marker] - starts_[marker], nameLength,
                              stretchDocuments_[marker]});
      }
      std::memcpy(out, name, nameLength);
      out += nameLength;
      from = stretchEnds_[marker];
      marker = behind_[marker] - 1;
    }
    std::memcpy(out, text_.data() + from, text_.size() - from);
    buffer.truncate(lengthBeforeNul(buffer.data(), buffer.length()));
    return buffer;
  }

  std::string_view text_;
  const std::vector<DocumentSpan>& documents_;
  // Per start marker, in the order of the text.
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> ends_;  // of its original extent
  std::vector<State> states_;
  std::vector<std::size_t> stretchEnds_;       // kReplaced: where its stretch ends
  std::vector<std::size_t> stretchDocuments_;  // kReplaced: whose placeholder it is
  std::vector<std::size_t> behind_;            // kReplaced: the first marker behind it

  static constexpr std::size_t kNoMarker = static_cast<std::size_t>(-1);
  std::vector<std::size_t> groupOfDocument_;
  std::vector<std::size_t> firstInGroup_;  // a list of markers per group
  std::vector<std::size_t> nextInGroup_;
  std::vector<std::size_t> spanning_;
  UntouchedExtents* untouched_ = nullptr;
};

// The usual text holds one document, and then the document is its only
// occurrence: the search found it at the first start marker and no marker
// behind it, an occurrence starts on a marker, and one starting inside it
// is covered. So its placeholder goes in its place, with no markers to
// follow and nothing to group. What it buys: the lifting's markers, hashes
// and tables cost a query of one document (bench Q5) twice as much as
// scanning and parsing it; spliced, the query costs a third (27.1k to 8.5k
// instructions).
ScanBuffer spliceTheOneDocument(std::string_view text, const DocumentSpan& document,
                                std::vector<LiftedStretch>* stretches) {
  char name[kLongestPlaceholder];
  const std::size_t nameLength = writePlaceholder(0, name);
  const std::size_t behind = document.offset + document.length;
  ScanBuffer buffer(text.size() - document.length + nameLength);
  char* out = buffer.data();
  std::memcpy(out, text.data(), document.offset);
  std::memcpy(out + document.offset, name, nameLength);
  std::memcpy(out + document.offset + nameLength, text.data() + behind, text.size() - behind);
  if (stretches != nullptr) stretches->push_back({document.offset, document.length, nameLength, 0});
  buffer.truncate(lengthBeforeNul(buffer.data(), buffer.length()));
  return buffer;
}

}  // namespace

ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents) {
  return makeScanText(text, documents, nullptr);
}

ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents,
                        std::vector<LiftedStretch>* stretches) {
  if (documents.empty()) return ScanBuffer(text.data(), lengthBeforeNul(text.data(), text.size()));
  if (documents.size() == 1) return spliceTheOneDocument(text, documents[0], stretches);
  return Lifting(text, documents).run(stretches);
}

}  // namespace kqdql
