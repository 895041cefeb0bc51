// What parse and parseStatement agree on, for a text that parse accepts:
// the same distinct type, "*", and numbers of columns and tables, and
// names that differ only by what parse drops. parseStatement keeps each
// item as written; parse keeps only the last part of a qualified name and
// the value of a quoted name (its quotes and escapes gone), and gives
// documents back wherever it lifted them. An empty quoted alias is no
// alias to parse. Shared by the statement fuzz target and the test over
// the parse corpus.
#ifndef KQDQL_FUZZ_STATEMENT_CORRESPONDENCE_H
#define KQDQL_FUZZ_STATEMENT_CORRESPONDENCE_H

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "parse/QueryScanner.h"
#include "parse/documents/DocumentSearch.h"

namespace kqdql::fuzz {

// The documents of a text, each with the name that stands for it while an
// item is scanned: a word of name bytes, like the library's placeholders,
// so that the tokens stay the same.
class LiftedDocuments {
 public:
  explicit LiftedDocuments(std::string_view text) {
    std::vector<DocumentSpan> spans;
    findStoredProcedureSpecs(text, spans);
    for (const DocumentSpan& span : spans) {
      documents_.emplace_back(text.substr(span.offset, span.length));
    }
    // A prefix the text holds nowhere, and that no marker forms with the
    // bytes around it: checked again on each marked item.
    for (std::size_t n = 0; prefix_.empty(); ++n) {
      const std::string candidate = "__Mark" + std::to_string(n) + "_";
      if (text.find(candidate) == std::string_view::npos) prefix_ = candidate;
    }
  }

  // What parse reads as the name or alias written as item: the value of
  // its last token, the documents given back.
  std::string nameParseReads(const std::string& item) const {
    std::string marked = item;
    std::size_t markers = 0;
    for (std::size_t i = 0; i < documents_.size(); ++i) {
      markers += replaceAll(marked, documents_[i], marker(i));
    }
    // A text whose markers cannot be told apart is not compared further.
    if (count(marked, prefix_) != markers) return item;
    const std::size_t nul = marked.find('\0');
    if (nul != std::string::npos) marked.resize(nul);
    QueryScanner scanner(marked.data(), marked.size());
    std::string last;
    for (;;) {
      char* value = nullptr;
      const int code = scanner.nextToken(&value);
      if (value != nullptr) last = value;
      std::free(value);
      if (code <= TokenEndOfInput || code == TokenError) break;
    }
    for (std::size_t i = documents_.size(); i-- > 0;) replaceAll(last, marker(i), documents_[i]);
    return last;
  }

 private:
  std::string marker(std::size_t index) const { return prefix_ + std::to_string(index) + "__"; }
  static std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t found = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
      ++found;
    }
    return found;
  }

  std::vector<std::string> documents_;
  std::string prefix_;
};

// Empty when read (by parse) and written (by parseStatement, from the same
// text) agree; else what differs first.
template <typename Item>
std::string itemsDiffer(const char* list, const std::vector<Item>& read,
                        const std::vector<Item>& written, const LiftedDocuments& documents) {
  if (read.size() != written.size()) return std::string("the number of ") + list;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const std::string where = std::string(list) + " " + std::to_string(i) + ": ";
    const std::string name = documents.nameParseReads(written[i].name.str());
    if (read[i].name.str() != name) {
      return where + "name '" + read[i].name.str() + "' for '" + written[i].name.str() + "'";
    }
    const std::string alias =
        written[i].alias.empty() ? std::string() : documents.nameParseReads(written[i].alias.str());
    if (read[i].alias.str() != alias) {
      return where + "alias '" + read[i].alias.str() + "' for '" + written[i].alias.str() + "'";
    }
  }
  return std::string();
}

inline std::string statementsDiffer(const std::string& text, const KQDataQueryLanguage& read,
                                    const KQDataQueryLanguage& written) {
  if (read.distinctType() != written.distinctType()) return "the distinct type";
  if (read.allColumns() != written.allColumns()) return "the all-columns flag";
  // Both entries read the text up to its first NUL, and so does this.
  const LiftedDocuments documents(std::string_view(text).substr(0, text.find('\0')));
  std::string difference = itemsDiffer("columns", read.columns(), written.columns(), documents);
  if (difference.empty()) {
    difference = itemsDiffer("tables", read.tables(), written.tables(), documents);
  }
  return difference;
}

}  // namespace kqdql::fuzz

#endif
