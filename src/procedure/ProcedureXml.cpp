// The XML entry points of KQStoredProcedure and its Parameter: the static
// toString and parse, which never raise, the member toString caches and
// the constructor from a document. Both classes take the same steps, so
// each step is written once for either.
#include <cstring>
#include <new>

#include "Aliasing.h"
#include "KQStoredProcedure.h"
#include "OutOfMemory.h"
#include "parse/diagnostics/TextPositions.h"
#include "procedure/StoredProcedureXmlHandler.h"

using kqdql::StoredProcedureXmlHandler;

namespace {

// The texts a target's clear() empties and its writer reads: its own
// members and, for a procedure, its parameters'.
bool holdsText(const KQStoredProcedure& procedure, const void* text) noexcept {
  return kqdql::isMemberOf(text, procedure) || kqdql::isInList(text, procedure.parameters());
}

bool holdsText(const KQStoredProcedure::Parameter& parameter, const void* text) noexcept {
  return kqdql::isMemberOf(text, parameter);
}

// Target is KQStoredProcedure or its Parameter.
template <typename Target>
bool writeDocument(const Target& target, kq_utf8string& out) {
  try {
    out.clear();
    if (!target.isValid()) return false;
    // The handler only reads the target it is bound to while writing.
    const StoredProcedureXmlHandler handler(const_cast<Target*>(&target));
    if (handler.write(out)) return true;
  } catch (...) {
  }
  out.clear();
  return false;
}

// The same for an out that may be one of target's texts, which then gets
// the document at the end. The member toString() writes its cache, which
// the writer never reads, directly.
template <typename Target>
bool writeDocumentAside(const Target& target, kq_utf8string& out) {
  if (!holdsText(target, &out)) return writeDocument(target, out);
  return kqdql::writeAside(out,
                           [&target](kq_utf8string& text) { return writeDocument(target, text); });
}

// parseText catches every error itself, and neither clearing nor binding
// a handler raises.
template <typename Target>
bool readDocument(const kq_utf8string& text, Target& target) {
  if (holdsText(target, &text)) {
    // The text is one of those cleared below: it is read from a copy.
    kq_utf8string copy;
    if (kqdql::copyArgument(text, copy)) return readDocument(copy, target);
    target.clear();
    return false;
  }
  target.clear();
  StoredProcedureXmlHandler handler(&target);
  const bool parsed = handler.parseText(text);
  if (!parsed) target.clear();
  return parsed;
}

// The same, with the reason of a failure when asked for.
template <typename Target>
bool readDocument(const kq_utf8string& text, Target& target, kq_utf8string* error,
                  std::vector<KQDiagnostic>* diagnostics) {
  // A text that is one of those cleared below is read from a copy; when
  // none can be made, the call fails without reading it.
  const bool aliased =
      holdsText(target, &text) || &text == error || kqdql::isInDiagnostics(&text, diagnostics);
  kq_utf8string copy;
  if (aliased && kqdql::copyArgument(text, copy)) {
    return readDocument(copy, target, error, diagnostics);
  }
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
  target.clear();
  if (aliased) return false;
  StoredProcedureXmlHandler handler(&target);
  if (handler.parseText(text)) return true;
  target.clear();
  try {
    if (handler.failure() == kqdql::kOutOfMemory) throw std::bad_alloc();
    if (error != nullptr) error->str().assign(handler.failure());
    if (diagnostics != nullptr) {
      diagnostics->push_back(kqdql::diagnosticAt(std::string_view(text.data(), text.length()),
                                                 handler.failureOffset(), handler.failureLength(),
                                                 handler.failure()));
    }
  } catch (...) {
    // Out of memory for the reason: that is the reason.
    kqdql::reportOutOfMemory(kqdql::kOutOfMemory, std::strlen(text.c_str()), error, diagnostics);
  }
  return false;
}

}  // namespace

KQStoredProcedure::KQStoredProcedure(const char* text) {
  if (text == nullptr) return;
  try {
    // Copying the text may already run out of memory.
    parse(kq_utf8string(text), *this);
  } catch (...) {
    clear();
  }
}

bool KQStoredProcedure::toString(const KQStoredProcedure& procedure, kq_utf8string& out) {
  return writeDocumentAside(procedure, out);
}

bool KQStoredProcedure::Parameter::toString(const Parameter& parameter, kq_utf8string& out) {
  return writeDocumentAside(parameter, out);
}

// Written straight into the cache, which writeDocument leaves empty on
// failure.
const kq_utf8string& KQStoredProcedure::toString() {
  writeDocument(*this, textCache_);
  return textCache_;
}

const kq_utf8string& KQStoredProcedure::Parameter::toString() {
  writeDocument(*this, textCache_);
  return textCache_;
}

bool KQStoredProcedure::parse(const kq_utf8string& text, KQStoredProcedure& procedure) {
  return readDocument(text, procedure);
}

bool KQStoredProcedure::Parameter::parse(const kq_utf8string& text, Parameter& parameter) {
  return readDocument(text, parameter);
}

bool KQStoredProcedure::parse(const kq_utf8string& text, KQStoredProcedure& procedure,
                              kq_utf8string* error, std::vector<KQDiagnostic>* diagnostics) {
  return readDocument(text, procedure, error, diagnostics);
}

bool KQStoredProcedure::Parameter::parse(const kq_utf8string& text, Parameter& parameter,
                                         kq_utf8string* error,
                                         std::vector<KQDiagnostic>* diagnostics) {
  return readDocument(text, parameter, error, diagnostics);
}
