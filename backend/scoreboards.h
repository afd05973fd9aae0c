#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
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

enum class ScoreWrite { kDone, kNotFound, kForbidden, kFailed };

// Every board's scores in memory, ordered for ranks, loaded at start and changed only together
// with the database. Order: higher value first; equal values by the moment the value was reached
// (earlier first). A rank or a top N is a walk down a balanced tree that knows its subtree sizes:
// logarithmic in the size of the board.
//
// Writes go through one writer thread that commits whatever has queued up in one transaction
// (group commit), then updates the order and answers each write; so the database and the order
// change in the same sequence, and a write is answered only once it is committed. Ranks and tops
// read the order under a reader lock, which the writer takes only for the moment it puts a
// committed batch on the boards, never while it waits for the database.
//
// Several servers may share one database. Their batches take turns, and each batch first reads
// in what the others committed since, so it decides on the boards as they are. Between a server's
// own writes, the others' changes come in when they are announced (ChangedElsewhere); while the
// announcements may have been missed (LostTrack until Listening has been followed by a catch-up),
// the boards are not Current and ranks must not be answered from them. The writer thread is the
// only one that changes the boards, its own writes and the others' alike.
class Scoreboards {
 public:
  // `shared`: other servers write to the same database; the boards start not Current.
  explicit Scoreboards(Storage& storage, bool shared = false);
  ~Scoreboards();
  Scoreboards(const Scoreboards&) = delete;
  Scoreboards& operator=(const Scoreboards&) = delete;

  // Reads every stored score into memory; before the first write.
  void Load();
  // Commits what is queued, answers it and stops the writer; later writes fail.
  void Shutdown();

  struct WriteResult {
    ScoreWrite status = ScoreWrite::kFailed;
    RankedScore score;
  };
  using WriteDone = std::function<void(const WriteResult&)>;

  // Sets the user's score on the board's current period (making it on first save).
  void SaveAsync(std::string_view board, std::string_view user_name, std::int64_t value,
                 std::int64_t now_ms, WriteDone done);
  // Sets a score's value by id, for its owner only.
  void EditAsync(std::int64_t score_id, std::string_view acting_user, std::int64_t value,
                 std::int64_t now_ms, WriteDone done);
  // The same, waiting for the answer.
  WriteResult Save(std::string_view board, std::string_view user_name, std::int64_t value,
                   std::int64_t now_ms);
  WriteResult Edit(std::int64_t score_id, std::string_view acting_user, std::int64_t value,
                   std::int64_t now_ms);

  std::vector<RankedScore> Top(std::string_view board, std::int32_t period, int count) const;
  std::optional<RankedScore> RankOf(std::string_view board, std::int32_t period,
                                    std::string_view user_name) const;

  std::int64_t ScoreCount() const { return score_count_.load(std::memory_order_relaxed); }

  // Another server committed score changes up to `change_seq`.
  void ChangedElsewhere(std::int64_t change_seq);
  // Announcements may be missed from now on.
  void LostTrack();
  // Announcements arrive again: what was committed before is read in, then the boards are
  // Current.
  void Listening();
  bool Current() const { return current_.load(); }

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
  struct PendingWrite {
    std::int64_t score_id;  // 0: save by board and user
    std::string board;
    std::string user_name;
    std::int64_t value;
    std::int64_t now_ms;
    WriteDone done;
    std::chrono::steady_clock::time_point queued_at;
  };

  static OrderKey KeyOf(const ScoreRecord& score) { return {-score.value, score.reached_seq}; }
  const Board* FindBoard(std::string_view board, std::int32_t period) const;
  void Enqueue(PendingWrite write);
  void RunWriter();
  void Commit(std::vector<PendingWrite>& batch);
  // Reads in what was committed after known_seq_; false when the storage failed.
  bool CatchUp(std::uint64_t generation);
  // Puts other servers' committed scores on the boards (newer than what is held only).
  void Apply(const std::vector<ScoreRecord>& scores);

  Storage& storage_;
  const bool shared_;
  mutable std::shared_mutex state_mutex_;
  std::unordered_map<BoardKey, Board, BoardKeyHash> boards_;
  std::unordered_map<std::int64_t, ScoreRecord> scores_;
  std::int64_t next_seq_ = 1;               // the writer's alone
  std::atomic<std::int64_t> known_seq_{0};  // every change up to it is on the boards
  std::atomic<std::int64_t> score_count_{0};
  std::atomic<bool> current_{true};

  std::mutex queue_mutex_;
  std::condition_variable queue_changed_;
  std::vector<PendingWrite> queue_;
  bool catch_up_wanted_ = false;
  bool listening_pending_ = false;
  std::uint64_t generation_ = 0;  // counts LostTrack calls
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace bs::backend
