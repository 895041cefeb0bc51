/*
 * Brings a whole input into one byte string, from the command line, a named file or standard
 * input. The public readers clear bytes first, and stream contents are then appended block by
 * block. On failure the inner reader gives the cause and its caller puts in front of it what could
 * not be read.
 */
#include "input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kqdql::cli {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen() does not reach
// fclose().
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the stream to its end; false with errno's message on a read error.
bool readAll(std::FILE* file, std::string& bytes, std::string& error) {
  char buffer[1 << 16];
  std::size_t count = 0;
  errno = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  // fread() returns 0 both at the end and on an error; ferror() tells them apart. Bytes read
  // before the error stay in bytes.
  if (std::ferror(file)) {
    error = errno != 0 ? std::strerror(errno) : "read error";
    return false;
  }
  return true;
}

// The file at path, "-" included.
bool readNamedFile(const std::string& path, std::string& bytes, std::string& error) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  // One allocation of the file's size, rather than doublings that for a
  // moment hold the text one and a half times.
  struct stat status {};
  // The size is only a hint for the allocation, as readAll() reads to the actual end. Pipes and
  // files reporting size 0 skip it and grow as they are read.
  if (file && ::fstat(::fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(status.st_size));
  // With a null file the condition above stops before fstat(), so errno still holds the reason
  // fopen() failed.
  if (!file || !readAll(file.get(), bytes, error)) {
    if (!file) error = std::strerror(errno);
    error = "cannot read '" + path + "': " + error;
    return false;
  }
  return true;
}

}  // namespace

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  if (path != "-") return readNamedFile(path, bytes, error);
  if (!readAll(stdin, bytes, error)) {
    error = "cannot read standard input: " + error;
    return false;
  }
  return true;
}

bool namesExistingFile(const std::string& path) {
  struct stat status {};
  // stat() follows symbolic links, so a link to a regular file counts, while a directory does not.
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool readInput(const Options& options, std::string& bytes, std::string& error) {
  bytes.clear();
  switch (options.source) {
    case InputSource::Argument:
      bytes = options.argument;
      return true;
    case InputSource::StandardInput:
      return readFile("-", bytes, error);
    case InputSource::File:
      // Calls readNamedFile() directly, so a file actually named "-" is opened rather than taken
      // for standard input.
      return readNamedFile(options.argument, bytes, error);
    case InputSource::None:
      break;
  }
  error = "no input: give TEXT, -f FILE or -";
  return false;
}

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

}  // namespace kqdql::cli
