// Finding stored-procedure documents in DQL text, the placeholders that
// stand for them, and the text the scanner then reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "parse/documents/DocumentLifting.h"
#include "parse/documents/Reading.h"

namespace kqdql::test {
namespace {

using namespace std::string_literals;

struct SearchRow {
  const char* name;
  std::string text;
  std::vector<std::string> documents;  // in order; none when the search fails
};

void PrintTo(const SearchRow& row, std::ostream* os) { *os << row.name; }

class DocumentSearch : public ::testing::TestWithParam<SearchRow> {};

TEST_P(DocumentSearch, FindsEachDocumentUpToTheEndOfItsRootElement) {
  std::vector<DocumentSpan> spans{{1, 2}};  // emptied first
  const bool found = findStoredProcedureSpecs(GetParam().text, spans);
  std::vector<std::string> documents;
  for (const DocumentSpan& span : spans) {
    documents.push_back(GetParam().text.substr(span.offset, span.length));
  }
  EXPECT_EQ(documents, GetParam().documents);
  EXPECT_EQ(found, !GetParam().documents.empty());
}

const SearchRow kSearchRows[] = {
    {"no_marker", "SELECT a FROM t", {}},
    {"empty_text", "", {}},
    {"empty_element", "SELECT a, b FROM <Procedure name=\"p\"/>", {"<Procedure name=\"p\"/>"}},
    {"closing_tag",
     "FROM <Procedure name=\"p\">\n\r  <Parameter name=\"x\"/>\n\r</Procedure> x",
     {"<Procedure name=\"p\">\n\r  <Parameter name=\"x\"/>\n\r</Procedure>"}},
    {"bare_empty_element", "<Procedure/>", {"<Procedure/>"}},
    {"two_documents",
     "FROM <Procedure name=\"a\"/>, <Procedure name=\"b\"></Procedure>",
     {"<Procedure name=\"a\"/>", "<Procedure name=\"b\"></Procedure>"}},
    // An empty element ends where its start tag ends, even when a closing
    // tag of a later document follows.
    {"empty_element_then_closing_tag",
     "FROM <Procedure name=\"a\"/> x, <Procedure name=\"b\"><Parameter/></Procedure> y",
     {"<Procedure name=\"a\"/>", "<Procedure name=\"b\"><Parameter/></Procedure>"}},
    {"child_empty_elements_do_not_end_it",
     "<Procedure name=\"a\"><Parameter name=\"x\"/><Parameter name=\"y\"/></Procedure>",
     {"<Procedure name=\"a\"><Parameter name=\"x\"/><Parameter name=\"y\"/></Procedure>"}},
    {"quoted_greater_than",
     "<Procedure name=\"a>b\" owner='c/>d'/>",
     {"<Procedure name=\"a>b\" owner='c/>d'/>"}},
    {"quoted_other_quote",
     "<Procedure name=\"it's\"/> <Procedure name='say \"x\"'/>",
     {"<Procedure name=\"it's\"/>", "<Procedure name='say \"x\"'/>"}},
    {"same_document_twice", "<Procedure/> <Procedure/>", {"<Procedure/>", "<Procedure/>"}},
    // One start marker without an end cancels every document.
    {"start_marker_without_end", "<Procedure/> <Procedure name=\"b\"", {}},
    {"start_tag_without_closing_tag",
     "<Procedure name=\"a\"/> <Procedure name=\"b\"><Parameter/>",
     {}},
    {"unterminated_quote_in_start_tag", "<Procedure name=\"a/>", {}},
    {"closing_tag_alone", "</Procedure> <Procedure/>", {"<Procedure/>"}},
    {"case_sensitive_markers", "<procedure/> <PROCEDURE/>", {}},
    {"nul_bytes_are_content",
     "<Procedure n=\"\0\"/>\0<Procedure/>"s,
     {"<Procedure n=\"\0\"/>"s, "<Procedure/>"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, DocumentSearch, ::testing::ValuesIn(kSearchRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScanTextRow {
  const char* name;
  std::string text;
  std::string scanned;  // what the scanner reads
};

void PrintTo(const ScanTextRow& row, std::ostream* os) { *os << row.name; }

class ScanText : public ::testing::TestWithParam<ScanTextRow> {};

TEST_P(ScanText, PutsAPlaceholderWhereverADocumentOccurs) {
  std::vector<DocumentSpan> documents;
  findStoredProcedureSpecs(GetParam().text, documents);
  const ScanBuffer buffer = makeScanText(GetParam().text, documents);
  EXPECT_EQ(std::string(buffer.data(), buffer.length()), GetParam().scanned);
  // The scanner's two end markers.
  EXPECT_EQ(buffer.data()[buffer.length()], '\0');
  EXPECT_EQ(buffer.data()[buffer.length() + 1], '\0');
}

const ScanTextRow kScanTextRows[] = {
    {"no_document", "SELECT a FROM t", "SELECT a FROM t"},
    {"one_document", "SELECT a, b FROM <Procedure name=\"p\"/>",
     "SELECT a, b FROM __Stored_Procedure_Table_0__"},
    {"two_documents", "FROM <Procedure name=\"a\"/> x,<Procedure name=\"b\"></Procedure>",
     "FROM __Stored_Procedure_Table_0__ x,__Stored_Procedure_Table_1__"},
    {"same_document_twice", "FROM <Procedure/>, <Procedure name=\"b\"/>, <Procedure/>",
     "FROM __Stored_Procedure_Table_0__, __Stored_Procedure_Table_1__, "
     "__Stored_Procedure_Table_0__"},
    {"unterminated_document_cancels_all", "FROM <Procedure/>, <Procedure",
     "FROM <Procedure/>, <Procedure"},
    {"cut_at_the_first_nul", "SELECT a FROM t\0 WHERE"s, "SELECT a FROM t"},
    {"nul_inside_a_document_goes_with_it", "FROM <Procedure n=\"\0\"/> x\0y"s,
     "FROM __Stored_Procedure_Table_0__ x"},
    // A document that holds another start marker: every occurrence of each
    // document is replaced in turn, so an earlier document inside a later
    // one changes the later one, which is then left as it stands.
    {"earlier_document_inside_a_later_one", "FROM <Procedure/> x, <Procedure n='<Procedure/>'/> y",
     "FROM __Stored_Procedure_Table_0__ x, <Procedure n='__Stored_Procedure_Table_0__'/> y"},
    {"later_document_inside_an_earlier_one", "FROM <Procedure n='<Procedure/>'/> x, <Procedure/> y",
     "FROM __Stored_Procedure_Table_0__ x, __Stored_Procedure_Table_1__ y"},
    {"document_holding_a_placeholder_name",
     "FROM <Procedure n='__Stored_Procedure_Table_1__'/> x, <Procedure/> y",
     "FROM __Stored_Procedure_Table_0__ x, __Stored_Procedure_Table_1__ y"},
    // Replacing the first document inside the second leaves it spelling
    // the third, but an occurrence is made of the caller's bytes only: the
    // second keeps its place, as changed, and the third takes its own.
    {"inserted_placeholder_never_makes_a_later_document",
     "FROM <Procedure/> x, <Procedure n='<Procedure/>'/> y, "
     "<Procedure n='__Stored_Procedure_Table_0__'/> z",
     "FROM __Stored_Procedure_Table_0__ x, <Procedure n='__Stored_Procedure_Table_0__'/> y, "
     "__Stored_Procedure_Table_2__ z"},
    // The same after the second document changed twice.
    {"document_changed_twice_is_not_taken_by_a_later_one",
     "FROM <Procedure/> w, <Procedure a='<Procedure c=\"\"/><Procedure/>'/> x, "
     "<Procedure c=\"\"/> y, "
     "<Procedure a='__Stored_Procedure_Table_2____Stored_Procedure_Table_0__'/> z",
     "FROM __Stored_Procedure_Table_0__ w, "
     "<Procedure a='__Stored_Procedure_Table_2____Stored_Procedure_Table_0__'/> x, "
     "__Stored_Procedure_Table_2__ y, __Stored_Procedure_Table_3__ z"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ScanText, ::testing::ValuesIn(kScanTextRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScanText, GivesEveryDistinctDocumentItsOwnPlaceholderAmongMany) {
  std::string text = "SELECT * FROM ";
  std::string expected = text;
  for (int i = 0; i < 40; ++i) {
    // Documents 0..19, then the same twenty again.
    const int index = i % 20;
    text += "<Procedure name=\"p" + std::to_string(index) + "\"/>, ";
    expected += "__Stored_Procedure_Table_" + std::to_string(index) + "__, ";
  }
  std::vector<DocumentSpan> documents;
  ASSERT_TRUE(findStoredProcedureSpecs(text, documents));
  EXPECT_EQ(documents.size(), 40u);
  const ScanBuffer buffer = makeScanText(text, documents);
  EXPECT_EQ(std::string(buffer.data(), buffer.length()), expected);
}

struct ReplaceRow {
  const char* name;
  std::string text;
  std::string what;
  std::string with;
  std::string result;
  std::size_t count;
};

void PrintTo(const ReplaceRow& row, std::ostream* os) { *os << row.name; }

class ReplaceAll : public ::testing::TestWithParam<ReplaceRow> {};

TEST_P(ReplaceAll, ReplacesEveryOccurrenceOnce) {
  std::string text = GetParam().text;
  EXPECT_EQ(replaceAll(text, GetParam().what, GetParam().with), GetParam().count);
  EXPECT_EQ(text, GetParam().result);
}

const ReplaceRow kReplaceRows[] = {
    {"none", "abc", "x", "y", "abc", 0},
    {"empty_what", "abc", "", "y", "abc", 0},
    {"every_occurrence", "a-b-c", "-", "--", "a--b--c", 2},
    {"no_overlap", "aaaa", "aa", "b", "bb", 2},
    {"inserted_text_not_searched", "ab", "a", "aa", "aab", 1},
    {"whole_text", "abc", "abc", "", "", 1},
};
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceAll, ::testing::ValuesIn(kReplaceRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placeholders, AreNumberedFromZero) {
  EXPECT_EQ(placeholderName(0), "__Stored_Procedure_Table_0__");
  EXPECT_EQ(placeholderName(1), "__Stored_Procedure_Table_1__");
  EXPECT_EQ(placeholderName(123), "__Stored_Procedure_Table_123__");
}

TEST(Placeholders, AreRecognisedOnlyAsWrittenAndBelowTheCount) {
  struct Row {
    std::string_view name;
    std::size_t index;  // 3 stands for none
  };
  const Row rows[] = {
      {"__Stored_Procedure_Table_0__", 0},
      {"__Stored_Procedure_Table_2__", 2},
      {"__Stored_Procedure_Table_3__", 3},
      {"__Stored_Procedure_Table_00__", 3},
      {"__Stored_Procedure_Table_01__", 3},
      {"__Stored_Procedure_Table___", 3},
      {"__Stored_Procedure_Table_-1__", 3},
      {"__Stored_Procedure_Table_1_", 3},
      {"__stored_procedure_table_1__", 3},
      {"x__Stored_Procedure_Table_1__", 3},
      {"__Stored_Procedure_Table_1__x", 3},
      {"__Stored_Procedure_Table_99999999999999999999__", 3},
      {"", 3},
  };
  for (const Row& row : rows) EXPECT_EQ(placeholderIndex(row.name, 3), row.index) << row.name;
}

// The reference: every occurrence of each document replaced in turn, an
// occurrence being made of the caller's bytes only (inserted text is never
// searched again), then the text cut at its first NUL byte.
std::string replacedDocumentByDocument(std::string text, const std::vector<DocumentSpan>& spans) {
  const std::string original = text;
  std::vector<bool> inserted(text.size(), false);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const std::string what = original.substr(spans[i].offset, spans[i].length);
    const std::string with = placeholderName(i);
    std::string replaced;
    std::vector<bool> replacedInserted;
    for (std::size_t at = 0; at < text.size();) {
      const auto first = inserted.begin() + static_cast<std::ptrdiff_t>(at);
      const bool occurs = text.compare(at, what.size(), what) == 0 &&
                          std::find(first, first + static_cast<std::ptrdiff_t>(what.size()),
                                    true) == first + static_cast<std::ptrdiff_t>(what.size());
      if (occurs) {
        replaced += with;
        replacedInserted.insert(replacedInserted.end(), with.size(), true);
        at += what.size();
      } else {
        replaced += text[at];
        replacedInserted.push_back(inserted[at]);
        ++at;
      }
    }
    text = std::move(replaced);
    inserted = std::move(replacedInserted);
  }
  return text.substr(0, text.find('\0'));
}

std::string scanned(const std::string& text) {
  std::vector<DocumentSpan> spans;
  findStoredProcedureSpecs(text, spans);
  const ScanBuffer buffer = makeScanText(text, spans);
  return std::string(buffer.data(), buffer.length());
}

std::string referenceScanned(const std::string& text) {
  std::vector<DocumentSpan> spans;
  findStoredProcedureSpecs(text, spans);
  return replacedDocumentByDocument(text, spans);
}

// Texts built from random pieces; each set favours other interactions.
struct PieceSet {
  const char* name;
  std::vector<std::string> pieces;
  unsigned maxPieces;
};

void PrintTo(const PieceSet& set, std::ostream* os) { *os << set.name; }

class ScanTextAgreement : public ::testing::TestWithParam<PieceSet> {};

// Calls check(round, text) for each of many texts of the set's pieces,
// drawn from seed, until it returns false.
template <typename Check>
void forEachText(const PieceSet& set, std::uint32_t seed, Check check) {
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const unsigned count = next() % set.maxPieces;
    for (unsigned i = 0; i < count; ++i) text += set.pieces[next() % set.pieces.size()];
    if (!check(round, text)) return;
  }
}

TEST_P(ScanTextAgreement, AgreesWithReplacingDocumentByDocument) {
  forEachText(GetParam(), 12345, [](int round, const std::string& text) {
    EXPECT_EQ(scanned(text), referenceScanned(text)) << "round " << round << ": " << text;
    return !::testing::Test::HasFailure();
  });
}

// A Reading makes the scan text again from its stretches alone, for the
// consumers that scan after the parse: the same bytes as the lifting.
TEST_P(ScanTextAgreement, IsMadeAgainFromTheStretchesAlike) {
  forEachText(GetParam(), 54321, [](int round, const std::string& text) {
    Reading reading(text);
    const ScanBuffer fresh = reading.freshScanText();
    const ScanBuffer first = reading.takeScanText();
    EXPECT_EQ(std::string(fresh.data(), fresh.length()), std::string(first.data(), first.length()))
        << "round " << round << ": " << text;
    return !::testing::Test::HasFailure();
  });
}

const PieceSet kPieceSets[] = {
    {"mixed",
     {"<Procedure", "/>", ">", "</Procedure>", "'", "\"", " n=", "x", ",", "\0"s,
      "__Stored_Procedure_Table_0__", "__Stored_Procedure_Table_1__", "<Procedure/>"},
     24},
    // Documents inside the attribute values of others, and documents that
    // spell the placeholders of earlier ones: replacing one document makes
    // and unmakes occurrences of later ones.
    {"nested_and_placeholder_names",
     {"<Procedure/>", "<Procedure n='", "'/>", "<Procedure n=\"", "\"/>", "<Procedure>",
      "</Procedure>", "__Stored_Procedure_Table_", "0", "1", "2", "__", " ", "<Procedure"},
     40},
    {"placeholder_names_of_many_documents",
     {"<Procedure n='__Stored_Procedure_Table_0__'/>", "<Procedure n='<Procedure/>'/>",
      "<Procedure/>", "<Procedure n='__Stored_Procedure_Table_2__'/>",
      "<Procedure n='<Procedure n='__Stored_Procedure_Table_1__'/>'/>",
      "<Procedure n='__Stored_Procedure_Table_"s, "1__'/>", "3__'/>", ", ", "'"},
     30},
    // Changed documents and runs of markers inside them that start as
    // documents holding a placeholder name do, and would spell them, or miss
    // them only late, were inserted text searched again.
    {"placeholder_names_behind_a_shared_start",
     {"<Procedure/>", "<Procedure n='AAAAAAAAAAAAAAAAAA 1<Procedure/>'/>",
      "<Procedure n='AAAAAAAAAAAAAAAAAA 2<Procedure/>'/>",
      "<Procedure n='AAAAAAAAAAAAAAAAAA 1__Stored_Procedure_Table_0__'/>",
      "<Procedure n='AAAAAAAAAAAAAAAAAA 2__Stored_Procedure_Table_0__ '/>",
      "<Procedure n='AAAAAAAAAAAAAAAAAA 1__Stored_Procedure_Table_1__'/>",
      "<Procedure x='<Procedure/>", "<Procedure <Procedure ", "'/>",
      "<Procedure <Procedure <Procedure n=\"__Stored_Procedure_Table_0__ 1\"/>",
      "<Procedure <Procedure '__Stored_Procedure_Table_0__'/>", "x'", ", ", "<Procedure/>"},
     24},
};
INSTANTIATE_TEST_SUITE_P(PieceSets, ScanTextAgreement, ::testing::ValuesIn(kPieceSets),
                         [](const auto& info) { return std::string(info.param.name); });

// The hostile texts that made the replacement quadratic, at small sizes,
// and many markers inside a changed document, their extents holding a
// replaced one, beside many documents that hold a placeholder name.
TEST(ScanTextAgreement, AgreesOnDocumentsAfterAPlaceholderPrefixOrANestedMarker) {
  for (const int count : {0, 1, 2, 3, 50}) {
    std::string prefixed = "SELECT a FROM <Procedure name=\"__Stored_Procedure_Table_\"/>";
    std::string nested = "SELECT a FROM <Procedure a=\"<Procedure\"/>";
    std::string touched = "SELECT a FROM <Procedure/>, <Procedure x='<Procedure/>";
    for (int i = 0; i < count; ++i) touched += "<Procedure ";
    touched += "'/>, <Procedure n=\"a\"/>";
    for (int i = 1; i <= count; ++i) {
      prefixed += ", <Procedure name=\"P\"/>";
      nested += ", <Procedure name=\"" + std::to_string(i) + "\"/>";
      touched += ", <Procedure n=\"__Stored_Procedure_Table_0__ " + std::to_string(i) + "\"/>";
    }
    touched += ", x'<Procedure/>";
    // The same markers, and changed documents of their own, each starting
    // as documents that hold a placeholder name do; every second one of
    // those would spell one, were inserted text searched again.
    std::string sharedStart = "SELECT a FROM <Procedure/>, <Procedure x='<Procedure/>";
    for (int i = 0; i < count; ++i) sharedStart += "<Procedure ";
    sharedStart += "'/>, <Procedure n=\"a\"/>";
    std::string siblings = "SELECT a FROM <Procedure/>";
    for (int i = 0; i < count; ++i) {
      siblings += ", <Procedure n='AAAAAAAAAAAAAAAAAA " + std::to_string(i) + "<Procedure/>'/>";
    }
    for (int i = 0; i < count; ++i) {
      sharedStart += ", <Procedure <Procedure <Procedure n=\"__Stored_Procedure_Table_0__ " +
                     std::to_string(i) + "\"/>";
      siblings += ", <Procedure n='AAAAAAAAAAAAAAAAAA " + std::to_string(i) +
                  "__Stored_Procedure_Table_0__" + (i % 2 == 0 ? "" : " ") + "'/>";
    }
    sharedStart += ", x'<Procedure/>";
    EXPECT_EQ(scanned(prefixed), referenceScanned(prefixed)) << count;
    EXPECT_EQ(scanned(nested), referenceScanned(nested)) << count;
    EXPECT_EQ(scanned(touched), referenceScanned(touched)) << count;
    EXPECT_EQ(scanned(sharedStart), referenceScanned(sharedStart)) << count;
    EXPECT_EQ(scanned(siblings), referenceScanned(siblings)) << count;
  }
}

}  // namespace
}  // namespace kqdql::test
