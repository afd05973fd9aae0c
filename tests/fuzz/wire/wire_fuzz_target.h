#pragma once
// One fuzz input: the decoder must answer every byte string with a message or an error, a
// decoded message must encode back to exactly the same bytes, and the room core must take the
// frame from a player in a room without breaking.

#include <cstddef>
#include <cstdint>

namespace bs::net::wire {

void FuzzOneFrame(const std::uint8_t* data, std::size_t size);

}  // namespace bs::net::wire
