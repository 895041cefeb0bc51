/// @file KQException.h
/// KQException: the base library's exception.
#ifndef KQDQL_PLATFORM_KQEXCEPTION_H
#define KQDQL_PLATFORM_KQEXCEPTION_H

#include <exception>

#include "KQExport.h"

/// The base library's exception: raised for positions out of range.
class KQDQL_API KQException : public std::exception {
 public:
  /// The code raised for a position beyond the end of a string.
  static constexpr long OutOfRange = 0x80041128L;

  /// An exception carrying code.
  explicit KQException(long code) noexcept : code_(code) {}

  /// The code given at construction.
  long code() const noexcept { return code_; }
  /// A fixed text naming the code.
  const char* what() const noexcept override;

 private:
  long code_;
};

#endif
