/*
 * Stages one of two pictures in a campaign level and quits once it is ready. Update does nothing
 * until the level has settled and the player's ship is active; then it either lines up the
 * creatures frame after frame or sinks the enemy ships once and works through the advert that
 * follows. Closing the advert takes at least two frames, a touch and its lift, and the time of the
 * lift starts the wait for the panel. All times are seconds since the level loaded.
 */
#include "apps/broadside/level_screenshot_script.h"

#include <vector>

#include "apps/broadside/script_moments.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/quat.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ai/new_ai_ship_controller.h"
#include "game/ai/zombie_ai.h"
#include "game/core/game_data.h"
#include "game/menus/advert_panel.h"
#include "game/offline/level_goals.h"

namespace bs {
namespace {

// Seconds after the level loads: the ship has been set out and the camera has settled.
constexpr float kSettled = 2.0f;
constexpr float kCreaturesShown = 4.0f;
// The panel is shown this long after the advert goes, its entrance done.
constexpr float kPanelShown = 0.8f;
// A win whose advert never came is pictured anyway, with a warning.
constexpr float kGiveUp = 20.0f;
// The touch's begin and end must carry the same id to count as one finger.
constexpr int kFinger = 3;
constexpr float kCreaturesAhead = 38.0f;
constexpr float kCreatureSpacing = 16.0f;
constexpr const char* kCloseButton = "CloseAdvert";

}  // namespace

namespace {

using Moment = ScriptMoment<LevelScreenshotScript::Kind>;
// KindNamed and Names both read this table, so a moment added here is accepted and listed in the
// error text alike.
constexpr Moment kMoments[] = {
    {"level-creatures", LevelScreenshotScript::Kind::kCreatures},
    {"level-complete", LevelScreenshotScript::Kind::kComplete},
};

}  // namespace

std::optional<LevelScreenshotScript::Kind> LevelScreenshotScript::KindNamed(std::string_view name) {
  return MomentNamed<Kind>(kMoments, name);
}

std::string LevelScreenshotScript::Names() {
  return MomentNames<Kind>(kMoments);
}

void LevelScreenshotScript::Add(World& world, Kind kind) {
  world.CreateObject("Level Screenshot Script")->AddComponent<LevelScreenshotScript>()->kind = kind;
}

// The creatures hold still in the water across the bow, side by side, so that each shows its
// length; the last one lashes out.
void LevelScreenshotScript::HoldCreatures(GameObject& mine) {
  const LevelGoals* goals = LevelGoals::instance(world());
  if (goals == nullptr) return;
  const Transform& own = mine.transform();
  const Vec3 ahead = own.rotation() * Vec3::forward();
  const Vec3 right = own.rotation() * Vec3::right();
  std::vector<GameObject*> creatures;
  for (const Ref<GameObject>& enemy : goals->MonstersCount) {
    if (enemy && enemy->GetComponent<ZombieAI>() != nullptr) creatures.push_back(enemy.get());
  }
  // Centres the row on the bow: three creatures stand at -16, 0 and 16 across. With none, the
  // value is not used, as the loop does not run.
  const float first = -0.5f * kCreatureSpacing * static_cast<float>(creatures.size() - 1);
  for (std::size_t i = 0; i < creatures.size(); ++i) {
    GameObject& creature = *creatures[i];
    if (auto* agent = creature.GetComponent<NavMeshAgent>()) agent->SetIsStopped(true);
    const float across = first + kCreatureSpacing * static_cast<float>(i);
    // Every second creature lies 6 further out, at 44 instead of 38, which staggers the row.
    const Vec3 at = own.position() + ahead * (kCreaturesAhead + 6.0f * static_cast<float>(i % 2)) +
                    right * across;
    // The height stays the creature's own, so it keeps its depth in the water. The two headings
    // are 180 degrees apart, so neighbours face opposite ways.
    creature.transform().SetPositionAndRotation(
        {at.x, creature.transform().position().y, at.z},
        own.rotation() * Quat::Euler(0.0f, i % 2 == 0 ? 70.0f : -110.0f, 0.0f));
    if (auto* animator = creature.GetComponent<Animator>()) {
      animator->SetBool("Attack", i + 1 == creatures.size());
    }
  }
}

void LevelScreenshotScript::SinkEnemyShips() {
  LevelGoals* goals = LevelGoals::instance(world());
  if (goals == nullptr) return;
  for (const Ref<GameObject>& enemy : goals->MonstersCount) {
    // An entry may be an empty reference or an enemy without a ship controller; both are passed
    // over. The damage equals the health the ship has left.
    if (auto* ship = enemy ? enemy->GetComponent<NewAIShipController>() : nullptr) {
      ship->ApplyDamage(ship->CurentHealth());
    }
  }
  // Reached only when the goals exist, so without them the sinking is tried again on the next
  // frame.
  sunk_ = true;
}

bool LevelScreenshotScript::CloseAdvert() {
  if (closed_at_ >= 0.0f) return true;
  World& w = world();
  Input* input = w.FindSystem<Input>();
  if (input == nullptr) return false;
  // The lift comes a frame or more after the touch, at the same point, so that the button sees a
  // press and a release in separate frames.
  if (finger_down_) {
    input->InjectTouch(kFinger, TouchPhase::kEnded, finger_at_);
    finger_down_ = false;
    closed_at_ = w.time().timeSinceLevelLoad();
    w.log().Info("level screenshot: tapped the advert's close button");
    return true;
  }
  GameObject* close = w.Find(kCloseButton);
  const auto* rect = close != nullptr ? close->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr || !close->activeInHierarchy()) return false;
  finger_at_ = rect->screenRect().center();
  input->InjectTouch(kFinger, TouchPhase::kBegan, finger_at_);
  finger_down_ = true;
  return false;
}

void LevelScreenshotScript::Update() {
  World& w = world();
  const float now = w.time().timeSinceLevelLoad();
  GameObject* mine = GameData::Of(w).MY_SHIP;
  if (now < kSettled || mine == nullptr || !mine->activeInHierarchy()) return;
  if (kind == Kind::kCreatures) {
    // Repeated each frame, so that the row follows the ship if it moves and the creatures cannot
    // drift out of the picture.
    HoldCreatures(*mine);
    if (now >= kCreaturesShown) w.RequestQuit();
    return;
  }
  if (!sunk_) SinkEnemyShips();
  if (closed_at_ < 0.0f && now >= kGiveUp) {
    w.log().Warn("level screenshot: no advert came after the win");
    w.RequestQuit();
    return;
  }
  // A lift at 9.0 s lets the run end from 9.8 s on.
  if (!CloseAdvert() || now < closed_at_ + kPanelShown) return;
  const auto* advert = w.FindObjectOfType<AdvertPanel>();
  if (advert != nullptr && advert->showing()) {
    w.log().Warn("level screenshot: the advert is still showing after its close button");
  }
  w.RequestQuit();
}

}  // namespace bs
