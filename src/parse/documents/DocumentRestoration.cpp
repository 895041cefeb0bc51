// Giving documents back: a name holds a lifted document wherever the
// parser put the placeholder's bytes, whole (a table) or within a longer
// name or a quoted text. Each is found by the bytes the lifting spelled it
// with (Reading::placeholderPrefix), which the host's own placeholders
// never share when the text holds any: those stay as written.
#include "parse/documents/DocumentRestoration.h"

#include <string>

namespace kqdql {
namespace {

// name with every placeholder written with prefix replaced by its document.
void giveBack(kq_utf8string& name, std::string_view prefix, std::string_view text,
              const std::vector<DocumentSpan>& documents) {
  const std::string& bytes = name.str();
  std::size_t at = bytes.find(prefix);
  if (at == std::string::npos) return;
  std::string restored;
  std::size_t copiedTo = 0;
  for (; at != std::string::npos; at = bytes.find(prefix, at + 1)) {
    if (at < copiedTo) continue;
    std::size_t length = 0;
    const std::size_t index = readPlaceholder(bytes, at, documents.size(), length, prefix);
    if (index == documents.size()) continue;
    restored.append(bytes, copiedTo, at - copiedTo);
    restored.append(text.substr(documents[index].offset, documents[index].length));
    copiedTo = at + length;
  }
  if (copiedTo == 0) return;
  restored.append(bytes, copiedTo, std::string::npos);
  name.str() = std::move(restored);
}

template <typename Item>
void giveBackAll(std::vector<Item>& items, std::string_view prefix, std::string_view text,
                 const std::vector<DocumentSpan>& documents) {
  for (Item& item : items) {
    giveBack(item.name, prefix, text, documents);
    giveBack(item.alias, prefix, text, documents);
  }
}

}  // namespace

void restoreDocuments(const Reading& reading, KQDataQueryLanguage& statement) {
  const std::vector<DocumentSpan>& documents = reading.documents();
  if (documents.empty()) return;
  const std::string_view prefix = reading.placeholderPrefix();
  giveBackAll(statement.columns(), prefix, reading.text(), documents);
  giveBackAll(statement.tables(), prefix, reading.text(), documents);
}

}  // namespace kqdql
