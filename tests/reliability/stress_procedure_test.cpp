// Stress cases for the procedure side: a document of more than a megabyte
// with 10,000 parameters, written, read back and run as a stored-procedure
// query, and a parameter value of a megabyte.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "samples.h"

namespace kqdql::test {
namespace {

constexpr int kParameters = 10000;
constexpr std::size_t kOneMegabyte = std::size_t{1} << 20;

// Returns the procedure and, through customParameters, the count that nbCustomParams() is later
// expected to give: the parameters whose mode is not Out and whose type is not RefCursor.
Procedure bigProcedure(int* customParameters) {
  Procedure p(kq_utf8string("CATALOG"), kq_utf8string("owner"), kq_utf8string("BigOne"),
              kq_utf8string("query"));
  p.uid("uid-1");
  p.activeFlux(12345);
  *customParameters = 0;
  for (int i = 0; i < kParameters; ++i) {
    // i % 17 - 1 runs from -1 to 15 (i = 0 gives -1, i = 16 gives 15), while the mode runs from 0
    // to 2. As 17 and 3 share no factor, each pairing comes up within 51 parameters.
    const auto type = static_cast<Procedure::ParamType>(i % 17 - 1);
    const auto mode = static_cast<Procedure::ParamMode>(i % 3);
    // Every value holds markup characters and both kinds of quote, so a missed escape on writing
    // or reading shows up in the comparison.
    Parameter parameter(kq_utf8string("parameter_" + std::to_string(i)), type,
                        kq_utf8string("value " + std::to_string(i) + " <&> \"quoted\" it's"));
    parameter.mode(mode);
    parameter.prompt("Prompt for parameter number " + std::to_string(i));
    if (i % 5 == 0) parameter.formatString("format " + std::to_string(i));
    if (mode != Procedure::Out && type != Procedure::RefCursor) ++*customParameters;
    p.parameters().push_back(parameter);
  }
  return p;
}

TEST(ProcedureStress, TenThousandParametersWriteReadAndQuery) {
  int customParameters = 0;
  const Procedure p = bigProcedure(&customParameters);
  ASSERT_TRUE(p.isValid());
  kq_utf8string document;
  ASSERT_TRUE(Procedure::toString(p, document));
  EXPECT_GT(document.size(), kOneMegabyte);

  Procedure back;
  ASSERT_TRUE(Procedure::parse(document, back));
  EXPECT_EQ(back.parameters().size(), static_cast<std::size_t>(kParameters));
  EXPECT_TRUE(back == p);
  EXPECT_EQ(back.activeFlux(), 12345);

  std::vector<Query::Column> columns;
  Procedure queried;
  kq_utf8string error;
  // The document stands unquoted in the FROM clause, so the query parser has to find where a
  // megabyte of markup ends.
  ASSERT_TRUE(Query::getStoredProcedureDQLSpec(kq_utf8string("SELECT a, b FROM " + document.str()),
                                               columns, queried, &error))
      << error.str();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].name.str(), "a");
  EXPECT_EQ(columns[1].name.str(), "b");
  EXPECT_TRUE(queried == p);
  EXPECT_EQ(queried.nbCustomParams(), customParameters);
}

TEST(ProcedureStress, MegabyteValueReadsBack) {
  Procedure p(kq_utf8string("P"));
  // The four special characters come after the megabyte of plain text, so cutting the value short
  // or leaving its end unescaped fails the test.
  const std::string value = std::string(kOneMegabyte, 'v') + "&<>\"";
  p.parameters().emplace_back(kq_utf8string("big"), Procedure::String, kq_utf8string(value));
  kq_utf8string document;
  ASSERT_TRUE(Procedure::toString(p, document));
  Procedure back;
  ASSERT_TRUE(Procedure::parse(document, back));
  ASSERT_EQ(back.parameters().size(), 1u);
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both megabyte strings on a mismatch.
  EXPECT_TRUE(back.parameters()[0].value().str() == value);

  // The same row must also read back as a document of its own, outside any procedure.
  Parameter single;
  kq_utf8string parameterDocument;
  ASSERT_TRUE(Parameter::toString(p.parameters()[0], parameterDocument));
  ASSERT_TRUE(Parameter::parse(parameterDocument, single));
  EXPECT_TRUE(single == p.parameters()[0]);
}

}  // namespace
}  // namespace kqdql::test
