/*
 * Runs the rooms program as a child process with its output and errors in one pipe, and reads that
 * pipe until the line with the port appears. The destructor ends the child and reaps it.
 */
#include "tests/process/net_client/rooms_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace bs::net::processtest {

RoomsBinary::RoomsBinary(const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    output_ = "no pipe";
    return;
  }
  std::vector<std::string> argv_text{BROADSIDE_ROOMS_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_text, which must not change before execv.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execv(argv[0], argv.data());
    // _exit keeps a child whose execv failed from running on as a second copy of the test.
    _exit(127);
  }
  // With the parent's write end closed, read reports the end of output once the child is gone,
  // instead of waiting out the 10 s.
  close(pipe_fds[1]);
  out_fd_ = pipe_fds[0];
  const std::regex listening("listening on \\S+ port (\\d+)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_fd_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    ssize_t n = read(out_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    output_.append(buffer, static_cast<std::size_t>(n));
    std::smatch m;
    if (std::regex_search(output_, m, listening)) {
      port_ = std::stoi(m[1].str());
      break;
    }
  }
  fcntl(out_fd_, F_SETFL, O_NONBLOCK);
}

RoomsBinary::~RoomsBinary() {
  // A pid of -1 must not reach kill, which would signal every process it may.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      usleep(10000);
    }
  }
  if (out_fd_ >= 0) close(out_fd_);
}

}  // namespace bs::net::processtest
