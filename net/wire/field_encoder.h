/*
 * Appends a value to a ByteWriter, choosing the form at compile time from its kind and type. Put
 * handles the kinds that add or omit something, such as a count or a tag, and leaves the rest to
 * PutPlain, which calls Put again for each field of a struct. Nested structs, lists and variants
 * are reached by this recursion.
 */
#pragma once
// Writes a value the way its field table says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "net/wire/byte_writer.h"
#include "net/wire/field_table.h"

namespace bs::net::wire {

template <class T, class Kind = Plain>
void Put(ByteWriter& w, const T& value, const Kind& kind = {});

namespace detail {

template <class T, std::size_t I>
void PutField(ByteWriter& w, const T& value) {
  const auto& field = kField<T, I>;
  Put(w, value.*field.member, field.kind);
}

template <class T>
void PutPlain(ByteWriter& w, const T& value) {
  if constexpr (HasFields<T>) {
    static_assert(kTableHasEveryMember<T>);
    // The comma fold runs left to right, so the fields go out in table order.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (PutField<T, I>(w, value), ...);
    }
    (std::make_index_sequence<kFieldCount<T>>{});
  } else if constexpr (std::is_enum_v<T>) {
    // The underlying type sets the width, so changing it changes the wire format.
    PutPlain(w, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    w.Bool(value);
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    w.U8(value);
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    w.U16(value);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    w.U32(value);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    w.I32(value);
  } else if constexpr (std::is_same_v<T, float>) {
    w.F32(value);
  } else {
    static_assert(std::is_same_v<T, double>, "no wire form for this type");
    w.F64(value);
  }
}

template <class T, std::size_t I, class Kind>
void PutAlternative(ByteWriter& w, const T& value, const Kind& kind) {
  if constexpr (I < std::variant_size_v<T>) {
    if (value.index() != I) return PutAlternative<T, I + 1>(w, value, kind);
    Put(w, *std::get_if<I>(&value), std::get<I>(kind.alternatives));
  }
}

}  // namespace detail

template <class T, class Kind>
void Put(ByteWriter& w, const T& value, const Kind& kind) {
  if constexpr (std::is_same_v<Kind, Text>) {
    w.String(value);
  } else if constexpr (kIsList<Kind>) {
    w.U32(static_cast<std::uint32_t>(value.size()));
    for (const auto& item : value) Put(w, item, kind.item);
  } else if constexpr (std::is_same_v<Kind, Trailing>) {
    if (value != T{}) detail::PutPlain(w, value);
  } else if constexpr (kIsTagged<Kind>) {
    // The tag is one above the index, as the decoder expects: the second alternative, index 1,
    // goes out as 2.
    w.U8(static_cast<std::uint8_t>(value.index() + 1));
    detail::PutAlternative<T, 0>(w, value, kind);
  } else {
    detail::PutPlain(w, value);  // UpTo and AtLeastOne check only what is read
  }
}

}  // namespace bs::net::wire
