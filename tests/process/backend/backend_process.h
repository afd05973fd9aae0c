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
  pid_t Pid() const { return pid_; }
  // Sends the signal and waits for the process; returns its wait status.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// How a run of the server that was meant to end ended: for starts that must be refused.
struct FinishedRun {
  int status = 0;      // wait status
  std::string output;  // standard output and error together
};
// Runs `prefix` (a command that runs the rest, such as runuser, or nothing), the server and the
// flags (with --listen 127.0.0.1:0) until it exits; kills it after 20 s.
FinishedRun RunBackendToTheEnd(const std::vector<std::string>& prefix,
                               const std::vector<std::string>& flags);

}  // namespace bs::backend::test
