#pragma once
// Encoding and decoding of whole frames. Decoding never throws and never trusts a length: every
// count is checked against the bytes left and against the limits before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "net/wire/messages.h"

namespace bs::net::wire {

struct DecodeLimits {
  std::size_t max_frame_bytes = 1 << 20;
  std::size_t max_string_bytes = 4096;
  std::size_t max_array_items = 4096;  // ints in an int array
  std::size_t max_args = 64;           // values in one remote call
  std::size_t max_players = 1024;      // players in a room joined message
  std::size_t max_objects = 65536;     // cached objects in a room joined message
};

// Short names, prefab names and method names are much shorter than chat lines.
inline constexpr std::size_t kMaxNameBytes = 128;

struct DecodeError {
  std::string reason;
  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

using DecodeResult = std::variant<Message, DecodeError>;

std::vector<std::uint8_t> Encode(const Message& message);
DecodeResult Decode(std::span<const std::uint8_t> frame, const DecodeLimits& limits = {});

inline bool Ok(const DecodeResult& result) {
  return result.index() == 0;
}

}  // namespace bs::net::wire
