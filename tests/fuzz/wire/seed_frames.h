#pragma once
// Frames of every message kind, as a starting corpus for the fuzzers.

#include <cstdint>
#include <vector>

namespace bs::net::wire {

std::vector<std::vector<std::uint8_t>> SeedFrames();

}  // namespace bs::net::wire
