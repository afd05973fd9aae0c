#include "game/ai/ai.h"

#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "game/core/game_data.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_long_range.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs {
namespace {

// Whether a ship of the other side carries this marker, for the battle being fought.
bool IsEnemy(GameType type, const ShipController* own, const GameObject& root) {
  switch (type) {
    case GameType::FreeForAll:
      return true;
    case GameType::TeamBattle: {
      const auto* other = root.GetComponent<ShipController>();
      return own != nullptr && other != nullptr && other->Team != own->Team;
    }
  }
  return false;
}

}  // namespace

void AI::Awake() {
  shipController = GetComponent<ShipController>();
}

void AI::Start() {
  Probe();
}

void AI::OnDestroy() {
  if (GameObject* probe = refTra.get()) world().Destroy(probe);
}

Transform& AI::Probe() {
  if (!refTra) refTra = world().CreateObject(name() + " course probe");
  return refTra->transform();
}

void AI::StartAi() {
  StopRoutine("choseDirection");
  StopRoutine("ShootLongRangeGun");
  if (!Commands() || !gameObject().activeInHierarchy()) return;
  // An AI ship's captain keeps its own timing; a player's ship reloads as the player's does.
  if (Gun* gun = LongRangeGun.get(); gun != nullptr && !OnPlayersShip()) gun->SetRateOfFire(0.0f);
  StartRoutine("choseDirection", choseDirection());
  StartRoutine("ShootLongRangeGun", ShootLongRangeGun());
}

void AI::MapEnd() {
  StopRoutine("choseDirection");
  StopRoutine("ShootLongRangeGun");
}

bool AI::Commands() const {
  auto* network = world().FindSystem<net::NetworkService>();
  if (network == nullptr) return false;
  auto* view = GetComponent<net::NetworkView>();
  return view != nullptr ? view->isMine() : network->isMasterClient();
}

bool AI::OnPlayersShip() const {
  const ShipController* ship = shipController.get();
  return ship != nullptr && !ship->IsAi;
}

void AI::OnMasterClientChanged(const net::NetPlayer& /*new_master*/) {
  // The master runs the AI ships; a player's own ship stays with its player.
  if (!OnPlayersShip()) StartAi();
}

GameObject* AI::findEnemyShip() {
  const GameType type = GameData::Of(world()).GAME_TYPE;
  const Vec3 here = transform().position();
  Transform& own_root = transform().root();
  GameObject* nearest = nullptr;
  float best = kSearchBound;
  for (GameObject* marker : world().FindObjectsWithTag("TargetPoint")) {
    if (!marker->activeInHierarchy()) continue;
    Transform& root = marker->transform().root();
    if (&root == &own_root) continue;
    if (!IsEnemy(type, shipController.get(), root.gameObject())) continue;
    const float distance = Vec3::Distance(here, marker->transform().position());
    if (distance < best) {
      best = distance;
      nearest = marker;
    }
  }
  return nearest;
}

Routine AI::choseDirection() {
  while (true) {
    co_await WaitSeconds{choseDirectionSpeed + world().rng().Range(-0.5f, 0.5f)};
    if (GameObject* target = findEnemyShip()) DecideHeading(*target);
  }
}

void AI::DecideHeading(const GameObject& target) {
  ShipController* ship = shipController.get();
  if (ship == nullptr) return;
  const Vec3 here = transform().position();
  const Vec3 aim = target.transform().position();
  Vec3 goal = aim;
  if (Vec3::Distance(here, goal) < static_cast<float>(collisionDistance)) {
    // Too close: turn away, toward the side point farther from the target (left on a tie).
    const Vec3 right = here + transform().right() * kSideDistance;
    const Vec3 left = here - transform().right() * kSideDistance;
    goal = Vec3::Distance(right, aim) > Vec3::Distance(left, aim) ? right : left;
  }
  if (!CourseIsClear(goal)) return;
  ship->StartShipRotation(goal);
}

bool AI::CourseIsClear(Vec3 goal) {
  const PhysicsWorld& physics = PhysicsWorld::Of(world());
  const Vec3 here = transform().position();
  if (physics.Linecast(here, goal, MountainsLayer)) return false;
  // Sail the next twenty seconds ahead on the probe: a leg forward, a second of turning.
  Transform& probe = Probe();
  probe.SetPositionAndRotation(here, transform().rotation());
  const Vec3 level_goal{goal.x, here.y, goal.z};
  const float speed = shipController->Speed();
  const float turn = shipController->RotationSpeed();
  for (int step = 0; step < kCourseSteps; ++step) {
    const Vec3 p0 = probe.position();
    probe.SetPosition(p0 + probe.forward() * speed);
    const Vec3 to_goal = level_goal - probe.position();
    if (to_goal.sqrMagnitude() > 0.0f) {
      probe.SetRotation(Quat::RotateTowards(probe.rotation(), Quat::LookRotation(to_goal), turn));
    }
    if (physics.Linecast(p0, probe.position(), MountainsLayer)) return false;
  }
  return true;
}

Routine AI::ShootLongRangeGun() {
  while (true) {
    co_await WaitSeconds{world().rng().Range(5.0f, 10.0f)};
    GameObject* found = findEnemyShip();
    if (found == nullptr) continue;
    // The same target for the whole volley; it may leave the room meanwhile.
    const Ref<GameObject> target(found);
    for (int shot = 0; shot < NumbOfLongRGuns; ++shot) {
      if (GameObject* marker = target.get()) aiShootLongRange(*marker);
      co_await WaitSeconds{world().rng().Range(0.1f, 1.0f)};
    }
  }
}

float AI::BallFlightTime() {
  if (flight_time_known_) return flight_time_;
  flight_time_known_ = true;
  Gun* gun = LongRangeGun.get();
  if (gun == nullptr || gun->CannonBall.empty()) return flight_time_;
  // Read from the ball template itself, made under a sleeping holder so that nothing of it runs.
  GameObject* holder = world().CreateObject("ball template reading");
  holder->SetActive(false);
  if (GameObject* ball = world().prefabs().Instantiate(gun->CannonBall, Vec3::zero(),
                                                       Quat::Identity(), &holder->transform())) {
    if (auto* flight = ball->GetComponent<BallLongRange>()) flight_time_ = flight->FlightTime;
  }
  world().Destroy(holder);
  return flight_time_;
}

void AI::aiShootLongRange(GameObject& marker) {
  Gun* gun = LongRangeGun.get();
  if (gun == nullptr) return;
  // The player's shoot button is dead while the connection is not usable.
  if (OnPlayersShip() && !GameData::Of(world()).IS_CONNECTION_OK) return;
  const float distance = Vec3::Distance(transform().position(), marker.transform().position());
  if (!(gun->MinRange < distance && distance < gun->MaxRange())) return;

  // Lead the target by the way it sails while the ball flies, then spoil the aim a little.
  const float t = BallFlightTime();
  const auto* target = marker.transform().root().gameObject().GetComponent<ShipController>();
  const float v = target != nullptr ? target->Speed() : 0.0f;
  const float ahead = kMarkerAhead + t * v;
  marker.transform().SetLocalPosition({0.0f, 0.0f, ahead});
  const float ex = world().rng().Range(-accuracy, accuracy);
  const float ez = world().rng().Range(-accuracy, accuracy);
  marker.transform().SetLocalPosition({ex, 0.0f, ahead + ez});
  gun->ShootLongRange(marker.transform().position(), false);
}

}  // namespace bs
