// The fuzz corpora start from the worked examples; their seed files must
// hold exactly the documents the tests use.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "worked_example.h"

namespace kqdql::test {
namespace {

struct SeedRow {
  const char* file;  // below the corpus folder
  const std::string& expected;
};

// The full statement's text, as the rows hold their texts.
const std::string& exampleText() {
  static const std::string text = kExampleText;
  return text;
}

class FuzzSeed : public ::testing::TestWithParam<SeedRow> {};

TEST_P(FuzzSeed, HoldsTheWorkedExample) {
  const std::string path = std::string(KQDQL_FUZZ_CORPUS_DIR) + "/" + GetParam().file;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "cannot open " << path;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, GetParam().expected) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Corpora, FuzzSeed,
    ::testing::Values(
        SeedRow{"procedure_parse/worked_example.xml", workedExampleDocument()},
        SeedRow{"procedure_parse/worked_example_no_children.xml", workedExampleBareDocument()},
        SeedRow{"parameter_parse/worked_example_row.xml", workedExampleParameterDocument()},
        SeedRow{"stored_procedure_query/worked_example.dql", workedExampleQuery()},
        SeedRow{"statement_round_trip/worked_example.dql", exampleText()}),
    [](const ::testing::TestParamInfo<SeedRow>& info) {
      std::string name;
      for (const char* c = info.param.file; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

}  // namespace
}  // namespace kqdql::test
