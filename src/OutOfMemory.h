// The one reason a call gives when memory runs out.
//
// Every operation that reports a reason answers exhaustion with the same
// fixed message, in its error text and its diagnostics alike, so that a
// host can tell it from a fault of the text.
#ifndef KQDQL_OUTOFMEMORY_H
#define KQDQL_OUTOFMEMORY_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"

namespace kqdql {

inline constexpr const char* kOutOfMemory = "Out of memory";

// error, when given, gets errorText in place of whatever it held, and
// diagnostics, when given, the one diagnostic kOutOfMemory over the first
// length bytes of the text. When even that cannot be had both are left
// empty, so that neither holds a reason the other lacks.
inline void reportOutOfMemory(std::string_view errorText, std::size_t length, kq_utf8string* error,
                              std::vector<KQDiagnostic>* diagnostics) noexcept {
  // Clearing first gives back what a half-written reason held.
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
  try {
    std::string text;
    std::vector<KQDiagnostic> list;
    if (error != nullptr) text.assign(errorText);
    if (diagnostics != nullptr) {
      list.emplace_back();
      list.back().length = length;
      list.back().message.str().assign(kOutOfMemory);
    }
    if (error != nullptr) error->str().swap(text);
    if (diagnostics != nullptr) diagnostics->swap(list);
  } catch (...) {
  }
}

}  // namespace kqdql

#endif
