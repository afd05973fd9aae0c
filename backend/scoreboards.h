#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/storage/storage.h"

namespace bs::backend {

// A score as the API shows it, with its place on the board (1 = first).
struct RankedScore {
  ScoreRecord score;
  std::int64_t rank = 0;
};

enum class ScoreWrite { kDone, kNotFound, kForbidden };

// Every board's scores in memory, ordered for ranks, loaded at start and changed only together
// with the database. Order: higher value first; equal values by the moment the value was reached
// (earlier first). A rank or a top N is a walk down a balanced tree that knows its subtree sizes:
// logarithmic in the size of the board. Writes are serialised here, so that the database and the
// order always change in the same sequence; one server process owns a database's boards.
class Scoreboards {
 public:
  explicit Scoreboards(Storage& storage);

  // Reads every stored score into memory.
  void Load();

  // Sets the user's score on the board's current period (making it on first save).
  RankedScore Save(std::string_view board, std::string_view user_name, std::int64_t value,
                   std::int64_t now_ms);
  // Sets a score's value by id, for its owner only.
  ScoreWrite Edit(std::int64_t score_id, std::string_view acting_user, std::int64_t value,
                  std::int64_t now_ms, RankedScore* result);

  std::vector<RankedScore> Top(std::string_view board, std::int32_t period, int count) const;
  std::optional<RankedScore> RankOf(std::string_view board, std::int32_t period,
                                    std::string_view user_name) const;

  std::int64_t ScoreCount() const { return score_count_.load(std::memory_order_relaxed); }

 private:
  // Smaller sorts first: (-value, reached_seq).
  using OrderKey = std::pair<std::int64_t, std::int64_t>;
  using Order =
      __gnu_pbds::tree<OrderKey, std::int64_t, std::less<OrderKey>, __gnu_pbds::rb_tree_tag,
                       __gnu_pbds::tree_order_statistics_node_update>;
  struct BoardKey {
    std::string name;
    std::int32_t period;
    bool operator==(const BoardKey&) const = default;
  };
  struct BoardKeyHash {
    std::size_t operator()(const BoardKey& key) const;
  };
  struct Board {
    Order order;
    std::unordered_map<std::string, std::int64_t> score_of_user;
  };

  static OrderKey KeyOf(const ScoreRecord& score) { return {-score.value, score.reached_seq}; }
  const Board* FindBoard(std::string_view board, std::int32_t period) const;
  RankedScore Ranked(const Board& board, const ScoreRecord& score) const;
  void Insert(const ScoreRecord& score);
  RankedScore Change(ScoreRecord& score, std::int64_t value, std::int64_t now_ms);

  Storage& storage_;
  std::mutex write_mutex_;
  mutable std::shared_mutex state_mutex_;
  std::unordered_map<BoardKey, Board, BoardKeyHash> boards_;
  std::unordered_map<std::int64_t, ScoreRecord> scores_;
  std::int64_t next_seq_ = 1;
  std::atomic<std::int64_t> score_count_{0};
};

}  // namespace bs::backend
