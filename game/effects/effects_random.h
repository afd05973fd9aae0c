#pragma once

#include "engine/random/rng.h"

namespace bs {

class World;

// The random numbers of what is only shown (the pushes that scatter a sinking ship's wreckage):
// a stream of its own, started from the World's seed, so that however many ships explode the
// battle's own draws from the World's generator stay the same.
class EffectsRandom {
 public:
  static constexpr std::uint64_t kStream = 0x6a09e667f3bcc909ULL;

  explicit EffectsRandom(World& world);

  static Rng& Of(World& world);

 private:
  Rng rng_;
};

}  // namespace bs
