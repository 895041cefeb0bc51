// Lifting stored-procedure documents out of DQL text and back.
#include "parse/StoredProcedureSpecs.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace kqdql {

namespace {

constexpr std::string_view kStartMarker = "<Procedure";
constexpr std::string_view kClosingMarker = "</Procedure>";
constexpr std::string_view kPlaceholderPrefix = "__Stored_Procedure_Table_";
constexpr std::string_view kPlaceholderSuffix = "__";

// The end of the document whose start marker stands at start: through the
// end of its start tag when that is "/>", else through the next closing
// tag. npos when the document has no end.
std::size_t documentEnd(std::string_view text, std::size_t start) {
  // The start tag ends at the first ">" outside a quoted attribute value.
  std::size_t at = start + kStartMarker.size();
  char quote = 0;
  for (; at < text.size(); ++at) {
    const char byte = text[at];
    if (quote != 0) {
      if (byte == quote) quote = 0;
    } else if (byte == '"' || byte == '\'') {
      quote = byte;
    } else if (byte == '>') {
      break;
    }
  }
  if (at == text.size()) return std::string_view::npos;
  if (text[at - 1] == '/') return at + 1;
  const std::size_t closing = text.find(kClosingMarker, at + 1);
  if (closing == std::string_view::npos) return closing;
  return closing + kClosingMarker.size();
}

std::string_view documentText(std::string_view text, const DocumentSpan& span) {
  return text.substr(span.offset, span.length);
}

// For each document, the first index of a document with the same text.
std::vector<std::size_t> firstIndexOfEachText(std::string_view text,
                                              const std::vector<DocumentSpan>& documents) {
  std::vector<std::size_t> first(documents.size());
  constexpr std::size_t kFewDocuments = 16;
  if (documents.size() <= kFewDocuments) {
    for (std::size_t i = 0; i < documents.size(); ++i) {
      std::size_t j = 0;
      while (documentText(text, documents[j]) != documentText(text, documents[i])) ++j;
      first[i] = j;
    }
    return first;
  }
  std::unordered_map<std::string_view, std::size_t> seen;
  seen.reserve(documents.size());
  for (std::size_t i = 0; i < documents.size(); ++i) {
    first[i] = seen.emplace(documentText(text, documents[i]), i).first->second;
  }
  return first;
}

// True when replacing each document's own span gives what replacing every
// occurrence, document after document, gives. It does unless a document
// holds a second start marker or a placeholder name: then a document's
// text can occur elsewhere than where a document was found, or come to
// occur across an inserted placeholder. Otherwise a document can only
// occur where a document with the same text starts, since where a
// document ends follows from its own bytes.
bool documentsStandAlone(std::string_view text, const std::vector<DocumentSpan>& documents) {
  for (const DocumentSpan& span : documents) {
    const std::string_view document = documentText(text, span);
    if (document.find(kStartMarker, 1) != std::string_view::npos) return false;
    if (document.find(kPlaceholderPrefix) != std::string_view::npos) return false;
  }
  return true;
}

std::size_t lengthBeforeNul(const char* bytes, std::size_t length) {
  const void* nul = std::memchr(bytes, '\0', length);
  return nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
}

ScanBuffer replaceEachSpan(std::string_view text, const std::vector<DocumentSpan>& documents,
                           std::vector<LiftedStretch>* stretches) {
  const std::vector<std::size_t> first = firstIndexOfEachText(text, documents);
  std::vector<std::string> placeholders;
  placeholders.reserve(documents.size());
  std::size_t length = text.size();
  for (std::size_t i = 0; i < documents.size(); ++i) {
    placeholders.push_back(placeholderName(first[i]));
    length = length - documents[i].length + placeholders.back().size();
    if (stretches != nullptr) {
      stretches->push_back({documents[i].offset, documents[i].length, placeholders.back().size()});
    }
  }
  ScanBuffer buffer(length);
  char* out = buffer.data();
  std::size_t from = 0;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const std::size_t between = documents[i].offset - from;
    std::memcpy(out, text.data() + from, between);
    out += between;
    std::memcpy(out, placeholders[i].data(), placeholders[i].size());
    out += placeholders[i].size();
    from = documents[i].offset + documents[i].length;
  }
  std::memcpy(out, text.data() + from, text.size() - from);
  buffer.truncate(lengthBeforeNul(buffer.data(), buffer.length()));
  return buffer;
}

// Each byte of the text being replaced, with the stretch of the caller's
// text it stands for: itself, or the whole occurrence its placeholder took.
struct TrackedByte {
  char byte;
  std::size_t from;
  std::size_t to;
};

