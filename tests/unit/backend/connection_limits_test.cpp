/*
 * Walks one limiter of 8 places, 3 for each address, through filling, refusal and release. The
 * steps build on each other, so a changed open or close shifts the counts expected after it.
 */
#include "backend/connection_limits.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

using Admission = ConnectionLimits::Admission;

TEST(BackendConnectionLimitsTest, CapsConnectionsInAllAndPerAddressAndIsBusyNearTheCap) {
  ConnectionLimits limits(8, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limits.TryOpen("10.0.0.1"), Admission::kAdmitted);
  EXPECT_EQ(limits.TryOpen("10.0.0.1"), Admission::kAddressFull);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(limits.TryOpen("10.0.0.2"), Admission::kAdmitted);
  EXPECT_FALSE(limits.Busy());  // 5 of 8
  EXPECT_EQ(limits.TryOpen("10.0.0.2"), Admission::kAdmitted);
  EXPECT_TRUE(limits.Busy());  // 6 of 8: three quarters
  EXPECT_EQ(limits.TryOpen("10.0.0.3"), Admission::kAdmitted);
  EXPECT_EQ(limits.TryOpen("10.0.0.3"), Admission::kAdmitted);
  // The eight places are taken as 3 + 3 + 2, so this new address is refused by the total and not
  // by its own share.
  EXPECT_EQ(limits.TryOpen("10.0.0.4"), Admission::kServerFull);
  EXPECT_EQ(limits.Open(), 8u);

  // Closing gives the places back, to the address and to all.
  limits.Close("10.0.0.1");
  EXPECT_EQ(limits.TryOpen("10.0.0.4"), Admission::kAdmitted);
  limits.Close("10.0.0.4");
  limits.Close("10.0.0.3");
  limits.Close("10.0.0.3");
  limits.Close("10.0.0.2");
  // Four closes from a full 8 leave 4 open, below the busy mark of 6.
  EXPECT_FALSE(limits.Busy());
  // This address still held 2 places, so one more fills its share.
  EXPECT_EQ(limits.TryOpen("10.0.0.1"), Admission::kAdmitted);
  EXPECT_EQ(limits.TryOpen("10.0.0.1"), Admission::kAddressFull);
  // An address that holds nothing gives nothing back.
  limits.Close("10.0.0.9");
  EXPECT_EQ(limits.Open(), 5u);
}

}  // namespace
}  // namespace bs::backend
