// Runs a program with given arguments and standard input, and collects
// its exit status, standard output and standard error.
#ifndef KQDQL_TESTS_TOOLS_RUN_TOOL_H
#define KQDQL_TESTS_TOOLS_RUN_TOOL_H

#include <string>
#include <vector>

namespace kqdql::test {

struct ToolRun {
  bool exited = false;  // ended through exit(), not by a signal
  int exitCode = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

// The input goes through a temporary file, so any size works without the
// risk of a pipe deadlock. Raises std::runtime_error when the program
// cannot be started.
ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = std::string());

// As runProgram, with a terminal (the far end of a fresh pseudo-terminal,
// never written to) as standard input.
ToolRun runProgramOnTerminal(const std::string& program, const std::vector<std::string>& args);

}  // namespace kqdql::test

#endif
