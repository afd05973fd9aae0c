#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/math/bit_cast.h"

namespace bs {

// A number a cheater could look for in memory and edit (speed, health, points, gun damage...):
// it is never held as itself but mixed with a key that differs from one holder to the next, so
// a memory scan for the value shown on screen finds nothing. Get and Set give the effective
// value; copying re-mixes the value with the new holder's key.
template <class T>
class Masked {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>,
                "masked values are ints or floats");
  using Bits = std::uint32_t;

 public:
  Masked() { Set(T{}); }
  explicit Masked(T value) { Set(value); }
  Masked(const Masked& other) { Set(other.Get()); }
  Masked& operator=(const Masked& other) {
    Set(other.Get());
    return *this;
  }
  Masked& operator=(T value) {
    Set(value);
    return *this;
  }

  T Get() const { return BitCast<T>(stored_ ^ Key()); }
  void Set(T value) { stored_ = BitCast<Bits>(value) ^ Key(); }
  void Add(T amount) { Set(Get() + amount); }

 private:
  // Mixed from where the holder lives, so two holders of the same value store different bits.
  Bits Key() const {
    auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
    a ^= a >> 33;
    a *= 0xff51afd7ed558ccdULL;
    a ^= a >> 33;
    return static_cast<Bits>(a) ^ 0x5bd1e995u;
  }

  Bits stored_ = 0;
};

using MaskedInt = Masked<int>;
using MaskedFloat = Masked<float>;

}  // namespace bs
