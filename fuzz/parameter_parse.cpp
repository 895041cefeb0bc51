// Fuzz target: KQStoredProcedure::Parameter::parse on the input as a
// parameter document; then the writer, on a parameter built from the input,
// read back by the reader.
#include <cstddef>
#include <cstdint>

#include "KQStoredProcedure.h"
#include "diagnostic_checks.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "procedure_builder.h"
#include "procedure_checks.h"

namespace {

using namespace kqdql::fuzz;

void checkDocument(const uint8_t* data, std::size_t size) {
  const kq_utf8string text(reinterpret_cast<const char*>(data), size);
  Parameter p(kq_utf8string("stale"), Procedure::Date, kq_utf8string("2008-01-01"));
  p.prompt("stale");
  p.mode(Procedure::InOut);
  const bool parsed = Parameter::parse(text, p);
  checkReadWithReason(text, p, parsed);
  if (!parsed || !p.isValid()) {
    // A well-formed document without a parameter reads as the cleared one.
    FUZZ_CHECK(isClearedParameter(p));
  } else {
    checkParameterRoundTrip(p);
  }

  // The text as one of the target's own texts: the same result.
  Parameter aliased(kq_utf8string("stale"), Procedure::Date, kq_utf8string("2008-01-01"));
  const kq_utf8string* argument = &aliased.name();
  if (size % 2 == 0) {
    aliased.formatString(text);
    argument = &aliased.formatString();
  } else {
    aliased.name(text);
  }
  FUZZ_CHECK(Parameter::parse(*argument, aliased) == parsed);
  FUZZ_CHECK(aliased == p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  checkDocument(data, size);
  FuzzBytes bytes(data, size);
  DescriptorBuilder builder(bytes);
  checkParameterRoundTrip(builder.parameter());
  return 0;
}
