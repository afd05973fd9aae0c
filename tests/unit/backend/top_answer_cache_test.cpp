/*
 * Checks that a cached answer comes back only when its key and the source it was written from both
 * match, and that stored answers stay within a byte bound. The tests turn ranked scores and a
 * document generation into a source, put text under a key, then ask again with the same or altered
 * inputs.
 */
#include "backend/top_answer_cache.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

// Ranks follow the order of the pairs and start at 1, so {{2, 9}, {1, 7}} puts score 2 at rank 1.
// Swapping two pairs therefore changes the ranks as well as the order.
std::vector<RankedScore> TopOf(std::vector<std::pair<std::int64_t, std::int64_t>> scores) {
  std::vector<RankedScore> top;
  for (auto [id, change] : scores) {
    RankedScore ranked;
    ranked.score.id = id;
    ranked.score.change_seq = change;
    ranked.rank = static_cast<std::int64_t>(top.size()) + 1;
    top.push_back(ranked);
  }
  return top;
}

TEST(BackendTopAnswerCacheTest,
     AnAnswerIsGivenAgainOnlyForTheVeryScoresAndDocumentsItWasWrittenFrom) {
  TopAnswerCache cache(1 << 20);
  std::string key = TopAnswerCache::Key("W2026", 0, 10, "USERDETAILS", "UserName");
  cache.Put(key, TopAnswerCache::SourceOf(TopOf({{1, 7}, {2, 9}}), 3), "written");
  struct Case {
    const char* what;
    std::string key;
    std::vector<RankedScore> top;
    std::uint64_t generation;
    bool given;
  };
  // All cases ask the one cache filled above, and a miss must not disturb the stored answer.
  for (const Case& c : {
           Case{"the same", key, TopOf({{1, 7}, {2, 9}}), 3, true},
           Case{"a score written again", key, TopOf({{1, 7}, {2, 10}}), 3, false},
           Case{"places swapped", key, TopOf({{2, 9}, {1, 7}}), 3, false},
           Case{"a score more", key, TopOf({{1, 7}, {2, 9}, {3, 1}}), 3, false},
           Case{"a document written", key, TopOf({{1, 7}, {2, 9}}), 4, false},
           Case{"another count", TopAnswerCache::Key("W2026", 0, 2, "USERDETAILS", "UserName"),
                TopOf({{1, 7}, {2, 9}}), 3, false},
           Case{"another period", TopAnswerCache::Key("W2026", 2026, 10, "USERDETAILS", "UserName"),
                TopOf({{1, 7}, {2, 9}}), 3, false},
           Case{"no documents", TopAnswerCache::Key("W2026", 0, 10, "", ""),
                TopOf({{1, 7}, {2, 9}}), 3, false},
       }) {
    std::optional<std::string> found =
        cache.Find(c.key, TopAnswerCache::SourceOf(c.top, c.generation));
    EXPECT_EQ(found.has_value(), c.given) << c.what;
    // A miss is replaced by the expected text, so this line judges only the content of a hit; the
    // line above judges whether there is one.
    EXPECT_EQ(found.value_or("written"), "written") << c.what;
  }
}

TEST(BackendTopAnswerCacheTest, AnswersAreKeptWithinTheByteBound) {
  TopAnswerCache none(0);
  TopAnswerCache::Source source = TopAnswerCache::SourceOf(TopOf({{1, 1}}), 0);
  none.Put("k", source, "answer");
  // A bound of 0 keeps nothing, and Put must cope with that.
  EXPECT_FALSE(none.Find("k", source).has_value());

  // Room for about two answers of 1000 bytes: the third starts the cache again.
  TopAnswerCache small(2600);
  std::string answer(1000, 'x');
  small.Put("first", source, answer);
  small.Put("second", source, answer);
  EXPECT_TRUE(small.Find("first", source).has_value());
  EXPECT_TRUE(small.Find("second", source).has_value());
  // The texts alone would now take 3000 bytes against a bound of 2600, so the earlier answers go
  // and the new one is kept.
  small.Put("third", source, answer);
  EXPECT_FALSE(small.Find("first", source).has_value());
  EXPECT_TRUE(small.Find("third", source).has_value());
  // Writing an answer again replaces it instead of counting it twice.
  for (int i = 0; i < 5; ++i) small.Put("third", source, answer);
  // Had each of the six writes of "third" been added up, the count would stand at 6000 and this
  // Put would throw "third" out.
  small.Put("fourth", source, answer);
  EXPECT_TRUE(small.Find("third", source).has_value());
  EXPECT_TRUE(small.Find("fourth", source).has_value());
}

}  // namespace
}  // namespace bs::backend
