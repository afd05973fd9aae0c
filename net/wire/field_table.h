#pragma once
// How a message travels, written once beside the message: a static Fields() returning its field
// table, the members in wire order, each with the way it travels. The encoder, the bounded
// decoder and the smallest encoded sizes are all read from these tables.
//
//   static constexpr auto Fields() {
//     return std::tuple(Field(&Hello::protocol_version),
//                       Field(&Hello::app_version, ShortText("version string")), ...);
//   }

#include <cstddef>
#include <tuple>
#include <type_traits>

#include "net/wire/decode_limits.h"

namespace bs::net::wire {

// The ways a value travels.

// A number (little-endian), a bool (one byte, 0 or 1), an enum as its underlying number, or a
// struct with a field table of its own.
struct Plain {};

// A u32 byte count, then the bytes; a decoder takes at most limits.*bound bytes.
struct Text {
  std::size_t DecodeLimits::*bound;
  const char* what;  // names the field in "<what> is longer than N bytes"
};

// A u32 count, then the items, each travelling as `item`; a decoder takes at most
// limits.*bound of them, and never more than the rest of the frame could hold.
template <class Item = Plain>
struct ListOf {
  constexpr ListOf(std::size_t DecodeLimits::*bound, const char* what, Item item = {})
      : bound(bound), what(what), item(item) {}
  std::size_t DecodeLimits::*bound;
  const char* what;  // names the field in "<what> has more than N items"
  Item item;
};

// An enum whose values above `last` are refused with "unknown <what> N".
template <class Enum>
struct UpTo {
  constexpr UpTo(Enum last, const char* what) : last(last), what(what) {}
  Enum last;
  const char* what;
};

// A count that may not be zero; `reason` is the whole refusal.
struct AtLeastOne {
  const char* reason;
};

// A number at the very end of a message that older peers neither send nor expect: left out when
// it is zero, read as zero when the frame ends before it. A zero written out is refused, so that
// every message has one encoding.
struct Trailing {
  const char* what;  // names the field in "<what> 0 is left out, not written"
};

// A std::variant: a u8 tag, the alternative's index plus one, then the alternative, travelling
// as the kind in the same place. Other tags are refused with "unknown <what> N".
template <class... Alternatives>
struct Tagged {
  std::tuple<Alternatives...> alternatives;
  const char* what;
};

constexpr Text ShortText(const char* what) {
  return {&DecodeLimits::max_name_bytes, what};
}
constexpr Text LongText(const char* what) {
  return {&DecodeLimits::max_string_bytes, what};
}

// One line of a field table: a member and how it travels.
template <class Struct, class Member, class Kind>
struct FieldOf {
  using Type = Member;
  using Way = Kind;
  Member Struct::*member;
  Kind kind;
};

template <class Struct, class Member, class Kind = Plain>
constexpr FieldOf<Struct, Member, Kind> Field(Member Struct::*member, Kind kind = {}) {
  return {member, kind};
}

template <class T>
concept HasFields = requires {
  T::Fields();
};

template <HasFields T>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(T::Fields())>;

// Line I of T's field table.
template <HasFields T, std::size_t I>
inline constexpr auto kField = std::get<I>(T::Fields());

template <class Kind>
constexpr bool kIsList = false;
template <class Item>
constexpr bool kIsList<ListOf<Item>> = true;

template <class Kind>
constexpr bool kIsUpTo = false;
template <class Enum>
constexpr bool kIsUpTo<UpTo<Enum>> = true;

template <class Kind>
constexpr bool kIsTagged = false;
template <class... Alternatives>
constexpr bool kIsTagged<Tagged<Alternatives...>> = true;

namespace detail {

// Converts to anything: counts the members an aggregate can be initialised with.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class T, class... Members>
constexpr std::size_t MemberCount() {
  if constexpr (requires { T{Members{}..., AnyMember{}}; }) {
    return MemberCount<T, Members..., AnyMember>();
  } else {
    return sizeof...(Members);
  }
}

}  // namespace detail

// A table that leaves out a member would silently drop it on the wire.
template <HasFields T>
constexpr bool kTableHasEveryMember = detail::MemberCount<T>() == kFieldCount<T>;

}  // namespace bs::net::wire
