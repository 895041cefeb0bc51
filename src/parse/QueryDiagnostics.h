// QueryDiagnostics: the diagnostics of a stored-procedure query's own
// checks, placed in the query's text, when the caller asks for them.
#ifndef KQDQL_PARSE_QUERYDIAGNOSTICS_H
#define KQDQL_PARSE_QUERYDIAGNOSTICS_H

#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"
#include "parse/StoredProcedureSpecs.h"
#include "parse/TextPositions.h"

namespace kqdql {

class QueryDiagnostics {
 public:
  QueryDiagnostics(const kq_utf8string& text, std::vector<KQDiagnostic>* diagnostics)
      : text_(text.data(), text.length()), diagnostics_(diagnostics) {}

  std::vector<KQDiagnostic>* list() const noexcept { return diagnostics_; }

  // One diagnostic for message about the range at offset.
  void add(const char* message, std::size_t offset, std::size_t length) {
    if (diagnostics_ != nullptr) {
      diagnostics_->push_back(diagnosticAt(text_, offset, length, message));
    }
  }
  // The same about the document whose text is the table's name, or the
  // document index when none has it (the name is an ordinary one).
  void addAboutDocument(const char* message, const kq_utf8string& name, std::size_t index) {
    if (diagnostics_ == nullptr) return;
    const DocumentSpan span = document(name, index);
    add(message, span.offset, span.length);
  }
  // The reader's diagnostics of a document, moved into the query's text.
  // A name that is no document of the text (an ordinary table name) has
  // no place of its own: its diagnostics go to the first document's span.
  void addFromDocument(const std::vector<KQDiagnostic>& inDocument, const kq_utf8string& name) {
    if (diagnostics_ == nullptr) return;
    bool found = false;
    const DocumentSpan span = document(name, 0, &found);
    for (const KQDiagnostic& diagnostic : inDocument) {
      if (found) {
        add(diagnostic.message.c_str(), span.offset + diagnostic.offset, diagnostic.length);
      } else {
        add(diagnostic.message.c_str(), span.offset, span.length);
      }
    }
  }

 private:
  DocumentSpan document(const kq_utf8string& name, std::size_t index, bool* found = nullptr) const {
    std::vector<DocumentSpan> documents;
    findStoredProcedureSpecs(text_, documents);
    for (const DocumentSpan& span : documents) {
      if (text_.substr(span.offset, span.length) == std::string_view(name.data(), name.length())) {
        if (found != nullptr) *found = true;
        return span;
      }
    }
    if (index < documents.size()) return documents[index];
    return {0, text_.size()};
  }

  std::string_view text_;
  std::vector<KQDiagnostic>* diagnostics_;
};

}  // namespace kqdql

#endif
