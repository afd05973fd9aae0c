#pragma once

// The bits of one value read as another type of the same size (a float's bits as an integer).
// std::bit_cast where the standard library has it; the web build's (Emscripten 3.1.6's libc++)
// does not, and its compiler's builtin does the same.

#include <bit>
#include <type_traits>

namespace bs {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace bs
