#pragma once
// How an operator runs broadside-rooms.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/rooms/room_settings.h"
#include "net/rooms/server/origin_allow_list.h"

namespace bs::net::rooms {

struct ServerSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: the system picks one
  // TLS is on when both are given. Without it the server listens only on loopback, unless the
  // operator opts in (e.g. behind a TLS-terminating proxy): secure calls must not cross a
  // network in the clear.
  std::string tls_cert_file;
  std::string tls_key_file;
  bool allow_plain = false;
  // A client that does not read what it is sent is dropped once this much waits for it (at
  // least four of the largest messages).
  std::size_t max_send_queue_bytes = 1 << 20;
  // Sockets one client address (an IPv6 /64) may hold open, of every kind; 0: no limit. Behind a
  // proxy every client has the proxy's address: there the proxy limits addresses instead.
  std::size_t max_connections_per_address = 32;
  // Threads for the sockets' I/O; the room core has one thread of its own. 0: the core's thread
  // serves the sockets too.
  std::size_t io_threads = 2;
  // A connection that wrote within this window waits up to this long before its next write, so
  // that under load its frames go out together: each write is a system call and a wake-up of
  // the client. A quiet connection (at the battle's traffic one hears about a dozen frames a
  // second) writes at once. Off by default: a client that asks and waits for each answer in
  // turn, as one joining a room does, would wait for the window at every step.
  // 0: each batch from the core is written at once.
  std::chrono::milliseconds write_window{0};
  // The Redis server (HOST:PORT) that lists the rooms of every server of the service; empty: this
  // server works alone.
  std::string redis;
  // The address other servers send clients to for this server's rooms; empty: ws:// (wss:// with
  // TLS) and the address it listens on.
  std::string public_address;
  // The web pages whose browsers may connect; empty: every page.
  OriginAllowList allowed_origins;
  RoomSettings rooms;
};

}  // namespace bs::net::rooms
