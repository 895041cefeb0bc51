// Fuzz target: KQDataQueryLanguage::completeAt. The input's first byte
// places the cursor (as a share of the text), the rest is the text.
// Checked: the call succeeds, the place is the cursor or the start of the
// word before it, every name is a piece of the text, and the tokens and
// clause at the place are those of the text cut there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KQDataQueryLanguage.h"
#include "fuzz_check.h"

namespace {

std::vector<std::string> spellings(const KQCompletion& completion) {
  std::vector<std::string> texts;
  for (const kq_utf8string& token : completion.expected) texts.push_back(token.str());
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cursor = bytes.size() * data[0] / 255;
  const kq_utf8string text(bytes);
  KQCompletion completion;
  FUZZ_CHECK(KQDataQueryLanguage::completeAt(text, cursor, completion));
  // The text is read up to its first NUL; a cursor behind it stands there.
  const std::size_t place = std::min(cursor, std::min(bytes.size(), bytes.find('\0')));
  FUZZ_CHECK(completion.offset <= place);
  FUZZ_CHECK(completion.offset + completion.length == place);
  FUZZ_CHECK(completion.clause >= KQCompletion::NoClause &&
             completion.clause <= KQCompletion::OrderBy);
  for (const KQCompletion::Name& name : completion.names) {
    FUZZ_CHECK(!name.text.empty());
    FUZZ_CHECK(bytes.find(name.text.str()) != std::string::npos);
  }
  // A document cut in two is no document, and a marker left open behind
  // the cursor undoes those before it: the cut reads differently there.
  if (bytes.find("<Procedure") != std::string::npos) return 0;
  const kq_utf8string before(bytes.substr(0, completion.offset));
  KQCompletion cut;
  FUZZ_CHECK(KQDataQueryLanguage::completeAt(before, completion.offset, cut));
  // Cut inside a number, the digits and letters before the cursor may
  // read as a name of their own ("1e" of "1e-5"): another word to complete.
  if (cut.offset != completion.offset) return 0;
  FUZZ_CHECK(cut.clause == completion.clause);
  FUZZ_CHECK(spellings(cut) == spellings(completion));
  return 0;
}
