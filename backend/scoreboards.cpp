#include "backend/scoreboards.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "backend/board_period.h"

namespace bs::backend {

std::size_t Scoreboards::BoardKeyHash::operator()(const BoardKey& key) const {
  return std::hash<std::string>()(key.name) * 31 + std::hash<std::int32_t>()(key.period);
}

namespace {

// A catch-up the storage failed is tried again after this long.
constexpr auto kCatchUpRetry = std::chrono::milliseconds(250);
// Writes that waited longer than this are committed at the writer's usual priority.
constexpr auto kIdleCommitPatience = std::chrono::milliseconds(20);

void SetSchedulingPolicy(int policy) {
  sched_param parameters{};
  ::sched_setscheduler(0, policy, &parameters);
}

}  // namespace

Scoreboards::Scoreboards(Storage& storage, bool shared)
    : storage_(storage), shared_(shared), current_(!shared), writer_([this] { RunWriter(); }) {}

Scoreboards::~Scoreboards() {
  Shutdown();
}

void Scoreboards::Shutdown() {
  {
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  queue_changed_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void Scoreboards::Load() {
  std::unique_lock state(state_mutex_);
  boards_.clear();
  scores_.clear();
  std::int64_t next_seq = 1;
  std::int64_t known_seq = 0;
  storage_.ForEachScore([&](const ScoreRecord& score) {
    Board& board = boards_[BoardKey{score.board, score.period}];
    board.order.insert({KeyOf(score), score.id});
    board.score_of_user[score.user_name] = score.id;
    scores_[score.id] = score;
    next_seq = std::max({next_seq, score.reached_seq + 1, score.change_seq + 1});
    known_seq = std::max(known_seq, score.change_seq);
  });
  std::lock_guard queue(queue_mutex_);
  next_seq_ = next_seq;
  known_seq_ = known_seq;
  score_count_ = static_cast<std::int64_t>(scores_.size());
}

void Scoreboards::ChangedElsewhere(std::int64_t change_seq) {
  if (change_seq <= known_seq_.load()) return;
  std::lock_guard lock(queue_mutex_);
  catch_up_wanted_ = true;
  queue_changed_.notify_one();
}

void Scoreboards::LostTrack() {
  std::lock_guard lock(queue_mutex_);
  ++generation_;
  listening_pending_ = false;
  current_ = false;
}

void Scoreboards::Listening() {
  std::lock_guard lock(queue_mutex_);
  listening_pending_ = true;
  catch_up_wanted_ = true;
  queue_changed_.notify_one();
}

bool Scoreboards::CatchUp(std::uint64_t generation) {
  std::vector<ScoreRecord> changed;
  try {
    storage_.ForEachScoreChangedAfter(known_seq_.load(),
                                      [&](const ScoreRecord& score) { changed.push_back(score); });
  } catch (const StorageError&) {
    return false;
  }
  Apply(changed);
  std::lock_guard lock(queue_mutex_);
  if (listening_pending_ && generation == generation_) {
    listening_pending_ = false;
    current_ = true;
  }
  return true;
}

void Scoreboards::Apply(const std::vector<ScoreRecord>& changed) {
  if (changed.empty()) return;
  std::unique_lock state(state_mutex_);
  std::int64_t known_seq = known_seq_.load();
  for (const ScoreRecord& score : changed) {
    known_seq = std::max(known_seq, score.change_seq);
    next_seq_ = std::max({next_seq_, score.reached_seq + 1, score.change_seq + 1});
    Board& board = boards_[BoardKey{score.board, score.period}];
    auto held = scores_.find(score.id);
    if (held != scores_.end()) {
      if (held->second.change_seq >= score.change_seq) continue;
      board.order.erase(KeyOf(held->second));
      held->second = score;
    } else {
      board.score_of_user[score.user_name] = score.id;
      scores_.emplace(score.id, score);
    }
    board.order.insert({KeyOf(score), score.id});
  }
  known_seq_ = known_seq;
  score_count_ = static_cast<std::int64_t>(scores_.size());
}

const Scoreboards::Board* Scoreboards::FindBoard(std::string_view board,
                                                 std::int32_t period) const {
  auto found = boards_.find(BoardKey{std::string(board), period});
  return found == boards_.end() ? nullptr : &found->second;
}

void Scoreboards::Enqueue(PendingWrite write) {
  write.queued_at = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(queue_mutex_);
    if (!stopping_) {
      queue_.push_back(std::move(write));
      queue_changed_.notify_one();
      return;
    }
  }
  write.done(WriteResult{});
}

void Scoreboards::SaveAsync(std::string_view board, std::string_view user_name, std::int64_t value,
                            std::int64_t now_ms, WriteDone done) {
  Enqueue({0, std::string(board), std::string(user_name), value, now_ms, std::move(done), {}});
}

void Scoreboards::EditAsync(std::int64_t score_id, std::string_view acting_user, std::int64_t value,
                            std::int64_t now_ms, WriteDone done) {
  Enqueue({score_id, {}, std::string(acting_user), value, now_ms, std::move(done), {}});
}

Scoreboards::WriteResult Scoreboards::Save(std::string_view board, std::string_view user_name,
                                           std::int64_t value, std::int64_t now_ms) {
  std::promise<WriteResult> answer;
  SaveAsync(board, user_name, value, now_ms, [&](const WriteResult& r) { answer.set_value(r); });
  return answer.get_future().get();
}

Scoreboards::WriteResult Scoreboards::Edit(std::int64_t score_id, std::string_view acting_user,
                                           std::int64_t value, std::int64_t now_ms) {
  std::promise<WriteResult> answer;
  EditAsync(score_id, acting_user, value, now_ms,
            [&](const WriteResult& r) { answer.set_value(r); });
  return answer.get_future().get();
}

void Scoreboards::RunWriter() {
  // On SQLite, a batch thread: a write queued by an I/O thread does not take the core from it, so
  // the I/O threads first answer every request that is ready and the writer then commits all the
  // writes they queued in one transaction. Waking at each write instead, it committed about three
  // at a time on one core. It still gets its fair share of the cores, so writes never starve. On
  // PostgreSQL the writer mostly waits for the database server, and reads in the other servers'
  // changes as soon as they are announced.
  if (!shared_) SetSchedulingPolicy(SCHED_BATCH);
  std::vector<PendingWrite> batch;
  bool retry = false;
  for (;;) {
    bool catch_up = false;
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(queue_mutex_);
      auto ready = [&] { return stopping_ || !queue_.empty() || catch_up_wanted_; };
      if (retry) {
        queue_changed_.wait_for(lock, kCatchUpRetry, ready);
      } else {
        queue_changed_.wait(lock, ready);
      }
      if (stopping_ && queue_.empty()) return;
      batch.swap(queue_);
      catch_up = catch_up_wanted_ || retry;
      catch_up_wanted_ = false;
      generation = generation_;
    }
    retry = catch_up && !CatchUp(generation);
    if (batch.empty()) continue;
    Commit(batch);
    batch.clear();
  }
}

void Scoreboards::Commit(std::vector<PendingWrite>& batch) {
  // Only this thread changes the boards, so it reads them without the lock; the batch's changes
  // are collected aside and shown to readers only after the commit.
  std::unordered_map<std::int64_t, ScoreRecord> changed;
  std::unordered_map<std::string, std::int64_t> created;  // board, period and user -> id
  std::vector<WriteResult> results(batch.size());
  std::vector<ScoreRecord> written(batch.size());
  std::int64_t seq = 0;
  auto current = [&](std::int64_t id) -> ScoreRecord* {
    if (auto found = changed.find(id); found != changed.end()) return &found->second;
    auto stored = scores_.find(id);
    if (stored == scores_.end()) return nullptr;
    return &changed.emplace(id, stored->second).first->second;
  };
  // On SQLite the commit is the writer's own work on the cores the I/O threads share: it runs at
  // idle priority, so that an I/O thread with requests to answer always takes the core from it
  // and reads never wait for a commit, unless the batch has waited long already. Putting the
  // batch on the boards, under the lock that readers take too, runs at the usual priority again,
  // so that it is never held up with readers waiting for it.
  bool idle =
      !shared_ && std::chrono::steady_clock::now() - batch.front().queued_at < kIdleCommitPatience;
  if (idle) SetSchedulingPolicy(SCHED_IDLE);
  try {
    storage_.WriteScores([&](Storage::ScoreWriter& writer) {
      std::vector<ScoreRecord> elsewhere;
      writer.ForEachChangedAfter(known_seq_.load(),
                                 [&](const ScoreRecord& score) { elsewhere.push_back(score); });
      Apply(elsewhere);
      seq = next_seq_;
      for (std::size_t i = 0; i < batch.size(); ++i) {
        const PendingWrite& write = batch[i];
        ScoreRecord* score = nullptr;
        if (write.score_id != 0) {
          score = current(write.score_id);
          if (score == nullptr) {
            results[i].status = ScoreWrite::kNotFound;
            continue;
          }
          if (score->user_name != write.user_name) {
            results[i].status = ScoreWrite::kForbidden;
            continue;
          }
        } else {
          std::int32_t period = CurrentPeriod(write.board, write.now_ms);
          std::string key = write.board + '\n' + std::to_string(period) + '\n' + write.user_name;
          if (auto found = created.find(key); found != created.end()) {
            score = current(found->second);
          } else if (const Board* board = FindBoard(write.board, period)) {
            auto found_user = board->score_of_user.find(write.user_name);
            if (found_user != board->score_of_user.end()) score = current(found_user->second);
          }
          if (score == nullptr) {
            std::int64_t change = seq++;
            ScoreRecord fresh{0,      write.board,  period,       write.user_name, write.value,
                              change, write.now_ms, write.now_ms, change};
            fresh.id = writer.Insert(fresh);
            created[key] = fresh.id;
            changed[fresh.id] = fresh;
            written[i] = fresh;
            results[i].status = ScoreWrite::kDone;
            continue;
          }
        }
        // A value that does not change keeps its place among equals.
        std::int64_t change = seq++;
        std::int64_t reached = write.value == score->value ? score->reached_seq : change;
        writer.Update(score->id, write.value, reached, change, write.now_ms);
        score->value = write.value;
        score->reached_seq = reached;
        score->change_seq = change;
        score->updated_at_ms = write.now_ms;
        written[i] = *score;
        results[i].status = ScoreWrite::kDone;
      }
    });
  } catch (const std::exception&) {
    if (idle) SetSchedulingPolicy(SCHED_BATCH);
    // Nothing of the batch was committed: every write in it fails and the boards stay as they
    // were.
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(WriteResult{});
    return;
  }
  if (idle) SetSchedulingPolicy(SCHED_BATCH);
  {
    std::unique_lock state(state_mutex_);
    // Every number below seq is now either on the boards or was handed out in this batch.
    next_seq_ = seq;
    known_seq_ = std::max(known_seq_.load(), seq - 1);
    for (auto& [id, score] : changed) {
      Board& board = boards_[BoardKey{score.board, score.period}];
      auto old = scores_.find(id);
      if (old != scores_.end()) {
        board.order.erase(KeyOf(old->second));
        old->second = score;
      } else {
        board.score_of_user[score.user_name] = id;
        scores_.emplace(id, score);
      }
      board.order.insert({KeyOf(score), id});
    }
    score_count_ = static_cast<std::int64_t>(scores_.size());
  }
  // The ranks are read after the lock is let go: only this thread changes the boards, and readers
  // need not wait while it walks them.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (results[i].status != ScoreWrite::kDone) continue;
    const Board& board = boards_.at(BoardKey{written[i].board, written[i].period});
    results[i].score = {written[i],
                        static_cast<std::int64_t>(board.order.order_of_key(KeyOf(written[i]))) + 1};
  }
  for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(results[i]);
}

std::vector<RankedScore> Scoreboards::Top(std::string_view board_name, std::int32_t period,
                                          int count) const {
  std::shared_lock state(state_mutex_);
  std::vector<RankedScore> top;
  const Board* board = FindBoard(board_name, period);
  if (board == nullptr) return top;
  std::int64_t rank = 1;
  for (auto it = board->order.begin(); it != board->order.end() && rank <= count; ++it, ++rank) {
    top.push_back({scores_.at(it->second), rank});
  }
  return top;
}

std::optional<RankedScore> Scoreboards::RankOf(std::string_view board_name, std::int32_t period,
                                               std::string_view user_name) const {
  std::shared_lock state(state_mutex_);
  const Board* board = FindBoard(board_name, period);
  if (board == nullptr) return std::nullopt;
  auto found = board->score_of_user.find(std::string(user_name));
  if (found == board->score_of_user.end()) return std::nullopt;
  const ScoreRecord& score = scores_.at(found->second);
  return RankedScore{score, static_cast<std::int64_t>(board->order.order_of_key(KeyOf(score))) + 1};
}

}  // namespace bs::backend
