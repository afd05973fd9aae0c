#pragma once
// How many sockets each client address holds, so that one address cannot take every socket the
// server keeps for its players. IPv6 clients are counted by their /64 network, which one
// subscriber usually holds whole; an IPv4 address mapped into IPv6 counts as that IPv4 address.
// Safe to use from any thread: sockets open on the accepting thread and end on I/O threads.

#include <array>
#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace bs::net::rooms {

class AddressLimits {
 public:
  using Key = std::array<std::uint8_t, 16>;

  // One socket's place in its address's count, given back when it is destroyed.
  class Slot {
   public:
    Slot(AddressLimits* limits, const Key& key) : limits_(limits), key_(key) {}
    Slot(Slot&& other) noexcept : limits_(other.limits_), key_(other.key_) {
      other.limits_ = nullptr;
    }
    Slot& operator=(Slot&&) = delete;
    ~Slot() {
      if (limits_ != nullptr) limits_->Release(key_);
    }

   private:
    AddressLimits* limits_;
    Key key_;
  };

  // per_address 0: no limit.
  explicit AddressLimits(std::size_t per_address) : per_address_(per_address) {}

  // A slot for one more socket from this address, or nothing when it holds its limit.
  std::optional<Slot> TryOpen(const boost::asio::ip::address& address);

  static Key KeyOf(const boost::asio::ip::address& address);

 private:
  void Release(const Key& key);

  std::size_t per_address_;
  std::mutex mutex_;
  std::map<Key, std::size_t> open_;
};

}  // namespace bs::net::rooms
