#pragma once
// Runs the real broadside-rooms binary for a test and reads the port it bound.

#include <sys/types.h>
#include <string>
#include <vector>

namespace bs::net::rooms {

class ServerProcess {
 public:
  // Starts the server with these arguments and waits for its listening line. On failure
  // running() is false and output() holds what it printed.
  explicit ServerProcess(const std::vector<std::string>& args)
      : ServerProcess(BROADSIDE_ROOMS_BINARY, args, true) {}
  // Any program; with wait_for_port false it returns at once (use Wait for its end).
  ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                bool wait_for_port);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }
  // Adds what the process printed since, without waiting, and returns all of it.
  const std::string& ReadOutput();
  void SendTerm();
  // Sends SIGTERM and waits (at most timeout_s); returns the exit status, or -1 on a time-out.
  int Terminate(double timeout_s);
  // Waits for the process to exit by itself (at most timeout_s); the exit status or -1.
  int Wait(double timeout_s);

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int port_ = 0;
  std::string output_;
};

}  // namespace bs::net::rooms
