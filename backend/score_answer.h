#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "backend/scoreboards.h"

namespace bs::backend {

// A score as the API shows it, with its place when asked: {"board": ..., "created_at": ...,
// "period": ..., "rank": ..., "score_id": ..., "updated_at": ..., "user_name": ..., "value": ...}.
nlohmann::json ScoreJson(const RankedScore& ranked, bool with_rank);

// The answer to a save, an edit or a rank, {"scores": [score]}, byte for byte what ScoreJson
// gives, written straight into text: two of every three requests of a playing crowd are these.
std::string ScoreAnswer(const RankedScore& ranked, bool with_rank);

}  // namespace bs::backend
