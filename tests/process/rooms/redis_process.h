#pragma once
// A throwaway redis-server on loopback for tests of room servers that form one service: on a port
// the test picks free, keeping nothing on disk, in a temporary folder of its own. It can be
// killed, frozen and started again on the same port, as a directory that goes away would be.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/process/rooms/server_process.h"

namespace bs::net::rooms {

class RedisProcess {
 public:
  static constexpr const char* kBinary = "/usr/bin/redis-server";
  static bool Installed() { return std::filesystem::exists(kBinary); }

  // Starts it; answers() says whether it took connections within 2 s.
  RedisProcess();
  ~RedisProcess();
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  bool answers() const;
  int port() const { return port_; }
  // HOST:PORT, as --redis takes it.
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& output() const;

  // Ends it at once, its data with it.
  void Kill();
  // Starts an empty one on the same port; true once it answers.
  bool Restart();
  // Stops and resumes it: its socket stays open and nothing answers meanwhile.
  void Freeze();
  void Thaw();

 private:
  void Start();

  std::filesystem::path dir_;
  int port_ = 0;
  std::unique_ptr<ServerProcess> process_;
};

// A loopback TCP port that nothing listens on just now.
int FreeLoopbackPort();
// True when something accepts connections on this loopback port.
bool LoopbackPortAnswers(int port);

}  // namespace bs::net::rooms
