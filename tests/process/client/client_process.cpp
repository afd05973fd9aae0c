/*
 * Starts the program with its output and errors on one pipe and gathers what it prints in output_.
 * ReadSome is the one place that reads the pipe; the waiting methods call it in short slices and
 * check their condition and deadline in between. The pipe's end and the program's exit are
 * separate events: ReadSome sees the first, and Wait collects the second. A positive pid_ means a
 * child not yet reaped, which the destructor kills.
 */
#include "tests/process/client/client_process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace bs {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double timeout_s) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_s));
}

// This process's environment with the entries changed: "NAME=value" adds or replaces NAME, a
// bare "NAME" removes it.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  for (const std::string& change : changes) {
    // A bare name has no '=', so the whole entry is the name. The '=' is part of the comparison
    // below: changing HOME drops "HOME=/root" but keeps "HOMEPAGE=x". When a name is changed
    // twice, the last change wins.
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(entries, [&name](const std::string& entry) {
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) entries.push_back(change);
  }
  return entries;
}

}  // namespace

ClientProcess::ClientProcess(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment) {
  int fds[2];
  if (pipe(fds) != 0) {
    output_ = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> strings = {BROADSIDE_PROGRAM};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only after the list is complete, since adding strings could move the
  // ones they point into.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = ChangedEnvironment(environment);
  std::vector<char*> envp;
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies of the write end. While this process held one, the pipe would
  // never report its end.
  close(fds[1]);
  out_fd_ = fds[0];
  if (rc != 0) {
    // A failed spawn leaves the id unspecified, and the other methods treat any positive id as a
    // child to signal.
    pid_ = -1;
    output_ = "cannot start " + strings[0];
  }
}

ClientProcess::~ClientProcess() {
  // Wait clears the id once it has reaped the child, so an id the system may have given to another
  // process is never killed.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
}

bool ClientProcess::ReadSome(int wait_ms) {
  if (out_fd_ < 0) return false;
  pollfd p{out_fd_, POLLIN, 0};
  // True means that more may come, even when nothing arrived in time. A pipe closed at the other
  // end also wakes poll, and the read of 0 bytes then reports the end.
  if (poll(&p, 1, wait_ms) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(out_fd_, buffer, sizeof buffer);
  if (n <= 0) {
    close(out_fd_);
    out_fd_ = -1;
    return false;
  }
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool ClientProcess::WaitForOutput(const std::string& text, double timeout_s) {
  const Clock::time_point deadline = Deadline(timeout_s);
  while (output_.find(text) == std::string::npos) {
    if (Clock::now() >= deadline || !ReadSome(50)) return output_.find(text) != std::string::npos;
  }
  return true;
}

// An unfinished last line is left out: "ab\ncd" gives only "ab". WaitForLine thereby never returns
// half a line.
std::vector<std::string> ClientProcess::lines() const {
  std::vector<std::string> whole;
  std::size_t start = 0;
  for (std::size_t end; (end = output_.find('\n', start)) != std::string::npos; start = end + 1) {
    whole.push_back(output_.substr(start, end - start));
  }
  return whole;
}

// Searches from the first line each time, so asking again for the same text gives the same line.
std::string ClientProcess::WaitForLine(const std::string& text, double timeout_s) {
  const Clock::time_point deadline = Deadline(timeout_s);
  for (;;) {
    for (const std::string& line : lines()) {
      if (line.find(text) != std::string::npos) return line;
    }
    if (Clock::now() >= deadline || !ReadSome(50)) return "";
  }
}

void ClientProcess::Drain() {
  while (out_fd_ >= 0) {
    const std::size_t before = output_.size();
    // ReadSome also returns true when nothing was waiting, so an unchanged size is the sign that
    // the pipe is empty for now.
    if (!ReadSome(0) || output_.size() == before) return;
  }
}

void ClientProcess::Signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
}

int ClientProcess::Wait(double timeout_s) {
  if (pid_ <= 0) return -1;
  const Clock::time_point deadline = Deadline(timeout_s);
  // Keep the pipe drained so a talkative program never blocks on a full pipe.
  while (ReadSome(50) && Clock::now() < deadline) {
  }
  // The pipe can close shortly before the child can be reaped, so its exit is polled every 10 ms
  // until the deadline. After a time-out the id is kept, and the child can still be signalled or
  // waited for.
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      exited_ = true;
      // A program killed by SIGKILL, signal 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    poll(nullptr, 0, 10);
  }
  return -1;
}

}  // namespace bs
