/*
 * Starts real servers and clients as child processes and keeps them in start order, so an index
 * names the same program until TearDown. Addresses flow one way: the Redis address into a room
 * server's arguments, the first server's URL into a client's environment. StartRedis therefore
 * comes before StartRooms, and StartRooms before StartClient. A program that fails to start is
 * recorded as a test failure but stays in its list.
 */
#include "tests/process/client/rooms_and_clients.h"

#include <chrono>
#include <csignal>

namespace bs {

bool RoomsAndClients::StartRedis() {
  redis_ = std::make_unique<net::rooms::RedisProcess>();
  if (!redis_->answers()) ADD_FAILURE() << "redis-server did not start:\n" << redis_->output();
  return redis_->answers();
}

bool RoomsAndClients::StartRooms(const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--listen", "127.0.0.1:0"};
  if (redis_ != nullptr) args.insert(args.end(), {"--redis", redis_->address()});
  args.insert(args.end(), options.begin(), options.end());
  auto& started = rooms_.emplace_back(std::make_unique<net::rooms::ServerProcess>(args));
  if (!started->running()) ADD_FAILURE() << "broadside-rooms did not start:\n" << started->output();
  return started->running();
}

std::string RoomsAndClients::roomsUrl(std::size_t i) const {
  // An index past the last server gives an empty string, where rooms(i) would throw.
  return i < rooms_.size() ? "ws://127.0.0.1:" + std::to_string(rooms_[i]->port()) + "/" : "";
}

ClientProcess& RoomsAndClients::StartClient(const std::vector<std::string>& args,
                                            const std::vector<std::string>& environment) {
  std::vector<std::string> full_args = {"--headless"};
  full_args.insert(full_args.end(), args.begin(), args.end());
  std::vector<std::string> env;
  if (!rooms_.empty() && rooms_[0]->running()) env.push_back("BROADSIDE_ROOMS_URL=" + roomsUrl());
  env.insert(env.end(), environment.begin(), environment.end());
  // Held by pointer, so references returned for earlier clients stay valid when the vector grows.
  clients_.push_back(std::make_unique<ClientProcess>(full_args, env));
  ClientProcess& started = *clients_.back();
  if (!started.started()) ADD_FAILURE() << started.output();
  return started;
}

bool RoomsAndClients::WaitForEveryClient(const std::string& text, double timeout_s) {
  // One deadline shared by all: with 20 s, a first client that takes 15 s leaves 5 s for the rest.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  for (auto& c : clients_) {
    const double left =
        std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    for (auto& other : clients_) other->Drain();
    if (c->WaitForLine(text, left > 0 ? left : 0).empty()) return false;
  }
  return true;
}

std::vector<int> RoomsAndClients::StopClients(double timeout_s) {
  // All are signalled before the first wait, so they shut down side by side instead of one after
  // another.
  for (auto& c : clients_) c->Signal(SIGTERM);
  std::vector<int> codes;
  for (auto& c : clients_) codes.push_back(c->Wait(timeout_s));
  return codes;
}

void RoomsAndClients::TearDown() {
  // Their destructors kill what still runs: the clients first, then the servers they reach and
  // the directory those share.
  clients_.clear();
  rooms_.clear();
  redis_.reset();
}

}  // namespace bs
