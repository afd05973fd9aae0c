/*
 * Maps each failure cause to a fixed English phrase; the results are string literals, so a caller
 * may keep the pointer and must not free it.
 */
#include "net/connect_failure.h"

namespace bs::net {

const char* ConnectFailureName(ConnectFailure failure) {
  // With no default label, compilers that check enum switches can report an enumerator without a
  // case.
  switch (failure) {
    case ConnectFailure::kNone:
      return "none";
    case ConnectFailure::kInvalidAddress:
      return "invalid server address";
    case ConnectFailure::kInsecureAddress:
      return "plain connection to a remote host refused";
    case ConnectFailure::kUnreachable:
      return "server unreachable";
    case ConnectFailure::kUntrustedServer:
      return "server certificate not trusted";
    case ConnectFailure::kRefused:
      return "refused by the server";
    case ConnectFailure::kServerFull:
      return "server is full";
    case ConnectFailure::kTimeout:
      return "server stopped answering";
    case ConnectFailure::kBackgroundTimeout:
      return "background time-out";
    case ConnectFailure::kClosedByClient:
      return "disconnected by the client";
    case ConnectFailure::kLostConnection:
      return "connection lost";
  }
  // Reached by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

}  // namespace bs::net
