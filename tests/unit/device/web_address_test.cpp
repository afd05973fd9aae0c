/*
 * Pins down which addresses may be opened and how an address is shown in a log. IsWebAddress is
 * tried on a table of accepted and refused strings, covering the scheme, the host, the characters
 * and the length. AddressForLog takes any text, including refused addresses, and makes it fit for
 * one short log line.
 */
#include "engine/device/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace bs {
namespace {

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostInPlainPrintableTextMayOpen) {
  struct Case {
    std::string address;
    bool opens;
  };
  // Fills the address up to exactly kMaxWebAddressLength. The table uses it as it is, which must
  // pass, and with one more 'a', which must fail.
  const std::string long_path(kMaxWebAddressLength - std::string("https://example.org/").size(),
                              'a');
  // The embedded zero byte needs the explicit length 25 (20 for the address, 1 for the zero, 4 for
  // "evil"); built from a plain literal, the string would stop at the zero and become a valid
  // address.
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.broadside", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/Policy.html", true},
      {"https://example.org:8443/a?b=c#top", true},
      {"https://example.org/" + long_path, true},
      {"https://example.org/" + long_path + "a", false},
      {"", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.org/%0aalert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org/", false},
      {"mailto:captain@example.org", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"https:example.org", false},
      {"https://", false},
      {"https:///policy", false},
      {"http://:80/", false},
      {"https://captain@/", false},
      {" https://example.org/", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nrm -rf ~", false},
      {"https://example.org/\r\nwarning: forged", false},
      {"https://example.org/\t", false},
      {std::string("https://example.org/\0evil", 25), false},
      {"https://example.org/\x7f", false},
      {"https://ex\xc3\xa4mple.org/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebAddress(c.address), c.opens) << '"' << c.address << '"';
  }
}

TEST(WebAddressTest, LoggedAddressHasNoControlCharactersAndIsCutShort) {
  EXPECT_EQ(AddressForLog("https://example.org/\n\x1b[2J\x7f"), "https://example.org/??[2J?");
  EXPECT_EQ(AddressForLog(""), "");
  // The first 200 characters are kept and "..." is added after them, so 100000 characters come out
  // as 203.
  std::string shown = AddressForLog(std::string(100000, 'x'));
  EXPECT_EQ(shown, std::string(200, 'x') + "...");
}

}  // namespace
}  // namespace bs
