#pragma once
// A client's link to a room server: whole binary frames out and in, plus open and close
// events. Implementations queue what arrives (on their own I/O thread if they have one) and
// hand it over in Poll, which the networking service calls on the main thread once per frame.

#include <cstdint>
#include <string>
#include <vector>

namespace bs::net {

struct TransportEvent {
  enum class Kind : std::uint8_t {
    kOpened,  // the connection is up; frames may flow
    kFrame,   // one whole frame from the server
    kClosed,  // the connection is gone (or never came up); nothing follows until Open
  };
  Kind kind = Kind::kFrame;
  std::vector<std::uint8_t> frame;
  // For kClosed: what happened, for the log; and whether it had opened at all.
  std::string reason;
  bool was_open = false;
  bool refused_insecure = false;  // a plain connection to a remote host was not attempted
  bool bad_address = false;
  bool untrusted = false;  // the server's certificate did not verify
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Starts connecting; kOpened or kClosed follows through Poll. Ignored while open.
  virtual void Open() = 0;
  // Queues one frame; dropped when not open.
  virtual void Send(std::vector<std::uint8_t> frame) = 0;
  // Closes after the frames queued so far. No kClosed event follows a Close.
  virtual void Close() = 0;
  // Everything that happened since the last call, in order.
  virtual std::vector<TransportEvent> Poll() = 0;
  // Whether frames are safe from onlookers: TLS, a loopback peer, or in-process memory.
  virtual bool confidential() const = 0;
};

}  // namespace bs::net
