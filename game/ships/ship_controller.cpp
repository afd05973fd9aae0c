/*
 * Sails a warship on each peer and settles its damage, sinking and return. State and steering
 * orders go out as remote calls; their handlers place the ship, sail it over the message's travel
 * time and leave a heading point in shipDirection, which the RotateShip routine follows frame by
 * frame. ApplyDamage lowers the health and, at zero or below, credits the ship that dealt the blow
 * and calls DestroyShip. That only hides the object, so ActivateShip can bring it back with full
 * health and announce it again.
 */
#include "game/ships/ship_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/core/battle_bonus.h"
#include "game/core/game_data.h"
#include "game/core/scene_index.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/effects/particle_efects.h"
#include "game/ships/ai_captain.h"
#include "game/ships/battle_control.h"
#include "game/ships/offline_ai_target.h"
#include "game/ships/ship_camera_input.h"
#include "game/ships/ship_game_stats.h"
#include "game/ships/ship_labels.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs {
void ShipController::Awake() {
  Scripts = world().FindWithTag("_Scripts");
  auto& ships = GameData::Of(world()).ALL_SHIPS;
  // Listed once however it got there: a double entry would give the ship two rows on the board.
  if (std::find(ships.begin(), ships.end(), &gameObject()) == ships.end()) {
    ships.push_back(&gameObject());
  }
  if (IsMine()) {
    if (GameObject* forward = DirectionForward.get())
      shipDirection = forward->transform().position();
    if (GameObject* flag = DirectionFlag.get()) {
      // The marker stays where it was put in the world while the ship sails on.
      flag->transform().SetParent(nullptr);
      flag->transform().SetPosition(shipDirection);
    }
  }
  SetDamageReward(MyDamegaReward);

  // The names must match the strings given to RPC, and the parameters the order in which the
  // senders pass them.
  if (net::NetworkView* view = View()) {
    view->RegisterRemote("spawnMyShip", this, &ShipController::spawnMyShip);
    view->RegisterRemote("startShipRotation", this, &ShipController::startShipRotation);
    view->RegisterRemote("ApplyDamage", this, &ShipController::ApplyDamage);
    view->RegisterRemote("DestroyShip", this, &ShipController::DestroyShip);
  }
}

void ShipController::Start() {
  if (!IsAi && IsMine()) {
    ApplyPlayerValues();
  } else {
    // AI ships and other captains' ships show their health on the label; only the player's own
    // ship uses the screen's bar.
    HealthBar = world().Get<ShipLabels>().HealthBar(gameObject());
  }
  // OnTriggerEnter tells hulls by this tag on the collider's own object, so child colliders need
  // it too, inactive ones included.
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
    collider->gameObject().SetTag("Ship");
  }
}

void ShipController::ApplyPlayerValues() {
  World& w = world();
  // The stored value is limited before the division: 27 gives 7.5 units a second, and anything
  // above 35 gives about 9.72.
  SetSpeed(std::clamp(SecurePrefs::GetFloat(w, pref_keys::kSpeedUpgrade), 20.0f, 35.0f) / 3.6f);
  SetRotationSpeed(
      std::clamp(SecurePrefs::GetFloat(w, pref_keys::kRotationSpeedUpgrade), 5.0f, 12.5f));
  SetHealth(Mathf::RoundToInt(
      std::clamp(SecurePrefs::GetFloat(w, pref_keys::kHealthUpgrade), 100.0f, 400.0f)));
  if (GameObject* bar = w.Find("Health")) HealthBar = bar->GetComponent<Image>();

  // At most one bonus for the ship: speed before turn rate before health.
  const GameData& data = GameData::Of(w);
  // Bonuses come after the limits and may pass them: a ship at the 400 health limit gets 500.
  if (HasBonus(data, BattleBonus::kShipsSpeed)) {
    SetSpeed(Speed() + kSpeedBonus);
  } else if (HasBonus(data, BattleBonus::kShipsRotationSpeed)) {
    SetRotationSpeed(RotationSpeed() + kTurnBonus);
  } else if (HasBonus(data, BattleBonus::kShipsArmor)) {
    SetHealth(Health() + kHealthBonus);
  }
}

void ShipController::OnEnable() {
  StartRoutine("BowWaves", BowWaves());
}

// The effects and the wave point are looked up anew each round, so either may be missing for a
// while without ending the loop.
Routine ShipController::BowWaves() {
  while (true) {
    co_await WaitSeconds{kBowWaveInterval};
    ParticleEfects* effects = ParticleEfects::Instance(world());
    GameObject* point = ShipWavesPoint.get();
    if (effects != nullptr && point != nullptr) {
      effects->PlayShipWaveAtPoint(point->transform().position());
    }
  }
}