void replaceTracked(std::vector<TrackedByte>& bytes, std::string_view what, std::string_view with) {
  std::string current(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) current[i] = bytes[i].byte;
  std::vector<TrackedByte> replaced;
  replaced.reserve(bytes.size());
  std::size_t from = 0;
  for (std::size_t at = current.find(what); at != std::string::npos && !what.empty();
       at = current.find(what, from)) {
    replaced.insert(replaced.end(), bytes.begin() + from, bytes.begin() + at);
    const std::size_t stretchFrom = bytes[at].from;
    const std::size_t stretchTo = bytes[at + what.size() - 1].to;
    for (const char byte : with) replaced.push_back({byte, stretchFrom, stretchTo});
    from = at + what.size();
  }
  replaced.insert(replaced.end(), bytes.begin() + from, bytes.end());
  bytes.swap(replaced);
}

// The stretches of the caller's text behind the placeholders of bytes.
void collectStretches(const std::vector<TrackedByte>& bytes,
                      std::vector<LiftedStretch>& stretches) {
  for (std::size_t i = 0; i < bytes.size();) {
    // A byte of the caller's text stands for itself; a document is longer.
    if (bytes[i].to - bytes[i].from == 1) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < bytes.size() && bytes[end].from == bytes[i].from && bytes[end].to == bytes[i].to) {
      ++end;
    }
    stretches.push_back({bytes[i].from, bytes[i].to - bytes[i].from, end - i});
    i = end;
  }
}

ScanBuffer replaceInOrder(std::string_view text, const std::vector<DocumentSpan>& documents,
                          std::vector<LiftedStretch>* stretches) {
  if (stretches != nullptr) {
    std::vector<TrackedByte> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = {text[i], i, i + 1};
    for (std::size_t i = 0; i < documents.size(); ++i) {
      replaceTracked(bytes, documentText(text, documents[i]), placeholderName(i));
    }
    collectStretches(bytes, *stretches);
  }
  std::string replaced(text);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const std::string document(documentText(text, documents[i]));
    replaceAll(replaced, document, placeholderName(i));
  }
  return ScanBuffer(replaced.data(), lengthBeforeNul(replaced.data(), replaced.size()));
}

}  // namespace

bool findStoredProcedureSpecs(std::string_view text, std::vector<DocumentSpan>& documents) {
  documents.clear();
  if (text.empty()) return false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t start = text.find(kStartMarker, from);
    if (start == std::string_view::npos) break;
    const std::size_t end = documentEnd(text, start);
    if (end == std::string_view::npos) {
      // One unterminated document cancels all of them.
      documents.clear();
      break;
    }
    documents.push_back({start, end - start});
    from = end;
  }
  return !documents.empty();
}

std::size_t replaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return 0;
  std::size_t at = text.find(what);
  if (at == std::string::npos) return 0;
  std::string replaced;
  replaced.reserve(text.size());
  std::size_t from = 0;
  std::size_t count = 0;
  for (; at != std::string::npos; at = text.find(what, from)) {
    replaced.append(text, from, at - from);
    replaced.append(with);
    from = at + what.size();
    ++count;
  }
  replaced.append(text, from, std::string::npos);
  text.swap(replaced);
  return count;
}

std::string placeholderName(std::size_t index) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(index));
  std::string name;
  name.reserve(kPlaceholderPrefix.size() + static_cast<std::size_t>(length) +
               kPlaceholderSuffix.size());
  name.append(kPlaceholderPrefix);
  name.append(digits, static_cast<std::size_t>(length));
  name.append(kPlaceholderSuffix);
  return name;
}

std::size_t placeholderIndex(std::string_view name, std::size_t count) noexcept {
  const std::size_t fixed = kPlaceholderPrefix.size() + kPlaceholderSuffix.size();
  if (name.size() <= fixed || name.substr(0, kPlaceholderPrefix.size()) != kPlaceholderPrefix ||
      name.substr(name.size() - kPlaceholderSuffix.size()) != kPlaceholderSuffix) {
    return count;
  }
  const std::string_view digits = name.substr(kPlaceholderPrefix.size(), name.size() - fixed);
  // Exactly as "%d" writes an index: no sign, no leading zero.
  if (digits.size() > 1 && digits[0] == '0') return count;
  std::size_t index = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return count;
    index = index * 10 + static_cast<std::size_t>(digit - '0');
    if (index >= count) return count;
  }
  return index;
}

ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents) {
  return makeScanText(text, documents, nullptr);
}

ScanBuffer makeScanText(std::string_view text, const std::vector<DocumentSpan>& documents,
                        std::vector<LiftedStretch>* stretches) {
  if (documents.empty()) return ScanBuffer(text.data(), lengthBeforeNul(text.data(), text.size()));
  if (documentsStandAlone(text, documents)) return replaceEachSpan(text, documents, stretches);
  return replaceInOrder(text, documents, stretches);
}

}  // namespace kqdql
