// The longest document the reader takes, reached through the limit's
// parameter, and at the real limit through pages that hold no memory.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "KQStoredProcedure.h"
#include "procedure/StoredProcedureXmlHandler.h"

namespace kqdql::test {
namespace {

using Handler = StoredProcedureXmlHandler;

const std::string kDocument = "<Procedure name=\"P\"/>";  // 21 bytes

struct LimitRow {
  const char* name;
  std::size_t longest;
  bool parses;
};

void PrintTo(const LimitRow& row, std::ostream* os) { *os << row.name; }

class DocumentLimit : public ::testing::TestWithParam<LimitRow> {};

TEST_P(DocumentLimit, RefusesADocumentBeyondTheLimitAsAWhole) {
  KQStoredProcedure procedure;
  Handler handler(&procedure);
  EXPECT_EQ(handler.parseDocument(kDocument, GetParam().longest), GetParam().parses);
  if (GetParam().parses) {
    EXPECT_EQ(procedure.name().str(), "P");
  } else {
    EXPECT_EQ(handler.failure(), Handler::kDocumentTooLong);
    EXPECT_EQ(handler.failureOffset(), 0u);
    EXPECT_EQ(handler.failureLength(), kDocument.size());
    EXPECT_TRUE(procedure.name().empty());
  }
}

const LimitRow kLimitRows[] = {
    {"at_the_limit", 21, true},
    {"one_byte_beyond", 20, false},
    {"far_beyond", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Documents, DocumentLimit, ::testing::ValuesIn(kLimitRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentLimit, TheLimitIsWhatExpatCanBuffer) {
  EXPECT_EQ(Handler::kLongestDocument, 1073741824u);
  EXPECT_EQ(std::string(Handler::kDocumentTooLong), "The document is too long to read");
}

// Readable pages that are never written share one page of zeros, so the
// document costs no memory; expat, given it, fails to grow its buffer and
// calls that running out of memory.
TEST(DocumentLimit, ADocumentOneByteBeyondTheRealLimitIsRefusedByName) {
  const std::size_t length = Handler::kLongestDocument + 1;
  void* pages =
      mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  KQStoredProcedure procedure;
  Handler handler(&procedure);
  EXPECT_FALSE(handler.parseDocument(std::string_view(static_cast<const char*>(pages), length)));
  EXPECT_EQ(handler.failure(), Handler::kDocumentTooLong);
  EXPECT_EQ(handler.failureLength(), length);
  munmap(pages, length);
}

}  // namespace
}  // namespace kqdql::test
