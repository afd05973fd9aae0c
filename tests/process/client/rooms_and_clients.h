#pragma once
// A test with real programs on loopback: broadside-rooms servers on ports the system picks (one,
// or several forming one service through a Redis the test starts) and any number of headless
// broadside clients started with their own arguments and environment, each told the first room
// server's address through BROADSIDE_ROOMS_URL. Every program still running when the test ends
// is killed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/process/client/client_process.h"
#include "tests/process/rooms/redis_process.h"
#include "tests/process/rooms/server_process.h"

namespace bs {

class RoomsAndClients : public ::testing::Test {
 protected:
  // Starts a Redis that the room servers started after it list their rooms in; false (with its
  // output in the test's failure) when it does not answer.
  bool StartRedis();
  net::rooms::RedisProcess& redis() { return *redis_; }

  // Starts another room server with these extra options; false (with its output in the test's
  // failure) when it did not name its port.
  bool StartRooms(const std::vector<std::string>& options = {});
  // ws://127.0.0.1:PORT/ of the i-th room server started.
  std::string roomsUrl(std::size_t i = 0) const;
  net::rooms::ServerProcess& rooms(std::size_t i = 0) { return *rooms_.at(i); }

  // Starts a headless client: --headless and then these arguments, with the first room server's
  // address in BROADSIDE_ROOMS_URL (when one runs) unless the environment entries ("NAME=value",
  // or a bare "NAME" to remove one) say otherwise.
  ClientProcess& StartClient(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment = {});
  ClientProcess& client(std::size_t i) { return *clients_.at(i); }
  std::size_t clientCount() const { return clients_.size(); }

  // Waits until every client has printed a line holding text, at most timeout_s in all.
  bool WaitForEveryClient(const std::string& text, double timeout_s);
  // Sends SIGTERM to every client and waits for each (at most timeout_s each): their exit codes
  // in start order, -1 for one that did not end.
  std::vector<int> StopClients(double timeout_s);

  void TearDown() override;

 private:
  std::unique_ptr<net::rooms::RedisProcess> redis_;
  std::vector<std::unique_ptr<net::rooms::ServerProcess>> rooms_;
  std::vector<std::unique_ptr<ClientProcess>> clients_;
};

}  // namespace bs
