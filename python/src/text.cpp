/*
 * Carries values across the boundary between Python and the library: text in both directions, byte
 * offsets to str indices, and refusals to exceptions. The converters for procedures and statements
 * build on these helpers. They call the Python C API, where a failed call leaves an error set that
 * is passed on by throwing, so the interpreter lock must be held.
 */
#include "text.h"

#include <algorithm>

namespace kqdql::python {

namespace {

// In UTF-8 the bytes after a character's first have the top bits 10. "é" is C3 A9: C3 masks to C0
// and starts a character, A9 masks to 80 and continues it.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

kq_utf8string utf8Of(py::handle text, const char* what) {
  if (!PyUnicode_Check(text.ptr())) {
    throw py::type_error(std::string(what) + " must be str, not " + Py_TYPE(text.ptr())->tp_name);
  }
  Py_ssize_t size = 0;
  // The buffer belongs to the str object, hence the copy returned below, which can be used without
  // the lock.
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) throw py::error_already_set();
  return kq_utf8string(bytes, static_cast<std::size_t>(size));
}

py::str strOf(const std::string& bytes) {
  PyObject* text =
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace");
  if (text == nullptr) throw py::error_already_set();
  // The decoder returned a new reference; stealing it hands over ownership without a second count.
  return py::reinterpret_steal<py::str>(text);
}

py::str strOf(const kq_utf8string& text) { return strOf(text.str()); }

// Keeps a cursor between calls, so a later offset continues from the last one and an earlier one
// restarts at zero. For "é=1" the results for offsets 1, 2 and 3 are 1, 1 and 2.
std::size_t StrIndices::charactersBefore(std::size_t offset) {
  offset = std::min(offset, bytes_.size());
  if (offset < byte_) {
    byte_ = 0;
    characters_ = 0;
  }
  for (; byte_ < offset; ++byte_) {
    if (!isContinuationByte(bytes_[byte_])) ++characters_;
  }
  return characters_;
}

std::size_t StrIndices::start(std::size_t offset) {
  const std::size_t before = charactersBefore(offset);
  // Inside a character: the one that holds the byte began before it.
  if (offset < bytes_.size() && isContinuationByte(bytes_[offset]) && before > 0) return before - 1;
  return before;
}

std::size_t StrIndices::end(std::size_t offset, std::size_t length) {
  const std::size_t first = start(offset);
  if (length == 0 || offset >= bytes_.size()) return first;
  // Clamping length to the bytes left keeps the sum from overflowing. A range that ends inside a
  // character takes in all of it: on "é", end(0, 1) is 1.
  return std::max(first, charactersBefore(offset + std::min(length, bytes_.size() - offset)));
}

py::list listOf(py::handle value, const char* what) {
  // A str is a sequence too and would otherwise be split into its characters.
  if (!PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr())) {
    throw py::type_error(std::string(what) + " must be a list, not " +
                         Py_TYPE(value.ptr())->tp_name);
  }
  return py::list(py::reinterpret_borrow<py::object>(value));
}

bool truthOf(py::handle value) {
  // This may run the object's own code, which can raise; -1 reports that.
  const int truth = PyObject_IsTrue(value.ptr());
  if (truth < 0) throw py::error_already_set();
  return truth != 0;
}

py::object modelClass(const char* name) { return py::module_::import("kqdql._model").attr(name); }

void raiseParseError(const kq_utf8string& text, const std::vector<KQDiagnostic>& diagnostics,
                     const kq_utf8string& error) {
  const py::object diagnosticClass = modelClass("Diagnostic");
  // The offsets count bytes of the text the library read, so text must be that same one.
  StrIndices indices(text);
  py::list list;
  for (const KQDiagnostic& diagnostic : diagnostics) {
    py::list expected;
    for (const kq_utf8string& spelling : diagnostic.expected) expected.append(strOf(spelling));
    const std::size_t start = indices.start(diagnostic.offset);
    const std::size_t end = indices.end(diagnostic.offset, diagnostic.length);
    list.append(diagnosticClass(diagnostic.line, diagnostic.column, start, end,
                                strOf(diagnostic.message), expected));
  }
  const py::object exception = modelClass("ParseError")(list, strOf(error));
  // The error is set with the finished instance, so its diagnostics reach the caller; the throw
  // then carries it to pybind11.
  PyErr_SetObject(exception.get_type().ptr(), exception.ptr());
  throw py::error_already_set();
}

}  // namespace kqdql::python
