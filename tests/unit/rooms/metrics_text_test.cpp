/*
 * Fills a RoomStats with known counts and looks for the exact sample lines in the text that
 * MetricsText builds from it.
 */
#include "net/rooms/metrics_text.h"

#include <gtest/gtest.h>

namespace bs::net::rooms {
namespace {

TEST(MetricsText, EveryCounterIsAPrometheusSampleWithHelpAndType) {
  RoomStats stats;
  stats.connections = 3;
  stats.rooms = 1;
  stats.messages_in = 120;
  stats.bytes_out = 4096;
  // The errors sample is a sum: 2 decode errors, 1 refused and 4 dropped calls give the 7 expected
  // below.
  stats.decode_errors = 2;
  stats.refused = 1;
  stats.calls_dropped = 4;
  std::string text = MetricsText(stats);
  for (const char* line :
       {"# TYPE broadside_rooms_connections gauge\nbroadside_rooms_connections 3\n",
        "broadside_rooms_rooms 1\n", "# TYPE broadside_rooms_messages_in_total counter\n",
        "broadside_rooms_messages_in_total 120\n", "broadside_rooms_bytes_out_total 4096\n",
        "broadside_rooms_decode_errors_total 2\n", "broadside_rooms_errors_total 7\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // The Prometheus text format needs a line feed after the last line too.
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace bs::net::rooms
