/*
 * Checks which texts pass as user, board, save and event names, and how escaped path segments are
 * decoded. The three main kinds share one table, since the same text can be valid for one and not
 * for another.
 */
#include "backend/names.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

TEST(BackendNamesTest, UserBoardAndSaveNamesAcceptOnlyTheirCharacters) {
  struct Case {
    std::string text;
    bool user, board, save;
  };
  std::vector<Case> cases = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true, true, true},
      {"WDECEMBER", true, true, true},
      {"anna@players.example", true, false, false},
      {"game.save", true, false, true},
      {"", false, false, false},
      {"has space", false, false, false},
      {"x'; DROP TABLE scores;--", false, false, false},
      {"../etc", false, false, false},
      {std::string(65, 'a'), false, false, true},
      {std::string(101, 'a'), false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUserName(c.text), c.user) << c.text;
    EXPECT_EQ(IsBoardName(c.text), c.board) << c.text;
    EXPECT_EQ(IsSaveName(c.text), c.save) << c.text;
  }
  EXPECT_TRUE(IsEventName("1. Ship"));
  EXPECT_FALSE(IsEventName("line\nbreak"));
  // The explicit length of 3 keeps the null character in the string; without it the text would end
  // after "a".
  EXPECT_FALSE(IsStorableText(std::string("a\0b", 3), 10));
}

TEST(BackendNamesTest, PathSegmentsArePercentDecodedAndBrokenEscapesRefused) {
  EXPECT_EQ(DecodePathSegment("1.%20Ship"), "1. Ship");
  EXPECT_EQ(DecodePathSegment("plain"), "plain");
  // One digit after the percent sign is too few, and "zz" is not hexadecimal.
  EXPECT_FALSE(DecodePathSegment("bad%2").has_value());
  EXPECT_FALSE(DecodePathSegment("bad%zz").has_value());
}

}  // namespace
}  // namespace bs::backend
