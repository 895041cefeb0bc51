// The base library's exception: raised for positions out of range.
#ifndef KQDQL_PLATFORM_KQEXCEPTION_H
#define KQDQL_PLATFORM_KQEXCEPTION_H

#include <exception>

#include "KQExport.h"

class KQDQL_API KQException : public std::exception {
 public:
  // The code raised for a position beyond the end of a string.
  static constexpr long OutOfRange = 0x80041128L;

  explicit KQException(long code) noexcept : code_(code) {}

  long code() const noexcept { return code_; }
  const char* what() const noexcept override;

 private:
  long code_;
};

#endif
