/*
 * Drives the tutorial as a chain of steps, some timed by routines and others set off by calls from
 * outside. Start leads through StartTutorial to TapOnWater, ShipTriggerEnter opens the aiming
 * lesson, and ShipDestroyed counts sinkings and moves on to the broadside lesson, the final fight
 * and the end. The steps share the player's ship, which StartTutorial finds, the sinking counter
 * and the broadside flag that ClickLongRange reads. Enemy names carry meaning: the name "1"
 * decides what that ship's sinking starts.
 */
#include "game/offline/tutorial.h"

#include <limits>
#include <string>

#include "content/ships/ship_designs.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/accounts/usage_events.h"
#include "game/ai/ai.h"
#include "game/control/hud_controller.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_labels.h"
#include "game/weapons/ball_long_range_path.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"

namespace bs {
namespace {

constexpr const char* kMaxRange = "MaxRange";
constexpr const char* kCroshair = "Croshair";
constexpr const char* kUsageEvent = "TutorialOver";
constexpr float kStopSeconds = 2.0f;
constexpr float kContinueAfter = 5.0f;
constexpr float kDeckGunLessonAfter = 2.0f;
constexpr float kFinalTurnRate = 8.0f;
constexpr float kEnemyTurnRate = 5.0f;
// The final fight's junks set out on a heading point this far to their own left or right.
constexpr float kEnemyCourseOffset = 2.0f;
constexpr float kStartTurnRate = 10.0f;

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// Searches depth first and returns the first object with exactly this name; root itself is not
// tested.
GameObject* FindPart(Transform& root, std::string_view name) {
  for (Transform* child : root.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (GameObject* deeper = FindPart(*child, name)) return deeper;
  }
  return nullptr;
}

Gun* DeckGunOf(GameObject& ship) {
  // The argument true takes in inactive guns as well, since the gun buttons may have hidden the
  // deck gun.
  for (Gun* gun : ship.GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun == Gun::GunType::LongRangeGun) return gun;
  }
  return nullptr;
}

// Shows or hides what an object draws, leaving it active: the gun buttons keep showing and hiding
// the object itself as guns are chosen.
void ShowLooks(GameObject& object, bool shown) {
  for (Renderer* look : object.GetComponentsInChildren<Renderer>(true)) look->SetEnabled(shown);
}

// The deck gun's aim arc, drawn to the water under the sight, belongs to the aiming lesson.
void ShowDeckGunArc(GameObject& ship, bool shown) {
  Gun* deck = DeckGunOf(ship);
  if (auto* arc =
          deck != nullptr ? deck->GetComponentInChildren<BallLongRangePath>(true) : nullptr) {
    ShowLooks(arc->gameObject(), shown);
  }
}

// The touch that counts as the primary pointer this frame, if any.
const Touch* PrimaryPointer(const Input& input) {
  return input.touchCount() > 0 ? &input.GetTouch(0) : nullptr;
}

}  // namespace

void Tutorial::Start() {
  StartRoutine("StartTutorial", StartTutorial());
}

// --- step 1: the ship hove to, then the tap lesson

Routine Tutorial::StartTutorial() {
  // Bound by reference, so that the loop below sees the registry fill up.
  const auto& ships = GameData::Of(world()).ALL_SHIPS;
  // Frame by frame, so that the ship has taken its own values before the lesson changes them.
  do {
    co_await NextFrame{};
  } while (ships.empty());
  // The first ship registered is taken for the player's; the first enemy is made only further down
  // in this routine.
  GameObject& mine = *ships.front();
  ship = mine.GetComponent<ShipController>();
  SetPlayerSailing(0.0f, kStartTurnRate);
  // The range mark and the aim arc stay hidden until ShipTriggerEnter shows them again at
  // checkpoint "1".
  if (GameObject* range = FindPart(mine.transform(), kMaxRange)) range->SetActive(false);
  ShowDeckGunArc(mine, false);
  co_await WaitSeconds{kStopSeconds};
  ShowStep("TUTORIAL\nTAP THE WATER TO SET SHIP'S DIRECTION.");
  PlayFinger(kTapClip);
  SpawnEnemyAt("1", "greek_scout", Ai1SpawnPoint);
  StartRoutine("TapOnWater", TapOnWater());
}

