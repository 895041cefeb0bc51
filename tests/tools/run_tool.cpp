/*
 * Starts a program as a child process, waits for it to end and returns its status with everything
 * it wrote. The two public functions differ only in the descriptor they prepare as standard input,
 * a rewound temporary file or the terminal end of a pseudo-terminal, and both hand it to
 * runWithInput. That function sends the output to two more temporary files, which it reads back
 * only after the wait. The objects owning the descriptors must outlive the child's run, so they
 * are locals of the calling functions.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace kqdql::test {

namespace {

// Takes the error number as an argument because posix_spawn returns it instead of setting errno.
std::string systemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// An anonymous temporary file: created, unlinked at once, closed on scope exit.
class TempFile {
 public:
  TempFile() {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The pattern must be a writable string, since mkstemp
    // replaces the X characters in place.
    std::string pattern =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/kqdql-tool-test-XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) throw std::runtime_error(systemError("mkstemp", errno));
    ::unlink(pattern.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { ::close(fd_); }

  int fd() const { return fd_; }

  // Repeats after short or interrupted writes, then rewinds. A duplicated descriptor shares its
  // file offset, so without the rewind the child would start reading at the end.
  void write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw std::runtime_error(systemError("write", errno));
      done += static_cast<std::size_t>(n);
    }
    ::lseek(fd_, 0, SEEK_SET);
  }

  // Rewinds first, because the child's writes moved the shared offset to the end.
  std::string readAll() const {
    std::string bytes;
    ::lseek(fd_, 0, SEEK_SET);
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw std::runtime_error(systemError("read", errno));
      if (n == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int fd_ = -1;
};

class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }

  // Only records the duplication, which is carried out in the child, in the order added.
  void redirect(int from, int to) { ::posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// A pseudo-terminal: its controlling side and the terminal end it offers.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) throw std::runtime_error(systemError("posix_openpt", errno));
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      throw std::runtime_error(systemError("grantpt", errno));
    const char* name = ::ptsname(master_);
    if (name == nullptr) throw std::runtime_error(systemError("ptsname", errno));
    terminal_ = ::open(name, O_RDWR | O_NOCTTY);
    if (terminal_ < 0) throw std::runtime_error(systemError(std::string("open ") + name, errno));
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    if (terminal_ >= 0) ::close(terminal_);
    ::close(master_);
  }

  int terminal() const { return terminal_; }

 private:
  // Stays open while the program runs, as closing it would hang up the terminal end.
  int master_ = -1;
  int terminal_ = -1;
};

// Runs program with stdin on inputFd and collects what it writes.
ToolRun runWithInput(const std::string& program, const std::vector<std::string>& args,
                     int inputFd) {
  TempFile out;
  TempFile err;

  FileActions actions;
  actions.redirect(inputFd, STDIN_FILENO);
  actions.redirect(out.fd(), STDOUT_FILENO);
  actions.redirect(err.fd(), STDERR_FILENO);

  // The pointers refer into program and args, which outlive the call. The list must end in a null
  // pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // The path is used as given, without a search through PATH.
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (spawned != 0) throw std::runtime_error(systemError("posix_spawn " + program, spawned));

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error(systemError("waitpid", errno));
  }

  // After a signal exitCode keeps its -1, and after a normal exit signal keeps its 0.
  ToolRun run;
  run.exited = WIFEXITED(status);
  if (run.exited) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = out.readAll();
  run.err = err.readAll();
  return run;
}

}  // namespace

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input) {
  TempFile in;
  in.write(input);
  return runWithInput(program, args, in.fd());
}

ToolRun runProgramOnTerminal(const std::string& program, const std::vector<std::string>& args) {
  PseudoTerminal terminal;
  return runWithInput(program, args, terminal.terminal());
}

}  // namespace kqdql::test
