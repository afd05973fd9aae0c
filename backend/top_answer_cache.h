#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/byte_bounded_map.h"
#include "backend/scoreboards.h"

namespace bs::backend {

// The written answers of top-N requests, kept while the scores they list stay the same. Every
// player's menu asks for the same top ten, whose places seldom change, while writing it out with
// its display-name documents costs more than anything else a request does. An answer is given
// again only for the very scores it was written from (each score by id and by its change
// counter, which moves at every write of it) and while the attached documents are those it
// read (the document cache's generation, which moves at every document write). Bounded in
// bytes: when full it starts again.
class TopAnswerCache {
 public:
  explicit TopAnswerCache(std::size_t max_bytes) : entries_(max_bytes) {}

  // What an answer was written from.
  struct Source {
    std::vector<std::pair<std::int64_t, std::int64_t>> scores;  // id, change_seq
    std::uint64_t document_generation = 0;
    bool operator==(const Source&) const = default;
  };
  static Source SourceOf(const std::vector<RankedScore>& top, std::uint64_t document_generation);

  // The request's board, period, count and attached collection as one key.
  static std::string Key(std::string_view board, std::int32_t period, int count,
                         std::string_view db, std::string_view collection);

  std::optional<std::string> Find(const std::string& key, const Source& source);
  void Put(const std::string& key, Source source, std::string answer);

 private:
  struct Entry {
    Source source;
    std::string answer;
  };
  std::mutex mutex_;
  ByteBoundedMap<Entry> entries_;
};

}  // namespace bs::backend
