#pragma once

#include <cstdint>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

// The World's random numbers: PCG32 (64-bit state, XSH-RR output), so a seed gives the same
// battle on every platform.
class Rng {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
  static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

  explicit Rng(std::uint64_t seed = kDefaultSeed, std::uint64_t stream = kDefaultStream) {
    Seed(seed, stream);
  }
  void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

  std::uint32_t NextUInt();
  // Uniform in [0, bound), without modulo bias; 0 for a bound of 0.
  std::uint32_t NextBelow(std::uint32_t bound);

  // min <= result < max; min when max <= min.
  int Range(int min, int max);
  // min <= result <= max.
  float Range(float min, float max);
  // 0 <= result <= 1.
  float Value();
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace bs
