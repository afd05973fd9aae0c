#include "backend/scoreboards.h"

#include <algorithm>
#include <functional>

#include "backend/board_period.h"

namespace bs::backend {

std::size_t Scoreboards::BoardKeyHash::operator()(const BoardKey& key) const {
  return std::hash<std::string>()(key.name) * 31 + std::hash<std::int32_t>()(key.period);
}

Scoreboards::Scoreboards(Storage& storage) : storage_(storage) {}

void Scoreboards::Load() {
  std::lock_guard write(write_mutex_);
  std::unique_lock state(state_mutex_);
  boards_.clear();
  scores_.clear();
  next_seq_ = 1;
  storage_.ForEachScore([&](const ScoreRecord& score) {
    Insert(score);
    next_seq_ = std::max(next_seq_, score.reached_seq + 1);
  });
  score_count_ = static_cast<std::int64_t>(scores_.size());
}

void Scoreboards::Insert(const ScoreRecord& score) {
  Board& board = boards_[BoardKey{score.board, score.period}];
  board.order.insert({KeyOf(score), score.id});
  board.score_of_user[score.user_name] = score.id;
  scores_[score.id] = score;
}

const Scoreboards::Board* Scoreboards::FindBoard(std::string_view board,
                                                 std::int32_t period) const {
  auto found = boards_.find(BoardKey{std::string(board), period});
  return found == boards_.end() ? nullptr : &found->second;
}

RankedScore Scoreboards::Ranked(const Board& board, const ScoreRecord& score) const {
  return {score, static_cast<std::int64_t>(board.order.order_of_key(KeyOf(score))) + 1};
}

RankedScore Scoreboards::Change(ScoreRecord& score, std::int64_t value, std::int64_t now_ms) {
  // The value keeps its place among equals when it does not change.
  std::int64_t seq = value == score.value ? score.reached_seq : next_seq_++;
  storage_.UpdateScore(score.id, value, seq, now_ms);
  std::unique_lock state(state_mutex_);
  Board& board = boards_[BoardKey{score.board, score.period}];
  board.order.erase(KeyOf(score));
  score.value = value;
  score.reached_seq = seq;
  score.updated_at_ms = now_ms;
  board.order.insert({KeyOf(score), score.id});
  return Ranked(board, score);
}

RankedScore Scoreboards::Save(std::string_view board_name, std::string_view user_name,
                              std::int64_t value, std::int64_t now_ms) {
  std::lock_guard write(write_mutex_);
  std::int32_t period = CurrentPeriod(board_name, now_ms);
  if (const Board* board = FindBoard(board_name, period)) {
    auto found = board->score_of_user.find(std::string(user_name));
    if (found != board->score_of_user.end()) {
      return Change(scores_.at(found->second), value, now_ms);
    }
  }
  ScoreRecord score{
      0, std::string(board_name), period, std::string(user_name), value, next_seq_, now_ms, now_ms};
  score.id = storage_.InsertScore(score);
  ++next_seq_;
  std::unique_lock state(state_mutex_);
  Insert(score);
  score_count_.fetch_add(1, std::memory_order_relaxed);
  return Ranked(*FindBoard(board_name, period), score);
}

ScoreWrite Scoreboards::Edit(std::int64_t score_id, std::string_view acting_user,
                             std::int64_t value, std::int64_t now_ms, RankedScore* result) {
  std::lock_guard write(write_mutex_);
  auto found = scores_.find(score_id);
  if (found == scores_.end()) return ScoreWrite::kNotFound;
  if (found->second.user_name != acting_user) return ScoreWrite::kForbidden;
  *result = Change(found->second, value, now_ms);
  return ScoreWrite::kDone;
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
  return Ranked(*board, scores_.at(found->second));
}

}  // namespace bs::backend
