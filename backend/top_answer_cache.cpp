/*
 * Reuses a written answer when its key matches and the Source built from the current ranking
 * equals the stored one; Find and Put share the map under one mutex.
 */
#include "backend/top_answer_cache.h"

namespace bs::backend {

TopAnswerCache::Source TopAnswerCache::SourceOf(const std::vector<RankedScore>& top,
                                                std::uint64_t document_generation) {
  Source source;
  source.scores.reserve(top.size());
  for (const RankedScore& ranked : top) {
    source.scores.emplace_back(ranked.score.id, ranked.score.change_seq);
  }
  source.document_generation = document_generation;
  return source;
}

std::string TopAnswerCache::Key(std::string_view board, std::int32_t period, int count,
                                std::string_view db, std::string_view collection) {
  // The newlines keep neighbouring numbers apart: without them period 1, count 10 and period 11,
  // count 0 would both read 110.
  std::string key;
  key.append(board).append(1, '\n').append(std::to_string(period)).append(1, '\n');
  key.append(std::to_string(count)).append(1, '\n').append(db).append(1, '\n').append(collection);
  return key;
}

std::optional<std::string> TopAnswerCache::Find(const std::string& key, const Source& source) {
  std::lock_guard lock(mutex_);
  const Entry* found = entries_.Find(key);
  if (found == nullptr || found->source != source) return std::nullopt;
  // Copied while the lock is held, since found points into the shared map.
  return found->answer;
}

void TopAnswerCache::Put(const std::string& key, Source source, std::string answer) {
  // The map's node and the heap blocks of the key, the list and the answer, roughly.
  constexpr std::size_t kNode = 64;
  // Measured here because the moves into the entry below may leave the source and the answer
  // empty.
  std::size_t bytes = kNode + sizeof(Entry) + sizeof(std::size_t) + key.size() +
                      source.scores.size() * sizeof(source.scores[0]) + answer.size();
  std::lock_guard lock(mutex_);
  entries_.Put(key, Entry{std::move(source), std::move(answer)}, bytes);
}

}  // namespace bs::backend
