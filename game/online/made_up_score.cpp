#include "game/online/made_up_score.h"

#include <cmath>

#include "engine/random/rng.h"

namespace bs {

int MadeUpEvenness(int seconds_left) {
  const int minutes = seconds_left / 60;
  return static_cast<int>(std::nearbyint(static_cast<double>(10 - minutes) / 2.0));
}

MadeUpScore MadeUpAiScore(int i, int e, Rng& rng) {
  MadeUpScore score;
  score.kills = (i > 0 ? rng.Range(0, i) : 0) + e;
  score.deaths = rng.Range(0, i + 1) + e;
  score.points = score.kills * 50 + 5 * rng.Range(0, 10);
  return score;
}

}  // namespace bs
