#include "apps/broadside/screenshot_script.h"

#include <cmath>

#include "apps/broadside/script_moments.h"
#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/effects/particle_efects.h"
#include "game/online/team_battle_controller.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"

namespace bs {
namespace {

// Seconds of battle time: the ships have spawned and the camera has settled by kSettled.
constexpr float kSettled = 2.0f;
constexpr float kChooseGun = 2.5f;
constexpr float kFire = 4.5f;
constexpr float kAimShown = 4.0f;
constexpr float kRibbonsShown = 5.0f;
// The picture is taken this long after the first ball bursts, the fire at its fullest.
constexpr float kBurstShown = 0.25f;
// A foe stops waiting for a hit after this long.
constexpr float kGiveUp = 9.0f;
// Where the foe is held, in the player's ship's frame.
constexpr float kAheadDistance = 90.0f;
constexpr float kAheadOffset = 18.0f;
// Close enough for the fired broadside to burst on the hull; the aimed one holds the foe beyond
// the hit markers, so the ribbons show on open water in front of it.
constexpr float kBesideDistance = 21.0f;
constexpr float kBeyondMarkersDistance = 45.0f;
constexpr int kAimFinger = 7;
// After the foe goes down: the explosion at its height, the burning wreckage in the air, the
// wreckage going under.
constexpr float kBlastShown = 0.35f;
constexpr float kWreckageShown = 1.3f;
constexpr float kUnderShown = 3.6f;
// The chat is opened this long after the ship first sails, when the other captains' lines have
// come in, and the picture taken a little later.
constexpr float kChatAfterSailing = 8.0f;
constexpr float kChatShown = 1.0f;
// The team battle's ships have left their places and closed on each other; the results table
// has come up over the stopped battle.
constexpr float kTeamBattleShown = 20.0f;
constexpr float kTeamResultsShown = 2.0f;

}  // namespace

namespace {

using Moment = ScriptMoment<ScreenshotScript::Kind>;
constexpr Moment kMoments[] = {
    {"aim", ScreenshotScript::Kind::kAim},
    {"broadside", ScreenshotScript::Kind::kBroadside},
    {"explosion", ScreenshotScript::Kind::kExplosion},
    {"sinking-blast", ScreenshotScript::Kind::kSinkingBlast},
    {"sinking-wreckage", ScreenshotScript::Kind::kSinkingWreckage},
    {"sinking-under", ScreenshotScript::Kind::kSinkingUnder},
    {"chat-open", ScreenshotScript::Kind::kChatOpen},
    {"team-battle", ScreenshotScript::Kind::kTeamBattle},
    {"team-results", ScreenshotScript::Kind::kTeamResults},
};

}  // namespace

std::optional<ScreenshotScript::Kind> ScreenshotScript::KindNamed(std::string_view name) {
  return MomentNamed<Kind>(kMoments, name);
}

std::string ScreenshotScript::Names() {
  return MomentNames<Kind>(kMoments);
}

void ScreenshotScript::Add(World& world, Kind kind) {
  GameObject* holder = world.CreateObject("Screenshot Script");
  holder->AddComponent<ScreenshotScript>()->kind = kind;
}

GameObject* ScreenshotScript::Foe(GameObject& mine) const {
  GameObject* nearest = nullptr;
  float best = 0.0f;
  for (GameObject* ship : GameData::Of(world()).ALL_SHIPS) {
    if (ship == nullptr || ship == &mine || !ship->activeInHierarchy()) continue;
    const float d = (ship->transform().position() - mine.transform().position()).magnitude();
    if (nearest == nullptr || d < best) {
      nearest = ship;
      best = d;
    }
  }
  return nearest;
}

void ScreenshotScript::HoldFoe(GameObject& mine, GameObject& foe) const {
  const Transform& own = mine.transform();
  const Vec3 right = own.rotation() * Vec3::right();
  const Vec3 ahead = own.rotation() * Vec3::forward();
  const float beside = kind == Kind::kBroadside ? kBeyondMarkersDistance : kBesideDistance;
  const Vec3 at = kind == Kind::kAim
                      ? own.position() + ahead * kAheadDistance + right * kAheadOffset
                      : own.position() + right * beside + ahead * 4.0f;
  // Ahead the foe sails across the bow; beside it sails alongside.
  const Quat heading =
      kind == Kind::kAim ? own.rotation() * Quat::Euler(0.0f, -70.0f, 0.0f) : own.rotation();
  foe.transform().SetPositionAndRotation(at, heading);
}

// Trains the deck gun's pivot on the foe and holds a finger on the sea, so the barrels follow
// the pivot as they do while the player drags.
void ScreenshotScript::AimDeckGun(GameObject& mine, GameObject& foe) {
  auto* cam = mine.GetComponent<MyCamera>();
  Gun* deck = MyCamera::ActiveGun(world()).get();
  if (cam == nullptr || deck == nullptr || !deck->GunCameraPivot) return;
  Transform& pivot = deck->GunCameraPivot->transform();
  const Vec3 to_foe =
      Quat::Inverse(mine.transform().rotation()) * (foe.transform().position() - pivot.position());
  const float yaw =
      Mathf::Clamp(std::atan2(to_foe.x, to_foe.z) * Mathf::kRad2Deg, -deck->MaxRotY, deck->MaxRotY);
  pivot.SetLocalEulerAngles({0.0f, yaw, 0.0f});
  cam->setGunStartRot = true;
  Input* input = world().FindSystem<Input>();
  if (input == nullptr) return;
  const Vec2 middle{static_cast<float>(input->screenWidth()) * 0.5f,
                    static_cast<float>(input->screenHeight()) * 0.5f};
  input->InjectTouch(kAimFinger, finger_down_ ? TouchPhase::kMoved : TouchPhase::kBegan, middle);
  finger_down_ = true;
}

// A ball has burst on the foe: it has lost health and the explosion is showing.
bool ScreenshotScript::Bursting(const GameObject& foe) const {
  const auto* ship = foe.GetComponent<ShipController>();
  ParticleEfects* effects = ParticleEfects::Instance(world());
  ParticleSystem* burst = effects != nullptr ? effects->ExplosionParticles.get() : nullptr;
  return ship != nullptr && ship->CurentHealth() < ship->Health() && burst != nullptr &&
         burst->particleCount() > 0;
}

bool ScreenshotScript::Sinking() const {
  return kind == Kind::kSinkingBlast || kind == Kind::kSinkingWreckage ||
         kind == Kind::kSinkingUnder;
}

float ScreenshotScript::SunkShown() const {
  if (kind == Kind::kSinkingBlast) return kBlastShown;
  if (kind == Kind::kSinkingWreckage) return kWreckageShown;
  return kUnderShown;
}

// The broadside's last hit: the foe loses what health it has left and goes down, the kill to
// the player.
void ScreenshotScript::SinkFoe(GameObject& mine, GameObject& foe) {
  auto* ship = foe.GetComponent<ShipController>();
  const auto* own = mine.GetComponent<ShipController>();
  if (ship == nullptr || own == nullptr) return;
  sunk_foe_ = &foe;
  sunk_at_ = world().time().timeSinceLevelLoad();
  ship->ApplyDamage(ship->CurentHealth(), own->ViewId());
}

void ScreenshotScript::OpenChat(GameObject& mine) {
  World& w = world();
  const float now = w.time().timeSinceLevelLoad();
  if (sailing_since_ < 0.0f) {
    if (mine.transform().position().y > -1.0f) sailing_since_ = now;
    return;
  }
  if (chat_opened_at_ < 0.0f && now >= sailing_since_ + kChatAfterSailing) {
    if (GameObject* chat = w.Find("ChatBtn")) chat->GetComponent<Button>()->onClick().Invoke();
    chat_opened_at_ = now;
  }
  if (chat_opened_at_ >= 0.0f && now >= chat_opened_at_ + kChatShown) w.RequestQuit();
}

void ScreenshotScript::TeamMoment(GameObject& mine) {
  World& w = world();
  const float now = w.time().timeSinceLevelLoad();
  if (kind == Kind::kTeamBattle) {
    if (sailing_since_ < 0.0f && mine.activeInHierarchy()) sailing_since_ = now;
    if (sailing_since_ >= 0.0f && now >= sailing_since_ + kTeamBattleShown) w.RequestQuit();
    return;
  }
  const auto* battle = w.FindObjectOfType<TeamBattleController>();
  if (game_over_at_ < 0.0f && battle != nullptr && battle->gameOver()) game_over_at_ = now;
  if (game_over_at_ >= 0.0f && now >= game_over_at_ + kTeamResultsShown) w.RequestQuit();
}

void ScreenshotScript::Update() {
  World& w = world();
  const float now = w.time().timeSinceLevelLoad();
  GameObject* mine = GameData::Of(w).MY_SHIP;
  if (kind == Kind::kChatOpen) {
    if (mine != nullptr && mine->activeInHierarchy()) OpenChat(*mine);
    return;
  }
  if (kind == Kind::kTeamBattle || kind == Kind::kTeamResults) {
    if (mine != nullptr) TeamMoment(*mine);
    return;
  }
  if (now < kSettled || mine == nullptr || !mine->activeInHierarchy()) return;
  if (sunk_at_ >= 0.0f) {
    if (now >= sunk_at_ + SunkShown() || sunk_foe_.get() == nullptr) w.RequestQuit();
    return;
  }
  GameObject* foe = Foe(*mine);
  if (foe == nullptr) return;
  HoldFoe(*mine, *foe);
  auto* hud = mine->GetComponent<HUDController>();
  if (hud == nullptr) return;

  if (kind == Kind::kAim) {
    AimDeckGun(*mine, *foe);
    if (now >= kAimShown) w.RequestQuit();
    return;
  }
  if (!gun_chosen_ && now >= kChooseGun) {
    hud->ShortRangeRightBtn();
    gun_chosen_ = true;
    // Hove to, so the wreck stays in the broadside's view while it goes down.
    if (Sinking()) {
      UI_Battle* screen = UI_Battle::instance(w);
      if (Slider* throttle = screen != nullptr ? screen->speedHolder.get() : nullptr) {
        throttle->SetValue(0.0f);
      }
    }
  }
  if (kind == Kind::kBroadside) {
    if (now >= kRibbonsShown) w.RequestQuit();
    return;
  }
  if (fired_at_ < 0.0f && now >= kFire) {
    hud->ButtonShortRange();
    fired_at_ = now;
  }
  if (fired_at_ >= 0.0f && burst_at_ < 0.0f && Bursting(*foe)) {
    burst_at_ = now;
    if (Sinking()) {
      SinkFoe(*mine, *foe);
      return;
    }
  }
  if ((burst_at_ >= 0.0f && now >= burst_at_ + kBurstShown) || now >= kGiveUp) w.RequestQuit();
}

}  // namespace bs
