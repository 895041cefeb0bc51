/*
 * Maps the code to a fixed text, so what() allocates nothing.
 */
#include "KQException.h"

const char* KQException::what() const noexcept {
  return code_ == OutOfRange ? "position out of range" : "platform error";
}
