#pragma once
// The real broadside-rooms program, started for one test on a port the system picks.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bs::net::processtest {

class RoomsBinary {
 public:
  // Starts the program with these arguments and waits (at most 10 s) for the line that names
  // its port. port() is 0 when it did not come up; output() then says why.
  explicit RoomsBinary(const std::vector<std::string>& args);
  ~RoomsBinary();
  RoomsBinary(const RoomsBinary&) = delete;
  RoomsBinary& operator=(const RoomsBinary&) = delete;

  int port() const { return port_; }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int port_ = 0;
  std::string output_;
};

}  // namespace bs::net::processtest
