#pragma once
// Why a connection attempt ended before the lobby was reached, and why a connection ended.

#include <cstdint>

namespace bs::net {

enum class ConnectFailure : std::uint8_t {
  kNone,
  kInvalidAddress,     // the server address does not parse
  kInsecureAddress,    // a plain connection to a remote host without the operator's opt-in
  kUnreachable,        // no connection could be opened
  kUntrustedServer,    // the server's TLS certificate did not verify for its name
  kRefused,            // the server closed the connection (protocol, version string, limits)
  kServerFull,         // the service's concurrent-user limit is reached
  kTimeout,            // the server stopped answering
  kBackgroundTimeout,  // the app stayed in the background past the background time-out
  kClosedByClient,     // Disconnect was called
  kLostConnection,     // the transport went away
};

const char* ConnectFailureName(ConnectFailure failure);

}  // namespace bs::net
