// Predicates and round-trip checks on stored-procedure descriptors, shared
// by the procedure, parameter and stored-procedure query targets.
#ifndef KQDQL_FUZZ_PROCEDURE_CHECKS_H
#define KQDQL_FUZZ_PROCEDURE_CHECKS_H

#include <algorithm>
#include <cstdint>
#include <string>

#include "KQStoredProcedure.h"
#include "fuzz_check.h"
#include "kq_utf8string.h"
#include "ucs2string.h"

namespace kqdql::fuzz {

using Procedure = KQStoredProcedure;
using Parameter = KQStoredProcedure::Parameter;

inline bool startsWith(const kq_utf8string& text, const std::string& head) {
  return text.str().compare(0, head.size(), head) == 0;
}

inline bool endsWith(const kq_utf8string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.str().compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

inline bool isClearedParameter(const Parameter& p) {
  return p.type() == Procedure::Default && p.mode() == Procedure::In && p.name().empty() &&
         p.value().empty() && p.prompt().empty() && p.formatString().empty();
}

inline bool isClearedProcedure(const Procedure& p) {
  return p.uid().empty() && p.name().empty() && p.type().empty() && p.owner().empty() &&
         p.qualifier().empty() && p.parameters().empty() && p.activeFlux() == -1;
}

// True when an XML 1.0 document can carry the text in an attribute value:
// once bytes that are not UTF-8 are replaced, no control character other
// than tab, line feed and carriage return, and neither U+FFFE nor U+FFFF.
inline bool xmlCanCarry(const kq_utf8string& text) {
  const ucs2string units(text);
  for (std::size_t i = 0; i < units.length(); ++i) {
    const char16_t unit = units[i];
    if (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') return false;
    if (unit == 0xFFFE || unit == 0xFFFF) return false;
  }
  return true;
}

inline bool xmlCanCarry(const Parameter& p) {
  return xmlCanCarry(p.name()) && xmlCanCarry(p.value()) && xmlCanCarry(p.prompt()) &&
         xmlCanCarry(p.formatString());
}

inline bool xmlCanCarry(const Procedure& p) {
  return xmlCanCarry(p.uid()) && xmlCanCarry(p.qualifier()) && xmlCanCarry(p.owner()) &&
         xmlCanCarry(p.name()) && xmlCanCarry(p.type()) &&
         std::all_of(p.parameters().begin(), p.parameters().end(),
                     [](const Parameter& parameter) { return xmlCanCarry(parameter); });
}

// A text as the document gives it back: bytes that are not UTF-8 were
// written as U+FFFD.
inline kq_utf8string asWritten(const kq_utf8string& text) {
  return kq_utf8string(ucs2string(text));
}

// What a parameter reads back as from what the writer made of it: a type or
// mode the XML form has no name for comes back as Default or In, and the
// value and prompt setters drop an apostrophe at either end once more.
inline Parameter expectedReadBack(const Parameter& p) {
  Parameter expected(p);
  if (p.type() < Procedure::Default || p.type() > Procedure::RefCursor) {
    expected.type(Procedure::Default, false);
  }
  if (p.mode() != Procedure::Out && p.mode() != Procedure::InOut) expected.mode(Procedure::In);
  expected.name(asWritten(p.name()));
  expected.formatString(asWritten(p.formatString()));
  expected.value(asWritten(p.value()));
  expected.prompt(asWritten(p.prompt()));
  return expected;
}

inline Procedure expectedReadBack(const Procedure& p) {
  Procedure expected(p);
  expected.uid(asWritten(p.uid()));
  expected.qualifier(asWritten(p.qualifier()));
  expected.owner(asWritten(p.owner()));
  expected.name(asWritten(p.name()));
  expected.type(asWritten(p.type()));
  for (Parameter& parameter : expected.parameters()) parameter = expectedReadBack(parameter);
  return expected;
}

// Only an active flux above 0 is written; the reader leaves -1 otherwise.
inline int32_t expectedActiveFlux(int32_t written) { return written > 0 ? written : -1; }

inline int countCustomParameters(const Procedure& p) {
  return static_cast<int>(
      std::count_if(p.parameters().begin(), p.parameters().end(), [](const Parameter& parameter) {
        return (parameter.mode() == Procedure::In || parameter.mode() == Procedure::InOut) &&
               parameter.type() != Procedure::RefCursor;
      }));
}

// Writes p and reads the document back. Returns the document (empty when
// p is invalid, which the writer must refuse).
inline kq_utf8string checkProcedureRoundTrip(const Procedure& p) {
  kq_utf8string document("stale");
  const bool written = Procedure::toString(p, document);
  Procedure cached(p);
  FUZZ_CHECK(cached.toString() == document);
  if (!p.isValid()) {
    FUZZ_CHECK(!written && document.empty());
    return document;
  }
  // A valid descriptor is written exactly when XML can carry its texts.
  FUZZ_CHECK(written == xmlCanCarry(p));
  if (!written) {
    FUZZ_CHECK(document.empty());
    return document;
  }
  FUZZ_CHECK(startsWith(document, "<Procedure"));
  FUZZ_CHECK(endsWith(document, "</Procedure>") || endsWith(document, "/>"));

  Procedure back("stale");
  const bool read = Procedure::parse(document, back);
  const Procedure expected = expectedReadBack(p);
  if (!expected.isValid()) {
    FUZZ_CHECK(!read && isClearedProcedure(back));
    return document;
  }
  FUZZ_CHECK(read);
  FUZZ_CHECK(back == expected);
  FUZZ_CHECK(back.activeFlux() == expectedActiveFlux(p.activeFlux()));
  return document;
}

inline void checkParameterRoundTrip(const Parameter& p) {
  kq_utf8string document("stale");
  const bool written = Parameter::toString(p, document);
  Parameter cached(p);
  FUZZ_CHECK(cached.toString() == document);
  if (!p.isValid()) {
    FUZZ_CHECK(!written && document.empty());
    return;
  }
  FUZZ_CHECK(written == xmlCanCarry(p));
  if (!written) {
    FUZZ_CHECK(document.empty());
    return;
  }
  FUZZ_CHECK(startsWith(document, "<Parameter") && endsWith(document, "/>"));

  Parameter back(Procedure::Date);
  const bool read = Parameter::parse(document, back);
  const Parameter expected = expectedReadBack(p);
  if (!expected.isValid()) {
    FUZZ_CHECK(!read && isClearedParameter(back));
    return;
  }
  FUZZ_CHECK(read);
  FUZZ_CHECK(back == expected);
}

}  // namespace kqdql::fuzz

#endif
