#include "input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kqdql::cli {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the stream to its end; false with errno's message on a read error.
bool readAll(std::FILE* file, std::string& bytes, std::string& error) {
  char buffer[1 << 16];
  std::size_t count = 0;
  errno = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  if (std::ferror(file)) {
    error = errno != 0 ? std::strerror(errno) : "read error";
    return false;
  }
  return true;
}

}  // namespace

bool readInput(const Options& options, std::string& bytes, std::string& error) {
  bytes.clear();
  switch (options.source) {
    case InputSource::Argument:
      bytes = options.argument;
      return true;
    case InputSource::StandardInput:
      if (!readAll(stdin, bytes, error)) {
        error = "cannot read standard input: " + error;
        return false;
      }
      return true;
    case InputSource::File: {
      errno = 0;
      std::unique_ptr<std::FILE, FileCloser> file(std::fopen(options.argument.c_str(), "rb"));
      if (!file || !readAll(file.get(), bytes, error)) {
        if (!file) error = std::strerror(errno);
        error = "cannot read '" + options.argument + "': " + error;
        return false;
      }
      return true;
    }
    case InputSource::None:
      break;
  }
  error = "no input: give TEXT, -f FILE or -";
  return false;
}

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

}  // namespace kqdql::cli
