#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bs::backend {

// Counts the open connections, in all and by client address, so that one client cannot take
// every descriptor of the server. Near the cap the server is "busy" and gives idle kept-alive
// connections less time.
class ConnectionLimits {
 public:
  ConnectionLimits(std::size_t total, std::size_t per_address);

  enum class Admission { kAdmitted, kServerFull, kAddressFull };
  // Counts the connection when admitted; each admitted one is given back with Close.
  Admission TryOpen(const std::string& address);
  void Close(const std::string& address);

  std::size_t Open() const;
  // Three quarters of the cap or more are open.
  bool Busy() const;

 private:
  std::size_t total_;
  std::size_t per_address_;
  std::size_t busy_at_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> by_address_;
};

}  // namespace bs::backend
