// StoredProcedureQueryDiagnostics: the diagnostics of a stored-procedure query's own
// checks, placed in the query's text, when the caller asks for them.
#ifndef KQDQL_PARSE_DIAGNOSTICS_STOREDPROCEDUREQUERYDIAGNOSTICS_H
#define KQDQL_PARSE_DIAGNOSTICS_STOREDPROCEDUREQUERYDIAGNOSTICS_H

#include <algorithm>
#include <string_view>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"
#include "parse/diagnostics/TablePlaces.h"
#include "parse/diagnostics/TextPositions.h"
#include "parse/documents/ScanTextMap.h"

namespace kqdql {

class StoredProcedureQueryDiagnostics {
 public:
  StoredProcedureQueryDiagnostics(const kq_utf8string& text, std::vector<KQDiagnostic>* diagnostics)
      : text_(text.data(), text.length()), diagnostics_(diagnostics) {}

  std::vector<KQDiagnostic>* list() const noexcept { return diagnostics_; }

  // One diagnostic for message about the range at offset.
  void add(const char* message, std::size_t offset, std::size_t length) {
    if (diagnostics_ != nullptr) {
      diagnostics_->push_back(diagnosticAt(text_, offset, length, message));
    }
  }
  // The same about the table at index of the FROM list, placed at its
  // name (for a document, the document).
  void addAboutTable(const char* message, std::size_t index) {
    if (diagnostics_ == nullptr) return;
    const ScanTextMap::Range place = tablePlace(index);
    add(message, place.offset, place.length);
  }
  // The reader's diagnostics of the table at index, whose name is name,
  // placed at the reader's offset inside the table's name; where the name
  // is not written as it reads (a quoted text with escapes), at the name.
  void addFromTable(const std::vector<KQDiagnostic>& inName, std::size_t index,
                    const kq_utf8string& name) {
    if (diagnostics_ == nullptr) return;
    const ScanTextMap::Range place = tablePlace(index);
    const std::string_view read(name.data(), name.length());
    std::size_t start = place.offset;
    bool inside = text_.substr(place.offset, place.length) == read;
    if (!inside && place.length == read.size() + 2 &&
        text_.substr(place.offset + 1, read.size()) == read) {
      start = place.offset + 1;  // inside the quotes
      inside = true;
    }
    for (const KQDiagnostic& diagnostic : inName) {
      if (inside && diagnostic.offset <= read.size()) {
        add(diagnostic.message.c_str(), start + diagnostic.offset,
            std::min(diagnostic.length, read.size() - diagnostic.offset));
      } else {
        add(diagnostic.message.c_str(), place.offset, place.length);
      }
    }
  }

 private:
  // The place of the table at index; the whole text when the FROM list
  // has no such table.
  ScanTextMap::Range tablePlace(std::size_t index) {
    if (!tablesFound_) {
      tables_ = tablePlaces(text_);
      tablesFound_ = true;
    }
    if (index < tables_.size()) return tables_[index];
    return {0, text_.size()};
  }

  std::string_view text_;
  std::vector<KQDiagnostic>* diagnostics_;
  bool tablesFound_ = false;
  std::vector<ScanTextMap::Range> tables_;
};

}  // namespace kqdql

#endif
