/*
 * Starts the backend binary as a child process on a free local port, in two ways. BackendProcess
 * keeps a server running: its constructor waits until the child prints where it listens, takes the
 * port from that line, and Stop ends and reaps the child. RunBackendToTheEnd is for runs expected
 * to exit by themselves, and returns their output and wait status.
 */
#include "tests/process/backend/backend_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

extern char** environ;

namespace bs::backend::test {

BackendProcess::BackendProcess(const std::vector<std::string>& flags) {
  std::vector<std::string> args = {BROADSIDE_BACKEND_BINARY, "--listen", "127.0.0.1:0"};
  args.insert(args.end(), flags.begin(), flags.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start broadside-backend");
  }
  std::string line;
  // The parent has closed its write end, so a child that dies early ends the loop through end of
  // file instead of using up the 20 s wait.
  while (line.find('\n') == std::string::npos) {
    pollfd ready{out[0], POLLIN, 0};
    if (::poll(&ready, 1, 20000) <= 0) break;
    char chunk[256];
    ssize_t n = ::read(out[0], chunk, sizeof chunk);
    if (n <= 0) break;
    line.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  std::size_t colon = line.rfind(':');
  if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
    // The destructor does not run when a constructor throws, so the child is killed and reaped
    // here.
    Stop(SIGKILL);
    throw std::runtime_error("broadside-backend did not start: " + line);
  }
  port_ = std::stoi(line.substr(colon + 1));
}

BackendProcess::~BackendProcess() {
  if (pid_ > 0) Stop(SIGKILL);
}

FinishedRun RunBackendToTheEnd(const std::vector<std::string>& prefix,
                               const std::vector<std::string>& flags) {
  std::vector<std::string> args = prefix;
  args.insert(args.end(), {BROADSIDE_BACKEND_BINARY, "--listen", "127.0.0.1:0"});
  args.insert(args.end(), flags.begin(), flags.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // A group of its own, so that a server started through the prefix is stopped with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  // Unlike posix_spawn, this looks args[0] up in PATH, so a prefix can be a bare command name.
  int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + args[0]);
  }
  FinishedRun run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd ready{out[0], POLLIN, 0};
    // Polling one second at a time lets the deadline be checked even when the child prints
    // nothing.
    if (std::chrono::steady_clock::now() > deadline || ::poll(&ready, 1, 1000) < 0) {
      ::kill(-pid, SIGKILL);
      break;
    }
    if (ready.revents == 0) continue;
    char chunk[512];
    ssize_t n = ::read(out[0], chunk, sizeof chunk);
    // End of file comes once every process holding the write end has closed it, including those
    // started through the prefix.
    if (n <= 0) break;
    run.output.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  ::waitpid(pid, &run.status, 0);
  return run;
}

int BackendProcess::Stop(int signal) {
  int status = 0;
  if (pid_ <= 0) return status;
  ::kill(pid_, signal);
  ::waitpid(pid_, &status, 0);
  // Makes a second Stop, or the destructor, do nothing rather than signal a process id that may
  // have been reused.
  pid_ = -1;
  return status;
}

}  // namespace bs::backend::test
