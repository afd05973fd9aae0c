#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bs::backend::test {

// One running broadside-backend on a loopback port chosen by the system.
class BackendProcess {
 public:
  // Starts the server with the given flags (--listen 127.0.0.1:0 is added) and waits for the line
  // that names its port.
  explicit BackendProcess(const std::vector<std::string>& flags);
  ~BackendProcess();
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  int Port() const { return port_; }
  // Sends the signal and waits for the process; returns its wait status.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace bs::backend::test
