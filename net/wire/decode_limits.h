#pragma once
// How much a decoder takes from one frame. Every count and length on the wire is checked against
// these before anything is allocated.

#include <cstddef>

namespace bs::net::wire {

// Short names, prefab names and method names are much shorter than chat lines.
inline constexpr std::size_t kMaxNameBytes = 128;

struct DecodeLimits {
  std::size_t max_frame_bytes = 1 << 20;
  std::size_t max_string_bytes = 4096;
  std::size_t max_name_bytes = kMaxNameBytes;  // player, room, version, resource, method names
  std::size_t max_array_items = 4096;          // ints in an int array
  std::size_t max_args = 64;                   // values in one remote call
  std::size_t max_players = 1024;              // players in a room joined message
  std::size_t max_objects = 65536;             // cached objects in a room joined message
};

}  // namespace bs::net::wire
