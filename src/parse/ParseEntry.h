// The parse entry behind KQDataQueryLanguage::parse, with the length limit
// of the scanned text as a parameter so that tests can reach it without a
// text of 2 GiB, and the limit's pieces that parseStatement shares.
#ifndef KQDQL_PARSE_PARSEENTRY_H
#define KQDQL_PARSE_PARSEENTRY_H

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "Aliasing.h"
#include "KQDataQueryLanguage.h"
#include "OutOfMemory.h"
#include "parse/documents/Reading.h"
#include "query/StatementTexts.h"

namespace kqdql {

// The part of text that every entry reads: up to its first NUL byte.
// Nothing behind it is searched, scanned or given back.
inline std::string_view textBeforeNul(const kq_utf8string& text) noexcept {
  const void* nul = std::memchr(text.data(), '\0', text.length());
  if (nul == nullptr) return {text.data(), text.length()};
  return {text.data(), static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())};
}

// Out of memory in a parse entry: reportOutOfMemory with the error line
// "parse error (line 1): Out of memory".
void reportParseOutOfMemory(std::size_t length, kq_utf8string* error,
                            std::vector<KQDiagnostic>* diagnostics) noexcept;

// What a parse entry clears before it reads: the target, the error text
// and the diagnostics, each when given.
inline void clearOutputs(KQDataQueryLanguage& out, kq_utf8string* error,
                         std::vector<KQDiagnostic>* diagnostics) {
  out.clear();
  if (error != nullptr) error->clear();
  if (diagnostics != nullptr) diagnostics->clear();
}

// Whether error lies in what a parse entry clears: in out or in
// diagnostics. Such an error string is not written, as if none were given:
// the statement or the diagnostics it belongs to take the result.
inline bool isClearedOutput(const kq_utf8string* error, const KQDataQueryLanguage& out,
                            const std::vector<KQDiagnostic>* diagnostics) noexcept {
  return error != nullptr && (holdsText(out, error) || isInDiagnostics(error, diagnostics));
}

// Appends the one error line of a text beyond the limit to error, and its
// diagnostic (the whole text, length bytes) to diagnostics, each when given.
void reportTooLong(kq_utf8string* error, std::vector<KQDiagnostic>* diagnostics,
                   std::size_t length);

// The frame of both parse entries around read(bytes, error), which reads
// the text up to its first NUL into out: an error string that lies in what
// is cleared is not written, a text that lies there is read from a copy,
// the outputs are cleared, and whatever read throws becomes a failed parse
// (a text beyond the limit, or memory running out) with out cleared.
template <typename Read>
bool enterParse(const kq_utf8string& text, KQDataQueryLanguage& out, kq_utf8string* error,
                std::vector<KQDiagnostic>* diagnostics, Read read) {
  if (isClearedOutput(error, out, diagnostics)) {
    return enterParse(text, out, nullptr, diagnostics, read);
  }
  if (&text == error || holdsText(out, &text) || isInDiagnostics(&text, diagnostics)) {
    kq_utf8string copy;
    if (copyArgument(text, copy)) return enterParse(copy, out, error, diagnostics, read);
    const std::size_t length = textBeforeNul(text).size();
    clearOutputs(out, error, diagnostics);
    reportParseOutOfMemory(length, error, diagnostics);
    return false;
  }
  clearOutputs(out, error, diagnostics);
  const std::string_view bytes = textBeforeNul(text);
  try {
    return read(bytes, error);
  } catch (const TextTooLong&) {
    reportTooLong(error, diagnostics, bytes.size());
    return false;
  } catch (...) {
    // Nothing but memory can stop a parse: every other failure is a
    // reason placed in the text.
    out.clear();
    reportParseOutOfMemory(bytes.size(), error, diagnostics);
    return false;
  }
}

// KQDataQueryLanguage::parse, refusing a text whose scanned form (up to its
// first NUL, documents replaced by their placeholders) holds more than
// longestScanText bytes; diagnostics, when given, as the overload of
// KQDataQueryLanguage::parse fills them.
bool parseWithinLimit(const kq_utf8string& text, KQDataQueryLanguage& out, kq_utf8string* error,
                      std::size_t longestScanText,
                      std::vector<KQDiagnostic>* diagnostics = nullptr);

// The parse itself, for a caller that has cleared out, error and
// diagnostics and made sure that none of them holds the bytes read: the
// text, already cut at its first NUL. Lets the exception of memory running out pass, out
// then holding anything.
bool parseRead(std::string_view bytes, KQDataQueryLanguage& out, kq_utf8string* error,
               std::size_t longestScanText, std::vector<KQDiagnostic>* diagnostics);

}  // namespace kqdql

#endif
