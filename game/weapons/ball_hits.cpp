/*
 * Tells whose ship a ball struck and carries out the scoring of a hit. The lookups climb the hit
 * collider's transform chain, and the shooter is known by its network view. ScoreHit tests neither
 * team nor control, so a caller asks ShooterControlledHere and SameTeam first.
 */
#include "game/weapons/ball_hits.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "game/core/game_data.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/ships/offline_ai_target.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_view.h"

namespace bs::ball_hits {

ShipController* HitShip(GameObject& hit_object) {
  return hit_object.transform().root().gameObject().GetComponent<ShipController>();
}

OfflineAiTarget* OfflineAiShip(GameObject& hit_object) {
  Transform* parent = hit_object.transform().parent();
  // The collider needs two levels above it; a shallower object answers nullptr.
  if (parent == nullptr || parent->parent() == nullptr) return nullptr;
  return parent->parent()->gameObject().GetComponent<OfflineAiTarget>();
}

bool IsShootersShip(GameObject& hit_object, const net::NetworkView* shooter) {
  if (shooter == nullptr) return false;
  auto* view = hit_object.transform().root().gameObject().GetComponent<net::NetworkView>();
  // The shooter is not null here, so an object whose root has no view cannot match.
  return view == shooter;
}

bool ShooterControlledHere(const net::NetworkView* shooter) {
  return shooter != nullptr && shooter->isMine();
}

bool SameTeam(World& world, const net::NetworkView& shooter, const ShipController& target) {
  // Outside a team battle the Team values are not compared, so equal ones do not spare a ship.
  if (GameData::Of(world).GAME_TYPE != GameType::TeamBattle) return false;
  auto* firing = shooter.gameObject().GetComponent<ShipController>();
  return firing != nullptr && firing->Team == target.Team;
}

void ScoreHit(World& world, const net::NetworkView& shooter, ShipController& target, int damage,
              int points, bool secure, Vec3 hit_point) {
  // The damage goes to all peers with the shooter's view id, while the points below are added
  // through the shooter's own stats even if the target has no view.
  if (net::NetworkView* view = target.View()) {
    view->RPC("ApplyDamage", net::RpcTarget::kAll, secure, damage,
              static_cast<int>(shooter.viewID()));
  }
  auto* firing = shooter.gameObject().GetComponent<ShipController>();
  if (auto* stats = shooter.gameObject().GetComponent<ShipGameStats>()) stats->AddPoints(points);
  if (firing != nullptr && !firing->IsAi) FlyGold(world, hit_point, points);
}

void FlyGold(World& world, Vec3 hit_point, int amount) {
  ParticleEfects* pool = ParticleEfects::Instance(world);
  if (pool == nullptr) return;
  EarnedGold* gold = pool->GetGoldToGet();
  if (gold == nullptr) return;
  Camera* camera = Camera::Main(world);
  // With no main camera the figure starts from the zero screen point.
  Vec3 screen = camera != nullptr ? camera->WorldToScreenPoint(hit_point) : Vec3::zero();
  gold->StartAnimation(screen, amount);
}

}  // namespace bs::ball_hits
