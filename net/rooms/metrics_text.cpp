/*
 * Renders a RoomStats snapshot as text, one block per metric: a HELP line, a TYPE line and the
 * sample. MetricsText appends the blocks to one string through Metric, then builds the last block
 * itself from a sum of three counters.
 */
#include "net/rooms/metrics_text.h"

#include <cstdint>

namespace bs::net::rooms {
namespace {

// The full name must be the same in all three places, since the format ties HELP and TYPE to a
// sample by it. Name "rooms" with value 3 gives the sample line "broadside_rooms_rooms 3".
void Metric(std::string& out, const char* name, const char* type, const char* help,
            std::uint64_t value) {
  out += "# HELP broadside_rooms_";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE broadside_rooms_";
  out += name;
  out += ' ';
  out += type;
  out += "\nbroadside_rooms_";
  out += name;
  out += ' ';
  out += std::to_string(value);
  out += '\n';
}

}  // namespace

std::string MetricsText(const RoomStats& s) {
  std::string out;
  Metric(out, "connections", "gauge", "Open connections.", s.connections);
  Metric(out, "users", "gauge", "Open connections past their hello.", s.users);
  Metric(out, "rooms", "gauge", "Open rooms.", s.rooms);
  Metric(out, "messages_in_total", "counter", "Messages received.", s.messages_in);
  Metric(out, "messages_out_total", "counter", "Messages sent.", s.messages_out);
  Metric(out, "bytes_in_total", "counter", "Bytes received in messages.", s.bytes_in);
  Metric(out, "bytes_out_total", "counter", "Bytes sent in messages.", s.bytes_out);
  Metric(out, "decode_errors_total", "counter", "Messages that did not decode or were too large.",
         s.decode_errors);
  Metric(out, "refused_total", "counter", "Operations answered with an error.", s.refused);
  Metric(out, "calls_dropped_total", "counter",
         "Calls not relayed, each answered with an error: outside a room, missing view or player.",
         s.calls_dropped);
  Metric(out, "closed_by_server_total", "counter", "Connections closed by the server.",
         s.closed_by_server);
  // RoomCore counts a failed message in one of these three at most, so the sum counts nothing
  // twice: 2 decode errors, 3 refusals and 1 dropped call give 6.
  out += "# HELP broadside_rooms_errors_total Errors of every kind.\n";
  out += "# TYPE broadside_rooms_errors_total counter\n";
  out += "broadside_rooms_errors_total " +
         std::to_string(s.decode_errors + s.refused + s.calls_dropped) + "\n";
  return out;
}

}  // namespace bs::net::rooms
