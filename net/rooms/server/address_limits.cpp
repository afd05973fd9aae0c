/*
 * Keeps one count of open sockets per client address behind a mutex. TryOpen raises it and hands
 * out a Slot, whose destruction lowers it again through Release.
 */
#include "net/rooms/server/address_limits.h"

#include <algorithm>

namespace bs::net::rooms {

AddressLimits::Key AddressLimits::KeyOf(const boost::asio::ip::address& address) {
  Key key{};
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return KeyOf(boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()));
  }
  if (address.is_v4()) {
    auto bytes = address.to_v4().to_bytes();
    std::copy(bytes.begin(), bytes.end(), key.begin());
    key[15] = 4;  // keeps IPv4 keys apart from IPv6 networks
    return key;
  }
  auto bytes = address.to_v6().to_bytes();
  std::copy(bytes.begin(), bytes.begin() + 8, key.begin());
  key[15] = 6;
  return key;
}

std::optional<AddressLimits::Slot> AddressLimits::TryOpen(const boost::asio::ip::address& address) {
  Key key = KeyOf(address);
  std::lock_guard<std::mutex> lock(mutex_);
  // A new address starts at zero. A refusal needs a count of at least one, so it leaves no empty
  // entry behind.
  std::size_t& open = open_[key];
  if (per_address_ != 0 && open >= per_address_) return std::nullopt;
  ++open;
  return Slot(this, key);
}

void AddressLimits::Release(const Key& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = open_.find(key);
  if (it == open_.end()) return;
  // Dropping the entry at zero keeps the map to addresses with open sockets.
  if (--it->second == 0) open_.erase(it);
}

}  // namespace bs::net::rooms
