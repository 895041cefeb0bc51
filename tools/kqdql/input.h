// Reading the one input of a command: the TEXT argument, a file or stdin.
#ifndef KQDQL_TOOLS_INPUT_H
#define KQDQL_TOOLS_INPUT_H

#include <string>

#include "options.h"

namespace kqdql::cli {

// Fills bytes with the whole input, any size and any bytes. Returns false
// with a one-line message when there is no input or it cannot be read.
bool readInput(const Options& options, std::string& bytes, std::string& error);

// Fills bytes with the whole of one file, "-" for standard input. Returns
// false with a one-line message when it cannot be read.
bool readFile(const std::string& path, std::string& bytes, std::string& error);

// True when path names an existing regular file.
bool namesExistingFile(const std::string& path);

// True when standard input is a terminal, where no input is waiting.
bool standardInputIsTerminal();

}  // namespace kqdql::cli

#endif
