#include "tests/process/backend/backend_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace bs::backend::test {

BackendProcess::BackendProcess(const std::vector<std::string>& flags) {
  std::vector<std::string> args = {BROADSIDE_BACKEND_BINARY, "--listen", "127.0.0.1:0"};
  args.insert(args.end(), flags.begin(), flags.end());
  std::vector<char*> argv;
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
    Stop(SIGKILL);
    throw std::runtime_error("broadside-backend did not start: " + line);
  }
  port_ = std::stoi(line.substr(colon + 1));
}

BackendProcess::~BackendProcess() {
  if (pid_ > 0) Stop(SIGKILL);
}

int BackendProcess::Stop(int signal) {
  int status = 0;
  if (pid_ <= 0) return status;
  ::kill(pid_, signal);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

}  // namespace bs::backend::test
