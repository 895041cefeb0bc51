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
  {
    // With the reason: the same result, and on failure one placed
    // diagnostic with the message.
    Parameter again = p;
    kq_utf8string error("stale");
    std::vector<KQDiagnostic> diagnostics(2);
    FUZZ_CHECK(Parameter::parse(text, again, &error, &diagnostics) == parsed);
    FUZZ_CHECK(again == p);
    if (parsed) {
      FUZZ_CHECK(error.empty() && diagnostics.empty());
    } else {
      FUZZ_CHECK(diagnostics.size() == 1);
      FUZZ_CHECK(diagnostics[0].message == error);
      checkPlaced(std::string_view(text.data(), text.length()), diagnostics[0]);
    }
  }
  if (!parsed || !p.isValid()) {
    // A well-formed document without a parameter reads as the cleared one.
    FUZZ_CHECK(isClearedParameter(p));
  } else {
    checkParameterRoundTrip(p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  checkDocument(data, size);
  FuzzBytes bytes(data, size);
  DescriptorBuilder builder(bytes);
  checkParameterRoundTrip(builder.parameter());
  return 0;
}