Routine Tutorial::TapOnWater() {
  World& w = world();
  // Minus infinity stands for no press on the water yet: the time since then is infinite and can't
  // pass for a tap.
  float pressed_at = -std::numeric_limits<float>::infinity();
  for (;;) {
    co_await NextFrame{};
    const Input* input = w.FindSystem<Input>();
    const Touch* pointer = input != nullptr ? PrimaryPointer(*input) : nullptr;
    if (pointer == nullptr) continue;
    if (pointer->phase == TouchPhase::kBegan) {
      if (Camera* camera = Camera::Main(w)) {
        const Ray ray = camera->ScreenPointToRay(pointer->position);
        // Only a press whose ray meets the Water layer within kWaterRayLength starts the tap's
        // clock.
        if (PhysicsWorld::Of(w).Raycast(ray.origin, ray.direction, kWaterRayLength, Water)) {
          pressed_at = w.time().time();
        }
      }
    } else if (pointer->phase == TouchPhase::kEnded && w.time().time() - pressed_at < kTapSeconds) {
      // A press at 10.00 s released at 10.10 s ends the wait; released at 10.20 s it is too long
      // for a tap, and the loop waits for another.
      break;
    }
  }
  if (ShipController* mine = ship.get()) {
    // Only the speed changes here; the turn rate stays at the 10 that StartTutorial set.
    mine->SetSpeed(kSailingSpeed);
    if (Gun* deck = DeckGunOf(mine->gameObject())) deck->SetRateOfFire(kDeckGunReload);
  }
  HideFinger();
  co_await WaitSeconds{kContinueAfter};
  ShowStep("TUTORIAL\nCONTINUE FORWARD");
}

// --- checkpoints and the aiming lesson

void Tutorial::ShipTriggerEnter(GameObject& trigger) {
  // Both checkpoints move the spawn point, but only "1" goes on to bring out the shoot and deck
  // gun buttons and start the aiming lesson. Volumes with other names are ignored.
  const std::string& number = trigger.name();
  if (number != "1" && number != "2") return;
  if (GameObject* spawn = PlayerSpawnPoint.get()) {
    // The object is moved rather than replaced, so the battle controller, which holds the same
    // one, places a sunk ship here without being told.
    spawn->transform().SetPositionAndRotation(trigger.transform().position(),
                                              trigger.transform().rotation());
  }
  if (number != "1") return;
  SetShown(ShootBtn, true);
  SetShown(LrGun, true);
  if (ShipController* mine = ship.get()) {
    if (GameObject* range = FindPart(mine->transform(), kMaxRange)) range->SetActive(true);
    ShowDeckGunArc(mine->gameObject(), true);
  }
  if (Camera* camera = Camera::Main(world())) {
    if (Transform* croshair = camera->transform().Find(kCroshair)) {
      ShowLooks(croshair->gameObject(), true);
    }
  }
  StartRoutine("AimingLesson", AimingLesson());
}

