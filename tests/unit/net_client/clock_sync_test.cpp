#include <gtest/gtest.h>

#include <limits>

#include "net/clock_sync.h"

namespace bs::net {
namespace {

TEST(ClockSyncTest, ASymmetricRoundTripGivesTheServersClock) {
  ClockSync sync;
  // The server runs 500 s ahead; 60 ms each way.
  sync.AddPong(10.0, 510.06, 10.12);
  EXPECT_NEAR(sync.NetworkTime(10.12), 510.12, 1e-9);
  EXPECT_NEAR(sync.roundTrip(), 0.12, 1e-9);
}

TEST(ClockSyncTest, TheQuickestRecentExchangeSetsTheOffset) {
  ClockSync sync;
  // A congested exchange whose answer sat 300 ms in a queue on the way back.
  sync.AddPong(10.0, 510.05, 10.40);
  sync.AddPong(11.0, 511.05, 11.10);
  EXPECT_NEAR(sync.NetworkTime(12.0), 512.0, 1e-9);
  // The round trip shown as ping is the latest one, congested or not.
  sync.AddPong(12.0, 512.05, 12.50);
  EXPECT_NEAR(sync.roundTrip(), 0.5, 1e-9);
  EXPECT_NEAR(sync.NetworkTime(13.0), 513.0, 1e-9);
}

TEST(ClockSyncTest, NetworkTimeNeverRunsBackwards) {
  ClockSync sync;
  sync.Seed(100.5, 0.0);  // rough: a message stamped on the way
  EXPECT_NEAR(sync.NetworkTime(1.0), 101.5, 1e-9);
  sync.AddPong(1.0, 100.9, 1.2);  // the better estimate is 0.5 s behind the seed
  EXPECT_GE(sync.NetworkTime(1.2), 101.5);
  EXPECT_NEAR(sync.NetworkTime(2.0), 101.8, 1e-9);
}

TEST(ClockSyncTest, NonsenseFromTheWireIsIgnored) {
  ClockSync sync;
  sync.AddPong(5.0, 100.0, 4.0);  // answered before it was asked
  sync.AddPong(5.0, std::numeric_limits<double>::infinity(), 5.1);
  EXPECT_FALSE(sync.seeded());
}

}  // namespace
}  // namespace bs::net
