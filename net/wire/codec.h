#pragma once
// Encoding and decoding of whole frames, both read from the messages' field tables. Decoding
// never throws and never trusts a length: every count is checked against the bytes left and
// against the limits before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "net/wire/decode_limits.h"
#include "net/wire/messages.h"

namespace bs::net::wire {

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
