#include "net/wire/error_code.h"
#include "net/wire/messages.h"
#include "net/wire/value.h"

namespace bs::net::wire {
namespace {

// The message types in the order of the Message alternatives.
constexpr MessageType kTypeByIndex[] = {
    MessageType::kHello,
    MessageType::kJoinRandomRoom,
    MessageType::kCreateRoom,
    MessageType::kLeaveRoom,
    MessageType::kRequestMaster,
    MessageType::kCloseRoom,
    MessageType::kCreateObject,
    MessageType::kRemoveObject,
    MessageType::kPing,
    MessageType::kRemoteCall,
    MessageType::kLobbyJoined,
    MessageType::kRandomJoinFailed,
    MessageType::kRoomJoined,
    MessageType::kPlayerJoined,
    MessageType::kPlayerLeft,
    MessageType::kMasterChanged,
    MessageType::kMasterRequestResult,
    MessageType::kObjectCreated,
    MessageType::kObjectRemoved,
    MessageType::kPong,
    MessageType::kError,
    MessageType::kUserLimitReached,
};
static_assert(std::size(kTypeByIndex) == std::variant_size_v<Message>);

}  // namespace

MessageType TypeOf(const Message& message) {
  return kTypeByIndex[message.index()];
}

const char* MessageTypeName(MessageType type) {
  switch (type) {
    case MessageType::kHello:
      return "hello";
    case MessageType::kJoinRandomRoom:
      return "join random room";
    case MessageType::kCreateRoom:
      return "create room";
    case MessageType::kLeaveRoom:
      return "leave room";
    case MessageType::kRequestMaster:
      return "request master";
    case MessageType::kCloseRoom:
      return "close room";
    case MessageType::kCreateObject:
      return "create object";
    case MessageType::kRemoveObject:
      return "remove object";
    case MessageType::kPing:
      return "ping";
    case MessageType::kRemoteCall:
      return "remote call";
    case MessageType::kLobbyJoined:
      return "lobby joined";
    case MessageType::kRandomJoinFailed:
      return "random join failed";
    case MessageType::kRoomJoined:
      return "room joined";
    case MessageType::kPlayerJoined:
      return "player joined";
    case MessageType::kPlayerLeft:
      return "player left";
    case MessageType::kMasterChanged:
      return "master changed";
    case MessageType::kMasterRequestResult:
      return "master request result";
    case MessageType::kObjectCreated:
      return "object created";
    case MessageType::kObjectRemoved:
      return "object removed";
    case MessageType::kPong:
      return "pong";
    case MessageType::kError:
      return "error";
    case MessageType::kUserLimitReached:
      return "user limit reached";
  }
  return "unknown message";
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
