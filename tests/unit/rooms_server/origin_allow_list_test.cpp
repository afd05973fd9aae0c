/*
 * Checks how OriginAllowList reads a comma-separated list and which request origins it then
 * admits. Parse gives either a list or an error text, and Allows answers for one origin, which may
 * be absent. The tests cover the blank list, matching after normalisation, and entries that make
 * the whole list fail.
 */
#include "net/rooms/server/origin_allow_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bs::net::rooms {
namespace {

// A failed parse is recorded with its error, and the test goes on with a default-built list
// instead of reading an empty optional.
OriginAllowList Parsed(const std::string& list) {
  std::string error;
  std::optional<OriginAllowList> allowed = OriginAllowList::Parse(list, error);
  EXPECT_TRUE(allowed) << error;
  return allowed.value_or(OriginAllowList{});
}

TEST(OriginAllowListTest, AnEmptyListLetsEveryPageIn) {
  for (const char* list : {"", "  "}) {
    OriginAllowList allowed = Parsed(list);
    EXPECT_TRUE(allowed.empty());
    EXPECT_TRUE(allowed.Allows("https://anywhere.example"));
    EXPECT_TRUE(allowed.Allows("null"));
  }
}

TEST(OriginAllowListTest, OnlyListedPagesAndNativeClientsAreLetIn) {
  OriginAllowList allowed =
      Parsed(" https://Game.Example/ , http://192.168.1.20:8480,https://cdn.example:443,null");
  const struct {
    // nullopt means that no origin was sent, which is let in. An empty string is an origin that
    // matches nothing.
    std::optional<std::string> origin;
    bool allowed;
  } cases[] = {
      {std::nullopt, true},
      {"https://game.example", true},
      {"https://game.example:443", true},
      {"http://192.168.1.20:8480", true},
      {"https://cdn.example", true},
      {"null", true},
      {"http://game.example", false},
      {"https://game.example:8443", false},
      {"https://evil.example", false},
      {"http://192.168.1.20", false},
      {"https://game.example.evil.example", false},
      {"", false},
      {"game.example", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allowed.Allows(c.origin), c.allowed) << c.origin.value_or("(no origin)");
  }
}

TEST(OriginAllowListTest, AnEntryThatIsNoOriginIsRefusedByName) {
  // The expected name includes its quotes, so the error has to quote the entry exactly. An empty
  // entry between two commas is refused as "", although a wholly blank list parses.
  const struct {
    const char* list;
    const char* named;
  } cases[] = {
      {"ftp://files.example", "\"ftp://files.example\""},
      {"https://game.example,,https://other.example", "\"\""},
      {"https://game.example/play", "\"https://game.example/play\""},
      {"game.example", "\"game.example\""},
      {"https://", "\"https://\""},
      {"https://user@game.example", "\"https://user@game.example\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(OriginAllowList::Parse(c.list, error)) << c.list;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bs::net::rooms