void ShipController::OnDestroy() {
  auto& ships = GameData::Of(world()).ALL_SHIPS;
  // The list holds plain pointers, so the entry has to go with the ship or later loops would
  // follow a dangling one.
  ships.erase(std::remove(ships.begin(), ships.end(), &gameObject()), ships.end());
  // The detached heading marker goes with its ship.
  if (GameObject* flag = DirectionFlag.get()) {
    if (!flag->transform().IsChildOf(transform())) world().Destroy(flag);
  }
}

// --- activation and state messages

void ShipController::ActivateShip() {
  // A returning ship starts straight ahead; its old heading point could lie anywhere, even behind
  // it.
  if (GameObject* forward = DirectionForward.get()) shipDirection = forward->transform().position();
  gameObject().SetActive(true);
  // Set before the state is sent, because the message carries the current health and every
  // receiver takes it over.
  SetCurentHealth(Health());
  if (IsAi) {
    world().Get<AiCaptain>().StartAi(gameObject());
  } else {
    world().Get<ShipCameraInput>().LongRangBtn(gameObject());
    if (IsMine()) {
      for (Gun* gun : gameObject().GetComponentsInChildren<Gun>(true)) gun->RestartGuns();
    }
  }
  SendMyShipStats();
}

void ShipController::RespawnShip(const Transform& spawnPos) {
  // The move comes first: ActivateShip takes the heading from the forward point and sends the
  // position, and both must belong to the new place.
  transform().SetPositionAndRotation(spawnPos.position(), spawnPos.rotation());
  ActivateShip();
}

void ShipController::SendMyShipStats() {
  net::NetworkView* view = View();
  if (view == nullptr) {
    world().log().Error("ship " + name() + " has no networked view; its state is not sent");
    return;
  }
  view->RPC("spawnMyShip", net::RpcTarget::kAll, true, Speed(), RotationSpeed(), Health(),
            CurentHealth(), transform().position(), transform().rotation(), shipDirection);
}

void ShipController::SendMyShipStats(const net::NetPlayer& player) {
  net::NetworkView* view = View();
  if (view == nullptr) return;
  // Same values in the same order as the message to all, since both end in spawnMyShip; here only
  // the one player gets them.
  view->RPC("spawnMyShip", player, true, Speed(), RotationSpeed(), Health(), CurentHealth(),
            transform().position(), transform().rotation(), shipDirection);
}

void ShipController::spawnMyShip(float speed, float rotSpeed, int health, int curentHealth,
                                 Vec3 pos, Quat rot, Vec3 directionFlag,
                                 const net::MessageInfo& info) {
  gameObject().SetActive(true);
  SetHealth(health);
  SetCurentHealth(curentHealth);
  UpdateHealthBar();
  if (GameObject* flames = Flames.get()) {
    // Clears what hangs under Flames, so a ship that comes back does not carry it over from before
    // it sank.
    for (Transform* fire : flames->transform().children()) world().Destroy(&fire->gameObject());
  }
  SetSpeed(speed);
  SetRotationSpeed(rotSpeed);
  transform().SetPositionAndRotation(pos, rot.normalized());
  // Speed, turn rate and position must be in place by now, since CatchUp sails with them. It
  // steers by the heading passed in, not by shipDirection, which is set afterwards.
  if (!world().Get<BattleControl>().IsTutorial()) CatchUp(info.timestamp, directionFlag);
  shipDirection = directionFlag;
  RestartSailing();
}

// --- sailing

Quat ShipController::HeadingRotation(Vec3 heading) const {
  const Vec3 position = transform().position();
  // The heading point is taken at the ship's own height, so the ship only turns about the vertical
  // and never tips toward a higher or lower point.
  return Quat::LookRotation(Vec3{heading.x, position.y, heading.z} - position, Vec3::up());
}

void ShipController::CatchUp(double sent_at, Vec3 heading) {
  // Subtracted as doubles and only then narrowed: near 1,000,000 s a float moves in steps of
  // 0.0625 s, coarser than a catch-up step.
  const float elapsed = static_cast<float>(NetworkTime() - sent_at);
  if (!(elapsed > 0.0f)) return;
  Transform& t = transform();
  // Whole steps only, so the last one may overshoot: 0.05 s of delay runs steps at 0, 0.02 and
  // 0.04 and sails 0.06 s. Fixed steps keep the curve independent of the peer's frame rate.
  for (float step = 0.0f; step < elapsed; step += kCatchUpStep) {
    t.Translate(Vec3::forward() * (kCatchUpStep * Speed()), Space::kSelf);
    const Quat target = HeadingRotation(heading);
    if (t.rotation() != target) {
      t.SetRotation(Quat::RotateTowards(t.rotation(), target, RotationSpeed() * kCatchUpStep));
    }
  }
}

