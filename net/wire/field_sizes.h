#pragma once
// The fewest bytes a value can take on the wire, read from its type and field table: a decoder
// refuses a count of items that the rest of the frame could never hold.

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <variant>

#include "net/wire/field_table.h"

namespace bs::net::wire {

template <class T, class Kind = Plain>
constexpr std::size_t SmallestBytes();

namespace detail {

template <class T>
constexpr std::size_t PlainBytes() {
  if constexpr (HasFields<T>) {
    return []<class... Fields>(std::type_identity<std::tuple<Fields...>>) {
      return (std::size_t{0} + ... + SmallestBytes<typename Fields::Type, typename Fields::Way>());
    }(std::type_identity<decltype(T::Fields())>{});
  } else if constexpr (std::is_enum_v<T>) {
    return sizeof(std::underlying_type_t<T>);
  } else if constexpr (std::is_same_v<T, bool>) {
    return 1;
  } else {
    static_assert(std::is_arithmetic_v<T>, "a plain field is a number, an enum or a table");
    return sizeof(T);
  }
}

template <class Variant, class Kind>
struct TaggedBytes;
template <class... Alternatives, class... Kinds>
struct TaggedBytes<std::variant<Alternatives...>, Tagged<Kinds...>> {
  static_assert(sizeof...(Alternatives) == sizeof...(Kinds), "one kind for each alternative");
  static constexpr std::size_t value = 1 + std::min({SmallestBytes<Alternatives, Kinds>()...});
};

}  // namespace detail

template <class T, class Kind>
constexpr std::size_t SmallestBytes() {
  if constexpr (std::is_same_v<Kind, Text> || kIsList<Kind>) {
    return 4;  // the byte or item count, with nothing after it
  } else if constexpr (std::is_same_v<Kind, Trailing>) {
    return 0;  // left out when zero
  } else if constexpr (kIsTagged<Kind>) {
    return detail::TaggedBytes<T, Kind>::value;
  } else {
    return detail::PlainBytes<T>();
  }
}

}  // namespace bs::net::wire