Routine Tutorial::AimingLesson() {
  World& w = world();
  ShowStep("TUTORIAL\nTAP AND DRAG TO AIM WITH YOUR GUNS.");
  PlayFinger(kDragClip);
  // The camera hangs from the active gun group's camera place, a child of the group's pivot.
  Camera* camera = Camera::Main(w);
  Transform* place = camera != nullptr ? camera->transform().parent() : nullptr;
  Transform* pivot_transform = place != nullptr ? place->parent() : nullptr;
  if (pivot_transform == nullptr) {
    w.log().Warn("tutorial: the camera hangs from no gun pivot; the aiming lesson waits for none");
    co_return;
  }
  // Held as a Ref and tested every frame, so that the wait also ends if the pivot is destroyed in
  // the meantime.
  const Ref<GameObject> pivot(&pivot_transform->gameObject());
  // The local rotation leaves out the turning of whatever the pivot hangs from, so the ship's own
  // change of course doesn't count as aiming.
  const Quat aimed_from = pivot_transform->localRotation();
  while (pivot && pivot->transform().localRotation() == aimed_from) co_await NextFrame{};
  HideFinger();
  co_await WaitSeconds{kDeckGunLessonAfter};
  ShowStep("TUTORIAL\nDESTROY ENEMY SHIP WITH LONG RANGE GUNS.");
}

// --- sinkings

void Tutorial::ShipDestroyed(GameObject& enemyShip) {
  // The counter rises with every sinking, but enemy "1" is told by its name. The sinkings of "2"
  // and "3" then bring the count to 3 and start the final fight, and those of "4" and "5" bring it
  // to 5 and end the tutorial; counts 2 and 4 start nothing.
  ++enemyShipsDestroyed;
  if (enemyShip.name() == "1") {
    StartBroadsideLesson();
  } else if (enemyShipsDestroyed == 3) {
    StartFinalFight();
  } else if (enemyShipsDestroyed == 5) {
    EndTutorial();
  }
}

void Tutorial::StartBroadsideLesson() {
  ShowStep("TUTORIAL\nDESTROY ENEMY SHIPS WITH SIDE GUNS.");
  // Both speed and turn rate go to 0, so that the enemies placed relative to the ship below keep
  // their bearing from it.
  SetPlayerSailing(0.0f, 0.0f);
  isTutShortRange = true;
  SetShown(ShootBtn, false);
  SetShown(SrGun, true);
  SetShown(SlGun, true);
  ShipController* mine = ship.get();
  if (mine == nullptr) return;
  const Transform& own = mine->transform();
  const float yaw = own.eulerAngles().y;
  // The offsets follow the ship's own axes: "2" lies 40 to the right and 20 ahead, "3" lies 35 to
  // the left and 15 behind. With the ship at yaw 90, "2" faces 110 degrees and "3" faces 270.
  SpawnEnemy("2", "Etruscan", own.position() + own.right() * 40.0f + own.forward() * 20.0f,
             Quat::Euler(0.0f, yaw + 20.0f, 0.0f));
  SpawnEnemy("3", "Etruscan", own.position() - own.right() * 35.0f - own.forward() * 15.0f,
             Quat::Euler(0.0f, yaw + 180.0f, 0.0f));
}

void Tutorial::StartFinalFight() {
  // Ends the special case in ClickLongRange, so that choosing the deck gun no longer hides the
  // shoot button.
  isTutShortRange = false;
  ShowStep("TUTORIAL\nDESTROY ENEMY SHIPS.\nTRY TO USE ALL YOUR GUNS.");
  SetShown(ShootBtn, true);
  SetPlayerSailing(kSailingSpeed, kFinalTurnRate);
  if (ShipController* mine = ship.get()) {
    if (auto* hud = mine->GetComponent<HUDController>()) hud->LongRangBtn();
  }
  const struct {
    const char* number;
    const Ref<GameObject>& place;
    float side;  // -1 to its own left, +1 to its right
  } junks[] = {{"4", Ai2SpawnPoint, -1.0f}, {"5", Ai3SpawnPoint, 1.0f}};
  for (const auto& junk : junks) {
    ShipController* enemy = SpawnEnemyAt(junk.number, "chinese_junk", junk.place);
    // A junk that could not be made is left out, and the other still sets sail.
    if (enemy == nullptr) continue;
    enemy->SetSpeed(kSailingSpeed);
    enemy->SetRotationSpeed(kEnemyTurnRate);
    const Transform& at = enemy->transform();
    // The point is measured from the junk's own pose: at x = 100 with its right along +x, "4"
    // makes for x = 98 and "5" for x = 102.
    enemy->StartTutorialAiShip(at.position() + at.right() * (junk.side * kEnemyCourseOffset));
  }
}

