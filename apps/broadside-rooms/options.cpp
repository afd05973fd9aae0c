/*
 * Turns the command line, and one environment variable, into the room server's settings.
 * ParseOptions takes the arguments in order and checks each number against a fixed range. At the
 * first mistake it returns with a message in error, so the settings may then be half filled and
 * the caller has to look at help and error before using them. The environment is reached through a
 * function passed in, so this code does not touch the process environment itself.
 */
#include "apps/broadside-rooms/options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace bs::net::rooms {

// The figures in parentheses are plain text; nothing here ties them to the settings' initial
// values, so a changed default must be changed here too.
const char* const kUsage =
    "usage: broadside-rooms --listen HOST:PORT [options]\n"
    "  --listen HOST:PORT          address to serve on; port 0 picks a free one\n"
    "  --tls-cert FILE             PEM certificate chain (TLS on when cert and key are given)\n"
    "  --tls-key FILE              PEM private key\n"
    "  --allow-plain               allow plain WebSocket on a non-loopback address\n"
    "  --max-users N               concurrent-user limit (1000)\n"
    "  --max-message-bytes N       largest message a client may send (16384)\n"
    "  --messages-per-second N     sustained message rate per connection (60)\n"
    "  --message-burst N           messages a connection may send at once (320)\n"
    "  --bytes-per-second N        sustained bytes per connection (16384)\n"
    "  --idle-timeout S            drop a connection silent this many seconds (10)\n"
    "  --hello-timeout S           drop a connection without hello after S seconds (5)\n"
    "  --max-send-queue-bytes N    drop a client that leaves this much unread (1048576)\n"
    "  --max-room-players N        largest room (64)\n"
    "  --max-connections-per-address N  sockets one address may hold, 0: no limit (32)\n"
    "  --io-threads N              threads serving the sockets beside the room thread;\n"
    "                              0: the room thread serves them itself (2)\n"
    "  --write-window-ms N         a connection that wrote in the last N ms waits up to N ms\n"
    "                              more, so that its frames share a write; 0: never waits (0)\n"
    "  --redis HOST:PORT           Redis listing the rooms of every server of the service\n"
    "  --public-address URL        where other servers send clients for this one's rooms\n"
    "                              (ws://LISTEN-ADDRESS/)\n";

namespace {

// Writes to out only on success, so a refused value leaves the setting as it was. Both bounds are
// allowed values.
template <typename T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "10s" is refused and not read as 10.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Written as a negated "inside the range" because from_chars accepts "nan" for a double, and a
  // NaN fails every comparison. The form value < min || value > max would let it through.
  if (!(value >= min && value <= max)) return false;
  out = value;
  return true;
}

