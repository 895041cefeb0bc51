// Texts between Python and the library: str in, UTF-8 inside, str out,
// and the library's byte places as indices into the caller's str.
#ifndef KQDQL_PYTHON_TEXT_H
#define KQDQL_PYTHON_TEXT_H

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "KQDiagnostic.h"
#include "kq_utf8string.h"

namespace kqdql::python {

namespace py = pybind11;

// The UTF-8 bytes of a str. Raises TypeError, naming what, for an object
// that is not a str, and UnicodeEncodeError (a ValueError) for a str with
// lone surrogates.
kq_utf8string utf8Of(py::handle text, const char* what);

// A str of the library's bytes; a byte that is not UTF-8 becomes U+FFFD.
py::str strOf(const kq_utf8string& text);
py::str strOf(const std::string& bytes);

// Turns byte offsets into a valid UTF-8 text into indices into the str it
// was encoded from. Offsets asked for in increasing order cost one pass
// over the text altogether.
class StrIndices {
 public:
  explicit StrIndices(const kq_utf8string& text) : bytes_(text.str()) {}

  // The index of the character that holds byte offset, the str's length
  // at the end of the text.
  std::size_t start(std::size_t offset);
  // The index just past the character that holds the last byte of the
  // range; start(offset) for an empty range.
  std::size_t end(std::size_t offset, std::size_t length);

 private:
  // The number of characters that begin before offset.
  std::size_t charactersBefore(std::size_t offset);

  const std::string& bytes_;
  std::size_t byte_ = 0;
  std::size_t characters_ = 0;
};

// Raises kqdql.ParseError with the diagnostics, placed in text, and the
// library's error text.
[[noreturn]] void raiseParseError(const kq_utf8string& text,
                                  const std::vector<KQDiagnostic>& diagnostics,
                                  const kq_utf8string& error);

// value as a list, for any sequence but a str; TypeError naming what
// otherwise.
py::list listOf(py::handle value, const char* what);

// The truth of value, as Python's bool() gives it.
bool truthOf(py::handle value);

// The class name of the Python model, from kqdql._model.
py::object modelClass(const char* name);

}  // namespace kqdql::python

#endif
