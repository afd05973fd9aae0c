#include "apps/broadside/run_seed.h"

#include <chrono>
#include <random>

namespace bs {

std::uint64_t RunSeed(std::optional<std::uint64_t> given) {
  if (given) return *given;
  try {
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  } catch (const std::exception&) {
    // A system without an entropy source still gives every run its own battle.
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

}  // namespace bs
