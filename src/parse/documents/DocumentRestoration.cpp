// Giving documents back: a name holds a lifted document wherever the
// parser put the placeholder's bytes, whole (a table) or within a longer
// name or a quoted text.
//
// When the caller's text holds no placeholder prefix at all, every
// placeholder in the statement came from the lifting, and each is found
// by its bytes. Otherwise the host wrote some itself, which must stay:
// the scan text is parsed once more with each inserted placeholder spelled
// as a marker that the caller's text does not hold, of the same length and
// made of the same kind of bytes, so that the second parse reads the same
// tokens into the same items, and only the markers are given back.
#include "parse/documents/DocumentRestoration.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "parse/QueryParser.h"
#include "parse/QueryScanner.h"

namespace kqdql {
namespace {

using Query = KQDataQueryLanguage;

// The marker of an inserted placeholder: the placeholder with the 22 bytes
// between its leading "__" and the "_" before its index replaced by a word
// of letters found nowhere in the caller's text behind "__".
class Spelling {
 public:
  // The word the caller's text holds nowhere after "__"; found in one pass.
  explicit Spelling(std::string_view text);
  std::string_view prefix() const noexcept { return prefix_; }

 private:
  std::string prefix_;  // "__", the word, "_"
};

constexpr std::string_view kStem = "__LiftedDocumentMark";  // 4 letters follow
constexpr std::size_t kWordTail = 4;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(kStem.size() + kWordTail + 1 == kPlaceholderPrefix.size());

Spelling::Spelling(std::string_view text) {
  // The four bytes behind each stem in the text; a tail found nowhere
  // exists among the first (stems + 1) candidates.
  std::unordered_set<std::string> taken;
  for (std::size_t at = text.find(kStem); at != std::string_view::npos;
       at = text.find(kStem, at + 1)) {
    taken.emplace(text.substr(at + kStem.size(), kWordTail));
  }
  std::string tail(kWordTail, kLetters[0]);
  for (std::size_t n = 0;; ++n) {
    std::size_t rest = n;
    for (std::size_t i = kWordTail; i-- > 0;) {
      tail[i] = kLetters[rest % kLetters.size()];
      rest /= kLetters.size();
    }
    if (taken.count(tail) == 0) break;
  }
  prefix_ = std::string(kStem) + tail + "_";
}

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

// The items of parsed, read from the scan text with markers, each given
// back and moved into the same place in statement.
template <typename Item>
void takeMarked(std::vector<Item>& items, std::vector<Item>& marked, std::string_view prefix,
                std::string_view text, const std::vector<DocumentSpan>& documents) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    giveBack(marked[i].name, prefix, text, documents);
    giveBack(marked[i].alias, prefix, text, documents);
    items[i] = std::move(marked[i]);
  }
}

}  // namespace

void restoreDocuments(const Reading& reading, Query& statement) {
  const std::string_view text = reading.text();
  const std::vector<DocumentSpan>& documents = reading.documents();
  if (documents.empty()) return;
  if (text.find(kPlaceholderPrefix) == std::string_view::npos) {
    giveBackAll(statement.columns(), kPlaceholderPrefix, text, documents);
    giveBackAll(statement.tables(), kPlaceholderPrefix, text, documents);
    return;
  }
  // The host wrote placeholders of its own: only the inserted ones are
  // marked, in the scan text, where each stretch's placeholder stands.
  const Spelling spelling(text);
  ScanBuffer scanText = reading.freshScanText();
  std::size_t shift = 0;  // how much shorter the scan text is so far
  for (const LiftedStretch& stretch : reading.stretches()) {
    const std::size_t at = stretch.offset - shift;
    shift += stretch.length - stretch.placeholderLength;
    if (at + stretch.placeholderLength > scanText.length()) break;  // behind the first NUL
    writePlaceholder(stretch.document, scanText.data() + at, spelling.prefix());
  }
  Query marked;
  QueryScanner scanner(std::move(scanText));
  QueryParser parser(&scanner, &marked, &scanner.textAfterComma());
  // The same tokens read into the same items; anything else would be a
  // fault of the spelling, and then nothing is given back.
  if (!parser.parse() || *parser.errorText() != '\0' ||
      marked.columns().size() != statement.columns().size() ||
      marked.tables().size() != statement.tables().size()) {
    return;
  }
  takeMarked(statement.columns(), marked.columns(), spelling.prefix(), text, documents);
  takeMarked(statement.tables(), marked.tables(), spelling.prefix(), text, documents);
}

}  // namespace kqdql
