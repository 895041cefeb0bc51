// Builds stored-procedure descriptors and parameters from fuzz bytes.
#ifndef KQDQL_FUZZ_PROCEDURE_BUILDER_H
#define KQDQL_FUZZ_PROCEDURE_BUILDER_H

#include <cstdint>
#include <string>

#include "KQStoredProcedure.h"
#include "fuzz_bytes.h"

namespace kqdql::fuzz {

// Texts are either raw bytes or, more often, made of characters that the
// XML form must carry unchanged: printable ASCII, the XML specials among
// them, and a few multi-byte characters.
class DescriptorBuilder {
 public:
  explicit DescriptorBuilder(FuzzBytes& bytes) : bytes_(bytes), raw_(bytes.byte() % 4 == 0) {}

  KQStoredProcedure::Parameter parameter() {
    using Parameter = KQStoredProcedure::Parameter;
    const uint8_t shape = bytes_.byte();
    const std::string name = text(12);
    const std::string value = text(16);
    Parameter p(name, paramType(), value);
    if (shape & 0x01) p.prompt(text(16));
    if (shape & 0x02) p.formatString(text(12));
    if (shape & 0x04) p.mode(paramMode());
    if (shape & 0x08) p.type(paramType(), (shape & 0x10) != 0);
    if (shape & 0x20) p.value(text(16));
    return p;
  }

  KQStoredProcedure procedure() {
    const uint8_t shape = bytes_.byte();
    // One statement per read: argument order is unspecified, and the same
    // input must build the same descriptor with every compiler.
    const std::string qualifier = text(8);
    const std::string owner = text(8);
    const std::string name = text(12);
    const std::string type = text(8);
    KQStoredProcedure p(qualifier, owner, name, type);
    if (shape & 0x01) p.uid(text(8));
    if (shape & 0x02) p.activeFlux(bytes_.int32());
    if (shape & 0x04) p.description(text(8));
    const int count = bytes_.byte() % 6;
    for (int i = 0; i < count; ++i) p.parameters().push_back(parameter());
    return p;
  }

 private:
  std::string text(std::size_t maxLength) {
    if (raw_) return bytes_.raw(maxLength);
    static const char* const kWide[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                        "\xEF\xBF\xBD"};
    const std::size_t length = bytes_.byte() % (maxLength + 1);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
      const uint8_t b = bytes_.byte();
      if (b < 0xF0) {
        out += static_cast<char>(0x20 + b % 95);
      } else {
        out += kWide[b % 4];
      }
    }
    return out;
  }

  // Mostly the declared enumerators; in raw mode any 32-bit value.
  KQStoredProcedure::ParamType paramType() {
    if (raw_ && bytes_.byte() % 8 == 0) {
      return static_cast<KQStoredProcedure::ParamType>(bytes_.int32());
    }
    return static_cast<KQStoredProcedure::ParamType>(static_cast<int>(bytes_.byte() % 17) - 1);
  }

  KQStoredProcedure::ParamMode paramMode() {
    if (raw_ && bytes_.byte() % 8 == 0) {
      return static_cast<KQStoredProcedure::ParamMode>(bytes_.int32());
    }
    return static_cast<KQStoredProcedure::ParamMode>(bytes_.byte() % 3);
  }

  FuzzBytes& bytes_;
  bool raw_;
};

}  // namespace kqdql::fuzz

#endif
