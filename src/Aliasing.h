// Arguments that alias what an operation writes.
//
// Every public operation behaves as if it had copied its text arguments
// before writing any output, though a host may pass one of the target's
// own texts (a table's name, the cached text, the error string). Copying
// every argument would cost every call, so an operation asks first
// whether the text lies inside what it is about to clear or write, and
// only then reads from a copy or writes to a string of its own.
#ifndef KQDQL_ALIASING_H
#define KQDQL_ALIASING_H

#include <functional>
#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"

namespace kqdql {

// True when text is a member of object (lies within its bytes).
template <typename Object>
bool isMemberOf(const void* text, const Object& object) noexcept {
  const std::less<const void*> before;
  return !before(text, &object) && before(text, &object + 1);
}

// True when text is an item of items or a member of one.
template <typename Item>
bool isInList(const void* text, const std::vector<Item>& items) noexcept {
  const std::less<const void*> before;
  return !items.empty() && !before(text, items.data()) && before(text, items.data() + items.size());
}

// True when text is one of the texts of diagnostics, when given: a
// message, or a token of an expected list.
inline bool isInDiagnostics(const void* text,
                            const std::vector<KQDiagnostic>* diagnostics) noexcept {
  if (diagnostics == nullptr) return false;
  if (isInList(text, *diagnostics)) return true;
  for (const KQDiagnostic& diagnostic : *diagnostics) {
    if (isInList(text, diagnostic.expected)) return true;
  }
  return false;
}

// Copies text into copy; false when memory runs out.
inline bool copyArgument(const kq_utf8string& text, kq_utf8string& copy) noexcept {
  try {
    copy = text;
    return true;
  } catch (...) {
    return false;
  }
}

// Copies the bytes of text into copy; false when memory runs out.
inline bool copyArgument(std::string_view text, kq_utf8string& copy) noexcept {
  try {
    copy.str().assign(text.data(), text.size());
    return true;
  } catch (...) {
    return false;
  }
}

// Runs write on a string of its own, then gives its text to out: for an
// out that write reads while it writes.
template <typename Write>
bool writeAside(kq_utf8string& out, Write write) {
  kq_utf8string written;
  const bool result = write(written);
  out.str().swap(written.str());
  return result;
}

}  // namespace kqdql

#endif
