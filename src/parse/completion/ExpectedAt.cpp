#include "parse/completion/ExpectedAt.h"

#include <new>

#include "KQDataQueryLanguage.h"
#include "OutOfMemory.h"

namespace kqdql::completion {

namespace {

// The end of the text, last in the order of the expected spellings.
constexpr const char* kEndOfText = "end of text";

struct Reading {
  bool accepted = false;
  std::vector<KQDiagnostic> diagnostics;
};

Reading read(const kq_utf8string& text) {
  Reading reading;
  KQDataQueryLanguage scratch;
  reading.accepted =
      KQDataQueryLanguage::parseStatement(text, scratch, nullptr, &reading.diagnostics);
  // A refusal always comes with its diagnostic; none, or the one reason
  // memory running out gives, means the parse could not be done.
  if (!reading.accepted &&
      (reading.diagnostics.empty() || reading.diagnostics.front().message == kOutOfMemory)) {
    throw std::bad_alloc();
  }
  return reading;
}

// The expected tokens of a syntax error at offset, the only kind of
// refusal that lists any.
std::vector<kq_utf8string> syntaxErrorAt(Reading& reading, std::size_t offset) {
  if (reading.accepted || reading.diagnostics.size() != 1) return {};
  KQDiagnostic& diagnostic = reading.diagnostics.front();
  if (diagnostic.offset != offset) return {};
  return std::move(diagnostic.expected);
}

}  // namespace

std::vector<kq_utf8string> expectedAt(std::string_view text, std::size_t place) {
  kq_utf8string before(text.data(), place);
  Reading cut = read(before);
  if (!cut.accepted) return syntaxErrorAt(cut, place);
  // A complete statement may end there, or go on. What may follow is what
  // a syntax error on a token behind it would list; ")" never may, since
  // the parentheses of a complete statement pair up.
  before.str().append(" )");
  Reading followed = read(before);
  std::vector<kq_utf8string> expected = syntaxErrorAt(followed, place + 1);
  if (expected.empty() || expected.back() != kq_utf8string(kEndOfText)) {
    expected.emplace_back(kEndOfText);
  }
  return expected;
}

}  // namespace kqdql::completion
