#pragma once
// A load run: simulated captains in rooms, sending the game's traffic mix through a room
// server and measuring what arrives.

#include <cstdint>
#include <string>

namespace bs::loadgen {

struct LoadOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  bool tls = false;
  std::string ca_file;  // for TLS: the certificate to trust (else the system's)
  int rooms = 1;
  int players_per_room = 2;
  double seconds = 10;
  double rate_scale = 1;  // multiplies how often each captain acts
  int threads = 2;
  std::uint64_t seed = 1;
  double setup_timeout_s = 30;
  double drain_s = 3;  // how long to wait for calls still in flight after the last send
};

struct LoadResult {
  int rooms = 0;
  int clients = 0;  // captains that got into their room with a ship
  std::uint64_t sent = 0;
  std::uint64_t expected = 0;  // deliveries due: each call times the others in its room
  std::uint64_t delivered = 0;
  std::uint64_t errors = 0;  // error messages and lost connections
  double p50_ms = 0;
  double p99_ms = 0;
  double msgs_per_s = 0;  // deliveries per second of sending
  std::string error;      // set when the run could not start
};

LoadResult RunLoad(const LoadOptions& options);

}  // namespace bs::loadgen