void ShipController::RestartSailing() {
  // Exactly one loop may move the ship; a second one beside it would add its own turn and travel
  // in each frame.
  StopRoutine("RotateShip");
  StartRoutine("RotateShip", RotateShip());
}

Routine ShipController::RotateShip() {
  while (true) {
    Transform& t = transform();
    const float dt = world().time().deltaTime();
    const Quat target = HeadingRotation(shipDirection);
    // Turns by a limited angle: at 10 degrees a second and a frame of 0.02 s, at most 0.2 degrees.
    // RotateTowards does not pass the target, which lets the comparison below come true.
    t.SetRotation(Quat::RotateTowards(t.rotation(), target, RotationSpeed() * dt));
    const float share = world().Get<ShipThrottle>().Throttle();
    // The throttle scales the distance but not the turn, so at 0 the ship still comes round on the
    // spot.
    t.Translate(Vec3::forward() * (Speed() * dt * share), Space::kSelf);
    // On course: hold it straight ahead from now on.
    if (t.rotation() == target) {
      // Without a new point ahead the ship would reach the old one, sail past it and turn back
      // toward it.
      if (GameObject* forward = DirectionForward.get()) {
        shipDirection = forward->transform().position();
      }
    }
    co_await NextFrame{};
  }
}

void ShipController::StartTutorialAiShip(Vec3 direction) {
  // Takes effect at once, without the delay of an order that comes by message.
  shipDirection = direction;
  RestartSailing();
}

// --- steering

void ShipController::StartShipRotation(Vec3 newDirection) {
  net::NetworkService* network = Network();
  if (network == nullptr || !network->connected()) return;
  if (!GameData::Of(world()).IS_CONNECTION_OK) return;
  net::NetworkView* view = View();
  if (view == nullptr) return;
  // The old heading goes along because receivers first sail the transit time on the old course.
  // The sender leaves shipDirection alone here; it changes when startShipRotation handles the
  // message, as on the other peers.
  view->RPC("startShipRotation", net::RpcTarget::kAll, true, transform().position(),
            transform().rotation(), shipDirection, newDirection);
  if (GameObject* flag = DirectionFlag.get()) {
    flag->transform().SetPosition(newDirection);
    if (!IsAi) {
      // Shown afresh, so that every order flashes the marker for its full second.
      flag->SetActive(false);
      flag->SetActive(true);
    }
  }
}

void ShipController::startShipRotation(Vec3 pos, Quat rot, Vec3 oldDirection, Vec3 newDirection,
                                       const net::MessageInfo& info) {
  // A hidden ship skips the order; the spawn message of its return brings position and heading
  // afresh.
  if (!gameObject().activeInHierarchy()) return;
  transform().SetPositionAndRotation(pos, rot.normalized());
  if (!world().Get<BattleControl>().IsTutorial()) CatchUp(info.timestamp, oldDirection);
  // What is left of the turn delay: an order sent at 100.0 and handled at 100.2 waits 0.8 s. One
  // handled after 101.0 gives a negative value, which TakeHeading treats as no wait.
  delay = static_cast<float>(info.timestamp + kTurnDelay - NetworkTime());
  // The wait is passed by value, so a later order that overwrites the field does not change it.
  // Orders given in quick succession each take effect in their turn.
  StartRoutine(TakeHeading(delay, newDirection));
}

Routine ShipController::TakeHeading(float wait, Vec3 newDirection) {
  co_await WaitSeconds{std::max(wait, 0.0f)};
  shipDirection = newDirection;
}

// --- damage and sinking

void ShipController::UpdateHealthBar() {
  if (Image* bar = HealthBar.get()) {
    // The cast comes before the division, as whole numbers would show 0 for any health below full.
    bar->SetFillAmount(
        Health() != 0 ? static_cast<float>(CurentHealth()) / static_cast<float>(Health()) : 0.0f);
  }
}

void ShipController::ApplyDamage(int damage, int playerId) {
  SetCurentHealth(CurentHealth() - damage);
  UpdateHealthBar();
  world().log().Info("player Health " + std::to_string(CurentHealth()));
  if (CurentHealth() > 0) return;
  // The message reaches every peer and each one counts the kill in its own copy, so no separate
  // message is sent for it.
  for (GameObject* ship : GameData::Of(world()).ALL_SHIPS) {
    auto* controller = ship->GetComponent<ShipController>();
    if (controller != nullptr && controller->ViewId() == playerId) {
      if (auto* stats = ship->GetComponent<ShipGameStats>()) stats->AddKills();
      break;
    }
  }
  DestroyShip();
}

