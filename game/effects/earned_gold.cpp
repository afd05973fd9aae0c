/*
 * Flies a gold figure to the counter and pays its amount out on arrival. StartAnimation shows the
 * amount and starts the Fly routine, which moves the figure frame by frame, calls Credit once at
 * the end and then hides the object. Credit adds the amount to the player's gold and to the yearly
 * and monthly point counters, whose key names come from CurrentBoardKeys.
 */
#include "game/effects/earned_gold.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/accounts/leaderboard_client.h"
#include "game/accounts/utc_clock.h"
#include "game/core/game_data.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"

namespace bs {
namespace {

// Spherical interpolation of two positions seen from the origin: direction and length each
// move evenly, so the figure swings toward the counter on an arc.
Vec3 SlerpPosition(Vec3 a, Vec3 b, float t) {
  // The last step of a flight usually overshoots 1; clamping makes the figure land exactly on its
  // target.
  t = Mathf::Clamp01(t);
  const float a_length = a.magnitude();
  const float b_length = b.magnitude();
  // A position at the origin has no direction to turn from or to, so the figure moves in a
  // straight line.
  if (a_length < 1e-5f || b_length < 1e-5f) return Vec3::Lerp(a, b, t);
  const Vec3 a_dir = a / a_length;
  const Vec3 b_dir = b / b_length;
  const Vec3 axis = Vec3::Cross(a_dir, b_dir);
  const float angle = Vec3::Angle(a_dir, b_dir);
  // Directions that are equal or exactly opposite give no rotation axis, and dividing by its
  // length below would fail.
  if (axis.magnitude() < 1e-6f) return Vec3::Lerp(a, b, t);
  // From (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction has turned 45 degrees and the length is 2
  // + (4 - 2) * 0.5 = 3.
  const Vec3 dir = Quat::AngleAxis(angle * t, axis / axis.magnitude()) * a_dir;
  return dir * (a_length + (b_length - a_length) * t);
}

struct BoardKeys {
  std::string yearly;
  std::string monthly;
};

// The point counters of the current boards, named as the leaderboard client names them.
BoardKeys CurrentBoardKeys(World& world) {
  const LeaderboardState& state = LeaderboardClient::State(world);
  // Both names must be set, otherwise both keys are built from today's UTC date. Either way the
  // monthly key begins with the yearly one.
  if (!state.YEAR.empty() && !state.MONTH.empty()) return {state.YEAR, state.YEAR + state.MONTH};
  const UtcDate today = world.Context<UtcClock>().Today();
  const std::string year = "W" + std::to_string(today.year);
  const std::string month = "W" + LeaderboardClient::getMonth(today.month).value_or("");
  return {year, year + month};
}

}  // namespace

void EarnedGold::StartAnimation(Vec3 startingPos, int amount) {
  if (Text* text = GoldTxt.get()) text->SetText(std::to_string(amount));
  gameObject().SetActive(true);
  // Stopping a flight under way also skips its Credit, so callers should see flying() return false
  // before they start another amount.
  StopRoutine("Fly");
  flying_ = true;
  StartRoutine("Fly", Fly(startingPos, amount));
}

Routine EarnedGold::Fly(Vec3 start, int amount) {
  float step = 0.0f;
  transform().SetPosition(start);
  while (step < 1.0f) {
    co_await NextFrame{};
    step += world().time().deltaTime() * 0.5f;
    transform().SetPosition(SlerpPosition(start, endPos, step));
  }
  Credit(amount);
  if (Animator* animator = MyGoldAnim.get()) {
    // Not triggered again while the counter's animation is already in that state.
    if (!animator->IsInState("EarnGoldAnim")) animator->SetTrigger("EarnGold");
  }
  co_await NextFrame{};
  flying_ = false;
  gameObject().SetActive(false);
}

void EarnedGold::Credit(int amount) {
  World& w = world();
  PlayerStats::SetZLATO(w, PlayerStats::ZLATO(w) + amount);
  const BoardKeys keys = CurrentBoardKeys(w);
  // Each counter is read, raised and written back. One from another device reads as 0, so it
  // restarts at this amount.
  SecurePrefs::SetInt(w, keys.yearly,
                      SecurePrefs::GetInt(w, keys.yearly, pref_keys::kPointsDefault) + amount);
  SecurePrefs::SetInt(w, keys.monthly,
                      SecurePrefs::GetInt(w, keys.monthly, pref_keys::kPointsDefault) + amount);
  GameData::Of(w).IsSaveScore = true;
  w.log().Info("gold earned: " + std::to_string(amount) + "; " + keys.yearly + " points " +
               std::to_string(SecurePrefs::GetInt(w, keys.yearly, pref_keys::kPointsDefault)));
}

}  // namespace bs
