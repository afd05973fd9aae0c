#include "backend/score_answer.h"

#include <algorithm>

#include "backend/clock.h"

namespace bs::backend {
namespace {

using nlohmann::json;

// Appends a JSON string: names and times as they are, anything else as the JSON writer escapes
// it (invalid UTF-8 replaced, never thrown on).
void AppendText(std::string& out, const std::string& text) {
  bool plain = std::all_of(text.begin(), text.end(),
                           [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
  if (!plain) {
    out.append(json(text).dump(-1, ' ', false, json::error_handler_t::replace));
    return;
  }
  out.append(1, '"').append(text).append(1, '"');
}

}  // namespace

json ScoreJson(const RankedScore& ranked, bool with_rank) {
  const ScoreRecord& s = ranked.score;
  json out = {{"score_id", std::to_string(s.id)},
              {"board", s.board},
              {"period", s.period},
              {"user_name", s.user_name},
              {"value", s.value},
              {"created_at", FormatUtc(s.created_at_ms)},
              {"updated_at", FormatUtc(s.updated_at_ms)}};
  if (with_rank) out["rank"] = ranked.rank;
  return out;
}

std::string ScoreAnswer(const RankedScore& ranked, bool with_rank) {
  // The keys in the order the JSON writer sorts them.
  const ScoreRecord& s = ranked.score;
  std::string out;
  out.reserve(192 + s.board.size() + s.user_name.size());
  out.append("{\"scores\":[{\"board\":");
  AppendText(out, s.board);
  out.append(",\"created_at\":\"").append(FormatUtc(s.created_at_ms));
  out.append("\",\"period\":").append(std::to_string(s.period));
  if (with_rank) out.append(",\"rank\":").append(std::to_string(ranked.rank));
  out.append(",\"score_id\":\"").append(std::to_string(s.id));
  out.append("\",\"updated_at\":\"").append(FormatUtc(s.updated_at_ms));
  out.append("\",\"user_name\":");
  AppendText(out, s.user_name);
  out.append(",\"value\":").append(std::to_string(s.value)).append("}]}");
  return out;
}

}  // namespace bs::backend
