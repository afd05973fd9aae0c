/*
 * Leaves a battle on its own by tapping the leave button and then YES through a simulated finger,
 * one step per frame at most. Update notices a new scene, waits for the gold to rise, waits out
 * the delay and then has TapNext press the button that the current step calls for. Each press is
 * lifted on a later frame before any other work is done.
 */
#include "apps/broadside/battle_leave.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "game/data/player_stats.h"

namespace bs {
namespace {

constexpr const char* kLeaveButton = "ClickLeaveTheGame";
constexpr const char* kYesButton = "ClickLeaveTheGameYes";
constexpr float kPatienceSeconds = 1.0f;

}  // namespace

void BattleLeave::Add(World& world, float seconds) {
  GameObject* holder = world.CreateObject("Battle Leave");
  world.DontDestroyOnLoad(holder);
  holder->AddComponent<BattleLeave>()->seconds = seconds;
}

void BattleLeave::Update() {
  World& w = world();
  if (finger_.down()) {
    // A frame between lifting and the next tap lets the tapped button answer first.
    finger_.Lift(w);
    return;
  }
  const float age = w.time().timeSinceLevelLoad();
  // A scene's age only grows, so a drop such as 95.3 to 0.02 means another scene; the starting -1
  // makes the first frame count as one too.
  if (age < last_age_ || last_age_ < 0.0f) {
    step_ = Step::kUnpaid;
    gold_at_start_ = PlayerStats::ZLATO(w);
  }
  last_age_ = age;
  if (step_ == Step::kDone || w.Find(kLeaveButton) == nullptr) return;
  if (step_ == Step::kUnpaid) {
    if (PlayerStats::ZLATO(w) <= gold_at_start_) return;
    step_ = Step::kPaid;
    paid_at_ = age;
  }
  if (step_ == Step::kPaid) {
    // With gold first seen at 12 s and a delay of 5, the tapping starts at 17 s.
    if (age < paid_at_ + seconds) return;
    w.log().Info("leave: the battle is left " + std::to_string(std::lround(age - paid_at_)) +
                 " s after the first gold");
    step_ = Step::kDialog;
    failing_since_ = -1.0f;
  }
  if (!TapNext(age)) return;
  step_ = step_ == Step::kDialog ? Step::kYes : Step::kDone;
}

bool BattleLeave::TapNext(float age) {
  World& w = world();
  const char* button = step_ == Step::kYes ? kYesButton : kLeaveButton;
  if (finger_.TapDown(w, button)) {
    failing_since_ = -1.0f;
    return true;
  }
  // The dialog shows a frame or two after its button was tapped; only a longer wait is news.
  if (failing_since_ < 0.0f) failing_since_ = age;
  // The flag is never cleared, so this warning comes once at most, however many battles follow.
  if (!logged_ && age - failing_since_ > kPatienceSeconds) {
    w.log().Warn(std::string("leave: ") + button + " cannot be tapped: " + finger_.why());
    logged_ = true;
  }
  return false;
}

}  // namespace bs
