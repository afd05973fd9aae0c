#pragma once

#include <cstdint>
#include <optional>

namespace bs {

// The seed of a run's World: the one the command line gave, else 64 bits of the system's
// entropy, so that every client draws its own guest number and its own AI fleet.
std::uint64_t RunSeed(std::optional<std::uint64_t> given);

}  // namespace bs
