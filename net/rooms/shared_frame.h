#pragma once
// One encoded frame shared by every connection it goes to: a call relayed to a room is encoded
// once, and each receiver's queue holds the same immutable bytes.

#include <cstdint>
#include <memory>
#include <vector>

namespace bs::net::rooms {

using SharedFrame = std::shared_ptr<const std::vector<std::uint8_t>>;

inline SharedFrame ShareFrame(std::vector<std::uint8_t> frame) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(frame));
}

}  // namespace bs::net::rooms
