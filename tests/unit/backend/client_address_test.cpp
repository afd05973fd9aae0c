/*
 * Checks how the address of a client is chosen from the connection's own address and the forwarded
 * list, and how addresses are brought into one spelling. The forwarded list counts only when the
 * connection comes from the configured proxy.
 */
#include "backend/client_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace bs::backend {
namespace {

TEST(BackendClientAddressTest, ForwardedClientCountsOnlyBehindTheTrustedProxy) {
  struct Case {
    std::string remote, forwarded;
    std::optional<std::string> trusted;
    std::string expected;
  };
  const std::string proxy = "10.0.0.2";
  std::vector<Case> cases = {
      {proxy, "203.0.113.7", std::nullopt, proxy},
      {proxy, "203.0.113.7", proxy, "203.0.113.7"},
      {proxy, "198.51.100.1, 203.0.113.7", proxy, "203.0.113.7"},
      {proxy, "198.51.100.1,203.0.113.7 ", proxy, "203.0.113.7"},
      {proxy, " 2001:DB8::1", proxy, "2001:db8::1"},
      {"10.0.0.3", "203.0.113.7", proxy, "10.0.0.3"},
      {proxy, "", proxy, proxy},
      {proxy, "203.0.113.7, ", proxy, proxy},
      {proxy, "203.0.113.7, not-an-address", proxy, proxy},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.remote_address = c.remote;
    request.forwarded_for = c.forwarded;
    EXPECT_EQ(ClientAddress(request, c.trusted), c.expected)
        << c.remote << " forwarding '" << c.forwarded << "'";
  }
}

TEST(BackendClientAddressTest, AddressesAreWrittenAsTheServerWritesThem) {
  EXPECT_EQ(CanonicalAddress("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(CanonicalAddress("2001:0DB8:0:0::1"), "2001:db8::1");
  EXPECT_FALSE(CanonicalAddress("proxy.local").has_value());
  // An address with a port is refused, not cut short.
  EXPECT_FALSE(CanonicalAddress("10.0.0.2:443").has_value());
  EXPECT_FALSE(CanonicalAddress("").has_value());
}

}  // namespace
}  // namespace bs::backend
