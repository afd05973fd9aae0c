/*
 * Runs a Redis server for a test on a free loopback port, with a temporary directory of its own.
 * The port is picked once and kept, so a restarted server is found at the same place. Freeze and
 * Thaw stop and continue the process without ending it.
 */
#include "tests/process/rooms/redis_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace bs::net::rooms {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

}  // namespace

// Binding to port 0 makes the system choose; getsockname reads the choice back, and close frees it
// for the server.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

bool LoopbackPortAnswers(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(port);
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

RedisProcess::RedisProcess() : port_(FreeLoopbackPort()) {
  dir_ = std::filesystem::temp_directory_path() /
         ("broadside-redis-" + std::to_string(getpid()) + "-" + std::to_string(port_));
  std::filesystem::create_directories(dir_);
  Start();
}

RedisProcess::~RedisProcess() {
  // A stopped process does not act on SIGTERM, so it is continued first. The directory goes last,
  // after the server that works in it.
  Thaw();
  process_.reset();
  std::filesystem::remove_all(dir_);
}

void RedisProcess::Start() {
  process_ = std::make_unique<ServerProcess>(
      kBinary,
      std::vector<std::string>{"--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                               "--appendonly", "no", "--dir", dir_.string()},
      false);
  // Tries up to 200 times, 10 ms apart, and returns either way; answers() tells whether the server
  // came up.
  for (int i = 0; i < 200 && !LoopbackPortAnswers(port_); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool RedisProcess::answers() const {
  return LoopbackPortAnswers(port_);
}

const std::string& RedisProcess::output() const {
  return process_->ReadOutput();
}

void RedisProcess::Kill() {
  Thaw();
  process_->Kill();
}

bool RedisProcess::Restart() {
  Kill();
  Start();
  return answers();
}

void RedisProcess::Freeze() {
  if (process_->pid() > 0) kill(process_->pid(), SIGSTOP);
}

void RedisProcess::Thaw() {
  if (process_ && process_->pid() > 0) kill(process_->pid(), SIGCONT);
}

}  // namespace bs::net::rooms
