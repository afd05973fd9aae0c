/*
 * Maps messages, value types and error codes to the names used in logs, and a Message to its type
 * byte. Two tables are built at compile time from the alternatives of the Message variant: types
 * by variant index, and names by type byte. A message added to the variant therefore needs no edit
 * here, while value types and error codes each need a case in their switch. The name lookups fall
 * back to an "unknown" text, so they return no null.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

#include "net/wire/error_code.h"
#include "net/wire/messages.h"
#include "net/wire/value.h"

namespace bs::net::wire {
namespace {

template <std::size_t I>
using Alternative = std::variant_alternative_t<I, Message>;

// The message types in the order of the Message alternatives.
template <std::size_t... I>
constexpr std::array<MessageType, sizeof...(I)> TypesByIndex(std::index_sequence<I...>) {
  // The expansion keeps the variant's order, so entry i belongs to the alternative with index i:
  // entry 9 is RemoteCall's type, whose byte is 20.
  return {Alternative<I>::kType...};
}
constexpr auto kTypeByIndex =
    TypesByIndex(std::make_index_sequence<std::variant_size_v<Message>>{});

// Each message's name at its type byte; null where no message has that byte.
template <std::size_t... I>
constexpr std::array<const char*, 256> NamesByType(std::index_sequence<I...>) {
  // 256 entries cover every u8 value, so MessageTypeName can index without a range check.
  std::array<const char*, 256> names{};
  ((names[static_cast<std::uint8_t>(Alternative<I>::kType)] = Alternative<I>::kName), ...);
  return names;
}
constexpr auto kNameByType = NamesByType(std::make_index_sequence<std::variant_size_v<Message>>{});

// Two alternatives with one type byte would write the same entry, the later name replacing the
// earlier, and leave 22 names for 23 alternatives.
constexpr bool EachTypeByteHasOneMessage() {
  std::size_t named = 0;
  for (const char* name : kNameByType) named += name != nullptr ? 1 : 0;
  return named == kTypeByIndex.size();
}
static_assert(EachTypeByteHasOneMessage(), "two messages share a type byte");

}  // namespace

MessageType TypeOf(const Message& message) {
  // The message must hold a value: a variant left valueless by an exception has no valid index.
  return kTypeByIndex[message.index()];
}

const char* MessageTypeName(MessageType type) {
  const char* name = kNameByType[static_cast<std::uint8_t>(type)];
  return name != nullptr ? name : "unknown message";
}

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::kInt:
      return "int";
    case ValueType::kFloat:
      return "float";
    case ValueType::kDouble:
      return "double";
    case ValueType::kBool:
      return "bool";
    case ValueType::kString:
      return "string";
    case ValueType::kIntArray:
      return "int array";
    case ValueType::kVec3:
      return "vector3";
    case ValueType::kQuat:
      return "quaternion";
  }
  // Reached by a number that is no enumerator. Without a default case, compilers can warn about a
  // missing one.
  return "unknown type";
}

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kNone:
      return "none";
    case ErrorCode::kMalformedFrame:
      return "malformed frame";
    case ErrorCode::kFrameTooLarge:
      return "frame too large";
    case ErrorCode::kUnknownOperation:
      return "unknown operation";
    case ErrorCode::kProtocolVersion:
      return "protocol version";
    case ErrorCode::kHelloExpected:
      return "hello expected";
    case ErrorCode::kHelloTimeout:
      return "hello timeout";
    case ErrorCode::kIdleTimeout:
      return "idle timeout";
    case ErrorCode::kFlood:
      return "flood";
    case ErrorCode::kSlowReader:
      return "slow reader";
    case ErrorCode::kNotInRoom:
      return "not in room";
    case ErrorCode::kAlreadyInRoom:
      return "already in room";
    case ErrorCode::kRoomExists:
      return "room exists";
    case ErrorCode::kNotAllowed:
      return "not allowed";
    case ErrorCode::kNoSuchView:
      return "no such view";
    case ErrorCode::kNoSuchPlayer:
      return "no such player";
    case ErrorCode::kInvalidArgument:
      return "invalid argument";
    case ErrorCode::kShuttingDown:
      return "shutting down";
    case ErrorCode::kServerFull:
      return "server full";
  }
  return "unknown error";
}

}  // namespace bs::net::wire
