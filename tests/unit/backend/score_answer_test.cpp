#include "backend/score_answer.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

TEST(BackendScoreAnswerTest, IsByteForByteTheJsonWritersAnswerWithAndWithoutTheRank) {
  struct Case {
    const char* what;
    std::string board;
    std::string user_name;
    std::int64_t value;
  };
  for (const Case& c :
       {Case{"a plain name", "W2026", "anna_1.b@x-y", 4000},
        Case{"a negative value", "WMARCH", "b", -9007199254740991},
        Case{"quotes and a backslash", "W2026", "a\"b\\c", 0},
        Case{"a control character", "W2026", "a\tb", 1}, Case{"accents", "W2026", "Jos\xc3\xa9", 2},
        Case{"broken UTF-8", "W2026", "a\xff", 3}}) {
    RankedScore ranked;
    ranked.score = {123456789,     c.board,       2026, c.user_name, c.value, 5,
                    1709210096789, 1773532800000, 9};
    ranked.rank = 42;
    for (bool with_rank : {false, true}) {
      std::string expected =
          nlohmann::json{{"scores", nlohmann::json::array({ScoreJson(ranked, with_rank)})}}.dump(
              -1, ' ', false, nlohmann::json::error_handler_t::replace);
      EXPECT_EQ(ScoreAnswer(ranked, with_rank), expected) << c.what << " " << with_rank;
    }
  }
}

}  // namespace
}  // namespace bs::backend