void Tutorial::EndTutorial() {
  World& w = world();
  ShowStep("WELL DONE\nTUTORIAL IS OVER. RETURN TO MAIN MENU.");
  if (UI_Battle* screen = UI_Battle::instance(w)) screen->ClickLeaveTheGame();
  Preferences::Of(w).SetInt(pref_keys::kTutorial.name, 1);
  UsageEvents::Of(w).Report(kUsageEvent, {});
}

// --- the gun buttons

void Tutorial::ClickLongRange() {
  // The flag is set only from StartBroadsideLesson to StartFinalFight, so outside that lesson this
  // does nothing.
  if (isTutShortRange) SetShown(ShootBtn, false);
}

void Tutorial::ClickShortRange() {
  SetShown(ShootBtn, true);
}

// --- helpers

void Tutorial::ShowStep(std::string_view text) {
  Text* step = StepText.get();
  if (step == nullptr) return;
  step->SetText(std::string(text));
  step->gameObject().SetActive(true);
  // The line sits on a band of its own, hidden until the first lesson.
  if (Transform* band = step->transform().parent()) band->gameObject().SetActive(true);
}

void Tutorial::PlayFinger(std::string_view clip) {
  GameObject* finger = FingerTouch.get();
  if (finger == nullptr) return;
  finger->SetActive(true);
  if (auto* animator = finger->GetComponent<Animator>()) animator->Play(clip);
}

void Tutorial::HideFinger() {
  SetShown(FingerTouch, false);
}

void Tutorial::SetPlayerSailing(float speed, float turn_rate) {
  // Has no effect before StartTutorial has found the ship, or once the ship is gone.
  if (ShipController* mine = ship.get()) {
    mine->SetSpeed(speed);
    mine->SetRotationSpeed(turn_rate);
  }
}

// Takes the pose from the spawn point and leaves the rest to SpawnEnemy. A null result means that
// no enemy was made, and the reason has been logged.
ShipController* Tutorial::SpawnEnemyAt(std::string_view number, std::string_view identity,
                                       const Ref<GameObject>& place) {
  GameObject* at = place.get();
  if (at == nullptr) {
    world().log().Warn("tutorial: no spawn point for enemy " + std::string(number));
    return nullptr;
  }
  return SpawnEnemy(number, identity, at->transform().position(), at->transform().rotation());
}

// Makes the enemy as a room object and then adapts it to the lessons. Without a network service,
// on a failed creation or for an object with no ShipController it logs an error and returns null.
ShipController* Tutorial::SpawnEnemy(std::string_view number, std::string_view identity,
                                     Vec3 position, Quat rotation) {
  World& w = world();
  auto* network = w.FindSystem<net::NetworkService>();
  const std::string resource = std::string(kAiPrefix) + std::string(identity);
  GameObject* enemy = network != nullptr
                          ? network->InstantiateRoomObject(resource, position, rotation, 0)
                          : nullptr;
  auto* controller = enemy != nullptr ? enemy->GetComponent<ShipController>() : nullptr;
  if (controller == nullptr) {
    w.log().Error("tutorial: enemy " + std::string(number) + " \"" + resource +
                  "\" could not be made");
    return nullptr;
  }
  // Replaces the resource's name, because ShipDestroyed compares this one.
  enemy->SetName(std::string(number));
  if (auto* captain = enemy->GetComponent<AI>()) captain->MapEnd();
  // Both health values are set, so that the enemy starts with all of its 40.
  controller->SetHealth(kEnemyHealth);
  controller->SetCurentHealth(kEnemyHealth);
  w.Get<ShipLabels>().SetName(*enemy, "");
  return controller;
}

}  // namespace bs
