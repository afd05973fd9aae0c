#pragma once
// Reads a value the way its field table says, within the decode limits. Reads fail at the first
// problem and stay failed (see ByteReader): what follows reads as zero and lists stop at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "net/wire/byte_reader.h"
#include "net/wire/decode_limits.h"
#include "net/wire/field_sizes.h"
#include "net/wire/field_table.h"

namespace bs::net::wire {

// Reads into `value`, member by member for a struct.
template <class T, class Kind = Plain>
void Get(ByteReader& r, const DecodeLimits& limits, T& value, const Kind& kind = {});

// Reads a new value: how list items and variant alternatives are made.
template <class T, class Kind = Plain>
T Read(ByteReader& r, const DecodeLimits& limits, const Kind& kind = {});

namespace detail {

template <class T>
T ReadNumber(ByteReader& r) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(ReadNumber<std::underlying_type_t<T>>(r));
  } else if constexpr (std::is_same_v<T, bool>) {
    return r.Bool();
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    return r.U8();
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    return r.U16();
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return r.U32();
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return r.I32();
  } else if constexpr (std::is_same_v<T, float>) {
    return r.F32();
  } else {
    static_assert(std::is_same_v<T, double>, "no wire form for this type");
    return r.F64();
  }
}

template <class T, std::size_t I>
void GetField(ByteReader& r, const DecodeLimits& limits, T& value) {
  const auto& field = kField<T, I>;
  Get(r, limits, value.*field.member, field.kind);
}

template <class T, std::size_t I, class Kind>
T ReadAlternative(ByteReader& r, const DecodeLimits& limits, std::uint8_t tag, const Kind& kind) {
  if constexpr (I == std::variant_size_v<T>) {
    r.Fail(std::string("unknown ") + kind.what + " " + std::to_string(tag));
    return T{};
  } else {
    if (tag != I + 1) return ReadAlternative<T, I + 1>(r, limits, tag, kind);
    return T(std::in_place_index<I>,
             Read<std::variant_alternative_t<I, T>>(r, limits, std::get<I>(kind.alternatives)));
  }
}

}  // namespace detail

template <class T, class Kind>
void Get(ByteReader& r, const DecodeLimits& limits, T& value, const Kind& kind) {
  if constexpr (std::is_same_v<Kind, Text>) {
    value = r.String(limits.*kind.bound, kind.what);
  } else if constexpr (kIsList<Kind>) {
    using Item = typename T::value_type;
    constexpr std::size_t kItemBytes = SmallestBytes<Item, decltype(kind.item)>();
    std::uint32_t n = r.Count(limits.*kind.bound, kItemBytes, kind.what);
    value.reserve(n);
    for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
      // A variant is made whole, with the alternative its tag names; anything else is read in
      // place.
      if constexpr (kIsTagged<decltype(kind.item)>) {
        value.push_back(Read<Item>(r, limits, kind.item));
      } else {
        Get(r, limits, value.emplace_back(), kind.item);
      }
    }
  } else if constexpr (kIsTagged<Kind>) {
    value = Read<T>(r, limits, kind);
  } else if constexpr (kIsUpTo<Kind>) {
    auto number = detail::ReadNumber<std::underlying_type_t<T>>(r);
    if (r.ok() && number > static_cast<decltype(number)>(kind.last)) {
      r.Fail(std::string("unknown ") + kind.what + " " + std::to_string(number));
    }
    value = static_cast<T>(number);
  } else if constexpr (std::is_same_v<Kind, Trailing>) {
    // Fewer bytes than the number are bytes after the end of an older peer's message.
    if (r.remaining() < sizeof(T)) {
      value = T{};
    } else {
      value = detail::ReadNumber<T>(r);
      if (r.ok() && value == T{}) r.Fail(std::string(kind.what) + " 0 is left out, not written");
    }
  } else if constexpr (std::is_same_v<Kind, AtLeastOne>) {
    value = detail::ReadNumber<T>(r);
    if (r.ok() && value == 0) r.Fail(kind.reason);
  } else if constexpr (HasFields<T>) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (detail::GetField<T, I>(r, limits, value), ...);
    }
    (std::make_index_sequence<kFieldCount<T>>{});
  } else {
    value = detail::ReadNumber<T>(r);
  }
}

template <class T, class Kind>
T Read(ByteReader& r, const DecodeLimits& limits, const Kind& kind) {
  if constexpr (kIsTagged<Kind>) {
    std::uint8_t tag = r.U8();
    if (!r.ok()) return T{};
    return detail::ReadAlternative<T, 0>(r, limits, tag, kind);
  } else if constexpr (std::is_same_v<Kind, Text>) {
    return r.String(limits.*kind.bound, kind.what);
  } else {
    T value;
    Get(r, limits, value, kind);
    return value;
  }
}

}  // namespace bs::net::wire