// Puts its own message in parsed.error, so callers return at once on false. A later list replaces
// an earlier one.
bool ParseAllowedOrigins(const std::string& list, ParsedOptions& parsed) {
  std::string error;
  std::optional<OriginAllowList> allowed = OriginAllowList::Parse(list, error);
  if (!allowed) {
    parsed.error = "bad allowed origins: " + error;
    return false;
  }
  parsed.settings.allowed_origins = std::move(*allowed);
  return true;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args,
                           const EnvironmentLookup& environment) {
  ParsedOptions parsed;
  ServerSettings& s = parsed.settings;
  bool listen_given = false;
  // Read before the arguments, so the command-line option overrides it. A malformed value here
  // still ends the parse, whatever the arguments say.
  if (std::optional<std::string> origins = environment("BROADSIDE_ROOMS_ALLOWED_ORIGINS")) {
    if (!ParseAllowedOrigins(*origins, parsed)) return parsed;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once, so help works without --listen, though a mistake in an earlier argument is
    // reported first.
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return parsed;
    }
    // Takes no value, so it must be handled before the check for a following argument.
    if (arg == "--allow-plain") {
      s.allow_plain = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      parsed.error = "missing value after " + arg;
      return parsed;
    }
    // Steps past the value, so the loop goes on with the next option. Whatever follows an option
    // is taken as its value, even if it starts with dashes.
    const std::string& value = args[++i];
    bool ok = true;
    if (arg == "--listen") {
      // Splits at the last colon because an IPv6 host contains colons itself.
      std::size_t colon = value.rfind(':');
      if (colon == std::string::npos) {
        ok = false;
      } else {
        s.host = value.substr(0, colon);
        // Takes the brackets off an IPv6 host; the size test leaves a bare "[]" alone.
        if (s.host.size() > 2 && s.host.front() == '[' && s.host.back() == ']') {
          s.host = s.host.substr(1, s.host.size() - 2);
        }
        // Port 0 is allowed here and means that the system picks one.
        ok = !s.host.empty() &&
             ParseNumber<std::uint16_t>(value.substr(colon + 1), s.port, 0, 65535);
      }
      listen_given = ok;
    } else if (arg == "--tls-cert") {
      s.tls_cert_file = value;
    } else if (arg == "--tls-key") {
      s.tls_key_file = value;
    } else if (arg == "--max-users") {
      ok = ParseNumber<std::int32_t>(value, s.rooms.max_users, 1, 1'000'000);
    } else if (arg == "--max-message-bytes") {
      // The upper limit 16 << 20 is 16777216 bytes, or 16 MiB.
      ok = ParseNumber<std::size_t>(value, s.rooms.max_message_bytes, 64, 16 << 20);
    } else if (arg == "--messages-per-second") {
      ok = ParseNumber<double>(value, s.rooms.messages_per_second, 1, 1e6);
    } else if (arg == "--message-burst") {
      ok = ParseNumber<double>(value, s.rooms.message_burst, 1, 1e7);
    } else if (arg == "--bytes-per-second") {
      ok = ParseNumber<double>(value, s.rooms.bytes_per_second, 256, 1e9);
    } else if (arg == "--max-connections-per-address") {
      ok = ParseNumber<std::size_t>(value, s.max_connections_per_address, 0, 1'000'000);
    } else if (arg == "--idle-timeout") {
      ok = ParseNumber<double>(value, s.rooms.idle_timeout_s, 0.1, 86400);
    } else if (arg == "--hello-timeout") {
      ok = ParseNumber<double>(value, s.rooms.hello_timeout_s, 0.1, 3600);
    } else if (arg == "--max-send-queue-bytes") {
      // The limit is 4 GiB. The shift is done in size_t because 1 << 32 does not fit a 32-bit int.
      ok = ParseNumber<std::size_t>(value, s.max_send_queue_bytes, 1024, std::size_t{1} << 32);
    } else if (arg == "--io-threads") {
      ok = ParseNumber<std::size_t>(value, s.io_threads, 0, 64);
    } else if (arg == "--write-window-ms") {
      // Parsed as a whole number first, since from_chars cannot read a duration.
      std::int64_t ms = 0;
      ok = ParseNumber<std::int64_t>(value, ms, 0, 100);
      s.write_window = std::chrono::milliseconds(ms);
    } else if (arg == "--redis") {
      // Only checks the form: there must be a host before the last colon and a port after it. The
      // parsed port is thrown away and the text is stored whole. Port 0 is refused, unlike for
      // --listen, because this is an address to connect to.
      std::size_t colon = value.rfind(':');
      std::uint16_t port = 0;
      ok = colon != std::string::npos && colon > 0 &&
           ParseNumber<std::uint16_t>(value.substr(colon + 1), port, 1, 65535);
      s.redis = value;
    } else if (arg == "--public-address") {
      // Only the scheme is checked; the rest of the URL is stored as given.
      ok = value.rfind("ws://", 0) == 0 || value.rfind("wss://", 0) == 0;
      s.public_address = value;
    } else if (arg == "--allowed-origins") {
      // Returns directly to keep the more exact message that ParseAllowedOrigins has set.
      if (!ParseAllowedOrigins(value, parsed)) return parsed;
    } else if (arg == "--max-room-players") {
      ok = ParseNumber<std::int32_t>(value, s.rooms.max_room_players, 1, 1000);
    } else {
      parsed.error = "unknown option " + arg;
      return parsed;
    }
    // The one place where a refused value becomes an error, so a new branch above only has to set
    // ok.
    if (!ok) {
      parsed.error = "bad value for " + arg + ": " + value;
      return parsed;
    }
  }
  // Can be judged only after all the arguments, as the options may come in any order.
  if (!listen_given) parsed.error = "--listen HOST:PORT is required";
  return parsed;
}

}  // namespace bs::net::rooms
