// Fuzz target: KQStoredProcedure::parse and the constructor from a
// character text, on the input as a procedure document; then the writer, on
// a descriptor built from the input, read back by the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "KQStoredProcedure.h"
#include "diagnostic_checks.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "procedure_builder.h"
#include "procedure_checks.h"

namespace {

using namespace kqdql::fuzz;

// A descriptor holding something, so that clearing shows. description and
// nbCustomParams survive clearing.
Procedure prefilledProcedure() {
  Procedure p(kq_utf8string("SALES"), kq_utf8string("dbo"), kq_utf8string("Stale"),
              kq_utf8string("t"));
  p.uid("7");
  p.description("kept");
  p.activeFlux(3);
  p.nbCustomParams(11);
  p.parameters().emplace_back(kq_utf8string("p"), Procedure::String, kq_utf8string("v"));
  return p;
}

void checkDocument(const uint8_t* data, std::size_t size) {
  const kq_utf8string text(reinterpret_cast<const char*>(data), size);
  Procedure p = prefilledProcedure();
  const bool parsed = Procedure::parse(text, p);
  checkReadWithReason(text, p, parsed);
  FUZZ_CHECK(p.description() == kq_utf8string("kept"));
  FUZZ_CHECK(p.nbCustomParams() == 11);
  if (!parsed || !p.isValid()) {
    // A well-formed document without a procedure reads as the cleared one.
    FUZZ_CHECK(isClearedProcedure(p));
  } else {
    checkProcedureRoundTrip(p);
  }

  // The text as one of the target's own texts: the same result.
  Procedure aliased = prefilledProcedure();
  const kq_utf8string* argument = &aliased.name();
  if (size % 2 == 0) {
    aliased.parameters().front().value(text);
    argument = &aliased.parameters().front().value();
  } else {
    aliased.name(text);
  }
  // The parameter's value is written with its apostrophes stripped.
  if (*argument == text) {
    FUZZ_CHECK(Procedure::parse(*argument, aliased) == parsed);
    FUZZ_CHECK(aliased == p);
  }

  // The reader stops at the first NUL, so the constructor sees the same.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Procedure constructed(bytes.c_str());
  FUZZ_CHECK(constructed == p);
  FUZZ_CHECK(constructed.activeFlux() == p.activeFlux());
  FUZZ_CHECK(constructed.description().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  checkDocument(data, size);
  FuzzBytes bytes(data, size);
  DescriptorBuilder builder(bytes);
  checkProcedureRoundTrip(builder.procedure());
  return 0;
}
