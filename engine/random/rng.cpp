/*
 * Derives repeatable integers, floats and points from one 64-bit state that advances in NextUInt.
 * Rejection loops take a varying number of draws, so adding or reordering calls shifts the results
 * that follow.
 */
#include "engine/random/rng.h"

namespace bs {

void Rng::Seed(std::uint64_t seed, std::uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period; the shift drops the
  // top bit of stream.
  increment_ = (stream << 1u) | 1u;
  NextUInt();
  state_ += seed;
  NextUInt();
}

std::uint32_t Rng::NextUInt() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Rng::NextBelow(std::uint32_t bound) {
  if (bound == 0) return 0;
  // Reject the low values that would make some results more likely than others.
  std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    std::uint32_t r = NextUInt();
    // The threshold is 2^32 mod bound. For bound 10 it is 6, leaving 4294967290 values, an exact
    // multiple of 10.
    if (r >= threshold) return r % bound;
  }
}

int Rng::Range(int min, int max) {
  if (max <= min) return min;
  // Widening first avoids int overflow when min and max lie far apart.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + NextBelow(span));
}

float Rng::Value() {
  // 24 bits fit a float exactly; the largest, 16777215, gives 1.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Rng::Range(float min, float max) {
  float t = Value();
  float result = min + (max - min) * t;
  // Keep rounding from stepping outside the interval.
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return result < lo ? lo : (result > hi ? hi : result);
}

Vec2 Rng::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 Rng::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 Rng::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float m = p.sqrMagnitude();
    // Points within about 0.001 of the centre are redrawn, which avoids dividing by zero.
    if (m > 1e-6f) return p / std::sqrt(m);
  }
}

}  // namespace bs
