// broadside-loadgen: simulated captains that fill rooms of a room server with the game's
// traffic and measure delivery.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "apps/broadside-loadgen/load_run.h"

namespace {

// Each option except help takes a value; the figures in parentheses are the defaults.
const char* const kUsage =
    "usage: broadside-loadgen --url ws://HOST:PORT --rooms R --players-per-room P --seconds S\n"
    "  [--rate-scale X]  act X times as often as a player does (1)\n"
    "  [--threads N]     client threads (2)\n"
    "  [--seed N]        seed of the traffic (1)\n"
    "  [--ca FILE]       certificate to trust for wss:// (else the system's)\n"
    "Ends with: rooms=.. clients=.. sent=.. delivered=.. lost=.. p50_ms=.. p99_ms=.. "
    "msgs_per_s=..\n";

// Succeeds only if the whole text is a number, so "12x" and an empty text fail. On "12x" the 12 is
// already stored in out, which does not matter here because main exits on failure.
template <typename T>
bool Number(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Accepts the two WebSocket schemes, and wss turns TLS on. Anything from the first slash on is
// dropped, then the last colon splits host from port, so a port must always be given.
bool ParseUrl(const std::string& url, bs::loadgen::LoadOptions& o) {
  std::string rest;
  if (url.rfind("ws://", 0) == 0) {
    rest = url.substr(5);
  } else if (url.rfind("wss://", 0) == 0) {
    o.tls = true;
    rest = url.substr(6);
  } else {
    return false;
  }
  rest = rest.substr(0, rest.find('/'));
  std::size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return false;
  o.host = rest.substr(0, colon);
  // The client takes numeric addresses only, so this one name is translated here.
  if (o.host == "localhost") o.host = "127.0.0.1";
  return Number(rest.substr(colon + 1), o.port) && !o.host.empty();
}

}  // namespace

// Exit codes: 0 when at least one captain got a ship, 1 when the run could not start or none did,
// 2 for a bad command line.
int main(int argc, char** argv) {
  bs::loadgen::LoadOptions o;
  bool url_given = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // Checked before the option's name, so an unknown option at the very end is reported as
    // missing its value.
    if (i + 1 >= argc) {
      std::cerr << "broadside-loadgen: missing value after " << arg << "\n" << kUsage;
      return 2;
    }
    std::string value = argv[++i];
    bool ok = true;
    if (arg == "--url") {
      // Stores the outcome as well as testing it, so the check after the loop knows that a usable
      // URL was seen.
      ok = url_given = ParseUrl(value, o);
    } else if (arg == "--rooms") {
      ok = Number(value, o.rooms) && o.rooms > 0;
    } else if (arg == "--players-per-room") {
      ok = Number(value, o.players_per_room) && o.players_per_room > 0;
    } else if (arg == "--seconds") {
      ok = Number(value, o.seconds) && o.seconds > 0;
    } else if (arg == "--rate-scale") {
      ok = Number(value, o.rate_scale) && o.rate_scale > 0;
    } else if (arg == "--threads") {
      ok = Number(value, o.threads) && o.threads > 0;
    } else if (arg == "--seed") {
      ok = Number(value, o.seed);
    } else if (arg == "--ca") {
      o.ca_file = value;
    } else {
      std::cerr << "broadside-loadgen: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
    if (!ok) {
      std::cerr << "broadside-loadgen: bad value for " << arg << ": " << value << "\n" << kUsage;
      return 2;
    }
  }
  // Checked after the loop because the options may come in any order.
  if (!url_given) {
    std::cerr << "broadside-loadgen: --url ws://HOST:PORT is required\n" << kUsage;
    return 2;
  }
  bs::loadgen::LoadResult r = bs::loadgen::RunLoad(o);
  if (!r.error.empty()) {
    std::cerr << "broadside-loadgen: " << r.error << "\n";
    return 1;
  }
  // The counts are unsigned, so lost is subtracted only when more was expected than delivered; 10
  // expected and 12 delivered print 0 and not a huge number.
  std::printf(
      "rooms=%d clients=%d sent=%llu delivered=%llu lost=%llu p50_ms=%.2f p99_ms=%.2f "
      "msgs_per_s=%.0f\n",
      r.rooms, r.clients, static_cast<unsigned long long>(r.sent),
      static_cast<unsigned long long>(r.delivered),
      static_cast<unsigned long long>(r.expected > r.delivered ? r.expected - r.delivered : 0),
      r.p50_ms, r.p99_ms, r.msgs_per_s);
  // A run in which no captain got a ship measured nothing, so scripts see it as failed.
  return r.clients == 0 ? 1 : 0;
}
