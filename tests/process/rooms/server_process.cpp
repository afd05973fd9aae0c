/*
 * Runs a program as a child process, with its output and errors joined in one pipe, and learns the
 * port from the line it prints. The constructor reads up to that line; ReadOutput and Wait later
 * append the rest to the same text. A positive pid_ means a child not yet reaped, and signals are
 * sent only then. The port is never reset, so running() tells that the server came up, not that it
 * is still alive.
 */
#include "tests/process/rooms/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <thread>

// The child gets the environment as it stands at the spawn, so a test can set variables just
// before.
extern char** environ;

namespace bs::net::rooms {

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                             bool wait_for_port) {
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> argv_strings = {binary};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once the string vector is complete, as its growth could move the
  // strings.
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or reads would never see the end of the output after
  // the child exits.
  close(fds[1]);
  out_fd_ = fds[0];
  if (rc != 0) {
    // Keeps the destructor and SendTerm from signalling a process that was never started.
    pid_ = -1;
    output_ = "cannot start " + argv_strings[0];
    return;
  }
  if (!wait_for_port) return;
  // Read until the listening line, the process's end, or 10 s.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_fd_, POLLIN, 0};
    // Waits in 100 ms slices so that the deadline is checked even when the child prints nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    ssize_t n = read(out_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    output_.append(buffer, static_cast<std::size_t>(n));
    // The line may arrive in pieces, so all the text so far is searched again. For " port 4321"
    // and a newline, at + 6 skips the marker and eol - at - 6 = 4 characters remain.
    std::size_t at = output_.find(" port ");
    std::size_t eol = output_.find('\n', at == std::string::npos ? 0 : at);
    if (at != std::string::npos && eol != std::string::npos) {
      port_ = std::stoi(output_.substr(at + 6, eol - at - 6));
      break;
    }
  }
  // From here a read on an empty pipe returns at once, which lets ReadOutput be called while the
  // server runs.
  fcntl(out_fd_, F_SETFL, O_NONBLOCK);
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
}

int ServerProcess::Wait(double timeout_s) {
  if (pid_ <= 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The number may be reused by the system once the child is reaped, so it is forgotten. A
      // second Wait therefore returns -1.
      pid_ = -1;
      char buffer[512];
      ssize_t n;
      while ((n = read(out_fd_, buffer, sizeof buffer)) > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
      }
      // A death by signal is reported as the shell does it: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

const std::string& ServerProcess::ReadOutput() {
  char buffer[512];
  ssize_t n;
  while (out_fd_ >= 0 && (n = read(out_fd_, buffer, sizeof buffer)) > 0) {
    output_.append(buffer, static_cast<std::size_t>(n));
  }
  return output_;
}

void ServerProcess::SendTerm() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

int ServerProcess::Terminate(double timeout_s) {
  SendTerm();
  return Wait(timeout_s);
}

}  // namespace bs::net::rooms
