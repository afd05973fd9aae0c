/*
 * Checks how ParseUrl splits or refuses an address, how HostHeader rebuilds the host part and how
 * EncodeUrlComponent escapes text.
 */
#include "platform/http/url.h"

#include <gtest/gtest.h>

namespace bs {
namespace {

struct UrlCase {
  const char* text;
  bool secure;
  const char* host;
  int port;
  const char* target;
};

// A missing port becomes 80 or 443 by scheme, and a missing path becomes "/", also before a query.
// The brackets of an IPv6 host and the fragment are dropped.
TEST(Url, SplitsAddressesIntoHostPortAndTarget) {
  const UrlCase cases[] = {
      {"http://example.org", false, "example.org", 80, "/"},
      {"https://example.org/version.txt", true, "example.org", 443, "/version.txt"},
      {"http://127.0.0.1:8480/v1/boards/W2026/top?n=10", false, "127.0.0.1", 8480,
       "/v1/boards/W2026/top?n=10"},
      {"http://[::1]:9000/x", false, "::1", 9000, "/x"},
      {"http://host?q=1", false, "host", 80, "/?q=1"},
      {"https://host/a#fragment", true, "host", 443, "/a"},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Url> url = ParseUrl(c.text);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->secure, c.secure);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(Url, RefusesAddressesThatCannotBeSentSafely) {
  // Ports 0 and 65536 lie just outside the range 1 to 65535. A line break in the target would let
  // the text add its own header to the request.
  const char* cases[] = {"ftp://host/",        "host/path",         "http://",
                         "http://:80/",        "http://user@host/", "http://host:0/",
                         "http://host:65536/", "http://host:80x/",  "http://host:/",
                         "http://ho st/",      "http://host/a b",   "http://host/\r\nX: y",
                         "http://[::1/",       "http://a:b:c/",     "http://host%2f/"};
  for (const char* text : cases) {
    EXPECT_FALSE(ParseUrl(text).has_value()) << text;
  }
}

TEST(Url, HostHeaderNamesThePortOnlyWhenItIsNotTheDefault) {
  EXPECT_EQ(ParseUrl("http://h/")->HostHeader(), "h");
  EXPECT_EQ(ParseUrl("https://h:443/")->HostHeader(), "h");
  EXPECT_EQ(ParseUrl("http://h:8480/")->HostHeader(), "h:8480");
  // ParseUrl strips the brackets, so HostHeader has to put them back to keep the address apart
  // from the port.
  EXPECT_EQ(ParseUrl("http://[::1]:8480/")->HostHeader(), "[::1]:8480");
}

TEST(Url, ComponentEncodingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(EncodeUrlComponent("3f2b-a_b.c~"), "3f2b-a_b.c~");
  EXPECT_EQ(EncodeUrlComponent("a/b?c&d=e f"), "a%2Fb%3Fc%26d%3De%20f");
  // Escaping works byte by byte: one accented letter, two bytes in UTF-8, becomes two escapes.
  EXPECT_EQ(EncodeUrlComponent("\xC3\xA9"), "%C3%A9");
}

}  // namespace
}  // namespace bs
