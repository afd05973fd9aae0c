#pragma once
// Codes of the error message the room service sends. A code tells the client what went wrong;
// the reason text says it for a log line.

#include <cstdint>

namespace bs::net::wire {

enum class ErrorCode : std::uint16_t {
  kNone = 0,
  kMalformedFrame = 1,    // the frame did not decode
  kFrameTooLarge = 2,     // the frame is over the server's maximum message size
  kUnknownOperation = 3,  // a message type this side does not take
  kProtocolVersion = 4,   // the client speaks another protocol version
  kHelloExpected = 5,     // anything but a hello before the hello
  kHelloTimeout = 6,      // the hello never came
  kIdleTimeout = 7,       // the connection stayed silent too long
  kFlood = 8,             // far more messages than the per-connection rate allows
  kSlowReader = 9,        // the client does not read what the server sends
  kNotInRoom = 10,        // a room operation outside a room
  kAlreadyInRoom = 11,    // join or create while in a room
  kRoomExists = 12,       // create with a name that the lobby already has
  kNotAllowed = 13,       // the player may not do this (ownership, master duties)
  kNoSuchView = 14,       // a call or removal on a view that does not exist
  kNoSuchPlayer = 15,     // a call to a player or a master request for one not in the room
  kInvalidArgument = 16,  // a value outside what the operation takes
  kShuttingDown = 17,     // the server is stopping
  kServerFull = 18,       // the concurrent-user limit is reached
};

const char* ErrorCodeName(ErrorCode code);

}  // namespace bs::net::wire