void ShipController::DestroyShip() {
  if (auto* stats = GetComponent<ShipGameStats>()) stats->AddDeaths();
  // All peers count the death and hide the ship, but only the controlling one asks for the camera
  // and the return; otherwise each peer would arrange a respawn. Outside free-for-all no return is
  // requested.
  if (IsMine()) {
    const bool free_for_all = GameData::Of(world()).GAME_TYPE == GameType::FreeForAll;
    if (!IsAi) {
      world().Get<ShipCameraInput>().DeathCamera(gameObject());
      if (free_for_all) world().Get<BattleControl>().StartSpawnShip(kPlayerRespawnSeconds);
    } else if (free_for_all) {
      world().Get<BattleControl>().RespawnAiShip(kAiRespawnSeconds, gameObject());
    }
  }
  if (!ShipExplosion.empty()) {
    world().prefabs().Instantiate(ShipExplosion, transform().position(), transform().rotation());
  }
  // Hidden, not destroyed: the ship stays in ALL_SHIPS, keeps its statistics on the board and can
  // be activated again.
  gameObject().SetActive(false);
}

void ShipController::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Mountain") || other.CompareTag("Monster")) {
    if (IsMine()) {
      // Only the controlling peer reports running aground, since the trigger can fire on every
      // peer's copy and each report would count a death.
      if (net::NetworkView* view = View()) view->RPC("DestroyShip", net::RpcTarget::kAll, true);
    }
    return;
  }
  if (!other.CompareTag("Ship")) return;
  GameObject& other_root = other.transform().root().gameObject();
  // Colliders of the same ship share its root and must not ram each other.
  if (&other_root == &gameObject()) return;
  const GameData& data = GameData::Of(world());
  auto* other_ship = other_root.GetComponent<ShipController>();
  if (data.GAME_TYPE == GameType::TeamBattle) {
    if (other_ship != nullptr && other_ship->Team != Team) Ram(*other_ship);
    return;
  }
  if (world().scenes().activeSceneIndex() == scene_index::kBattleMap) {
    if (other_ship != nullptr) Ram(*other_ship);
    return;
  }
  // The offline levels: the other ship is an offline AI ship, which takes this ship's health
  // while this one takes its; no message and no kill.
  Transform* parent = other.transform().parent();
  // The AI ship's controller is looked for exactly two levels above the collider that was hit, so
  // the depth of that hierarchy matters.
  Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
  if (grandparent == nullptr) return;
  auto* ai_ship = grandparent->gameObject().GetComponent<OfflineAiTarget>();
  if (ai_ship == nullptr) return;
  // Read before the blow, which may lower it; this ship has to take the health the other had on
  // contact.
  const int their_health = ai_ship->CurentHealth();
  ai_ship->ApplyDamage(CurentHealth());
  ApplyDamage(their_health, 0);
}

void ShipController::Ram(ShipController& other) {
  // One peer acts for a pair: the controller of the ship with the lower view id.
  if (!IsMine() || ViewId() >= other.ViewId()) return;
  net::NetworkView* mine = View();
  net::NetworkView* theirs = other.View();
  if (mine == nullptr || theirs == nullptr) return;
  // Both values are read before either message goes out, so the first blow cannot change the
  // second. With id 12 at 150 health and id 15 at 100, ship 15 falls to -50 and sinks, while ship
  // 12 keeps 50 and gets the kill.
  const int my_health = CurentHealth();
  const int their_health = other.CurentHealth();
  theirs->RPC("ApplyDamage", net::RpcTarget::kAll, false, my_health, ViewId());
  mine->RPC("ApplyDamage", net::RpcTarget::kAll, true, their_health, other.ViewId());
}

// --- end of map

void ShipController::MapEnd() {
  // Ends sailing, bow waves and any heading still waiting, so the ship stops where it is.
  StopAllRoutines();
  if (IsAi) world().Get<AiCaptain>().MapEnd(gameObject());
  if (IsMine() && !IsAi && GameData::Of(world()).GAME_TYPE == GameType::FreeForAll) {
    if (auto* stats = GetComponent<ShipGameStats>()) stats->GetKillsGoldBonus();
  }
}

// --- networking

net::NetworkView* ShipController::View() const {
  return GetComponent<net::NetworkView>();
}

std::int32_t ShipController::ViewId() const {
  net::NetworkView* view = View();
  return view != nullptr ? view->viewID() : 0;
}

bool ShipController::IsMine() const {
  net::NetworkView* view = View();
  // A ship without a network view belongs to this peer, which lets the offline levels use the same
  // code.
  return view == nullptr || view->isMine();
}

net::NetworkService* ShipController::Network() const {
  return world().FindSystem<net::NetworkService>();
}

double ShipController::NetworkTime() const {
  net::NetworkService* network = Network();
  // Without a network service the local clock stands in.
  return network != nullptr ? network->time() : world().time().timeAsDouble();
}

}  // namespace bs
