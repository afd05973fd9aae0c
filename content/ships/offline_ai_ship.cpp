/*
 * Puts together a computer-steered ship for offline play from a ship design and the caller's
 * values. The root carries the controller, gun, gunner and navigation components, while child
 * objects mark the hull, target point, label point and deck gun. The components are wired to each
 * other and to these children as they are made, then the art is attached and the layer set over
 * the whole tree.
 */
#include "content/ships/offline_ai_ship.h"

#include <string>

#include "content/art/ship_art.h"
#include "content/effects/ship_explosion_object.h"
#include "content/ships/ship_builder.h"
#include "content/ships/ship_designs.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "game/ai/follow_player.h"
#include "game/ai/new_ai.h"
#include "game/ai/new_ai_ship_controller.h"
#include "game/control/gui_follow.h"
#include "game/weapons/gun.h"
#include "game/weapons/new_gun_rpc.h"

namespace bs::content {
namespace {

// These two hold for every design; health, damage, speed and stopping distance come from the
// caller.
constexpr float kDeckGunRange = 250.0f;
constexpr float kTurnRate = 40.0f;

GameObject* Child(World& world, GameObject* parent, std::string_view name, Vec3 at) {
  GameObject* child = world.CreateObject(std::string(name), parent);
  child->transform().SetLocalPosition(at);
  return child;
}

}  // namespace

GameObject* BuildOfflineAiShip(World& world, std::string_view ship_name,
                               const OfflineAiShipValues& values, GameObject* parent) {
  const ShipDesign* design = FindShipDesign(ship_name);
  // An unknown name falls back to the first design. The resource name is built from the design
  // found, so the art and explosion match the ship actually built.
  if (design == nullptr) design = &ShipDesigns().front();
  World::BuildScope build(world);
  const std::string resource = std::string(kAiPrefix) + std::string(design->name);
  GameObject* root = world.CreateObject(resource, parent);
  auto* controller = root->AddComponent<NewAIShipController>();
  controller->CurentHealth_ = values.health;
  controller->damage_ = values.damage;
  // Copies the name, because the explosion is built after this function has returned.
  controller->ShipExplosion = [resource](World& w) { return BuildShipExplosion(w, resource); };
  root->AddComponent<NewGunRpc>();

  GameObject* body = Child(world, root, "Body", Vec3::zero());
  // Raised by half its height, so the box stands on the ship's origin: a hull 4 high spans 0 to 4,
  // and its label point sits at 10.
  GameObject* hull = Child(world, body, ship_parts::kHull, {0.0f, design->hull.y * 0.5f, 0.0f});
  hull->AddComponent<BoxCollider>(Vec3::zero(), design->hull)->SetIsTrigger(true);
  hull->SetTag("Ship");
  Child(world, root, ship_parts::kTargetPoint, {0.0f, design->hull.y * 0.5f, 0.0f})
      ->SetTag("TargetPoint");
  GameObject* label_point =
      Child(world, root, ship_parts::kLabelPoint, {0.0f, design->hull.y + 6.0f, 0.0f});
  root->AddComponent<GuiFollow>()->ParentP = label_point;

  GameObject* guns = Child(world, root, "Guns", Vec3::zero());
  // On top of the hull, a quarter of its length ahead of the middle.
  GameObject* group =
      Child(world, guns, ship_parts::kLongRangeGun, {0.0f, design->hull.y, design->hull.z * 0.25f});
  auto* gun = group->AddComponent<Gun>();
  gun->ThisGun = Gun::GunType::LongRangeGun;
  GameObject* barrel = Child(world, group, "Barrel 1", {0.0f, 0.5f, 0.0f});
  Child(world, barrel, "SpawnBall", {0.0f, 0.0f, 1.5f});
  gun->Guns.emplace_back(barrel);
  gun->SetMaxRange(kDeckGunRange);
  auto* gunner = root->AddComponent<NewAI>();
  gunner->LongRangeGun = gun;

  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = values.speed;
  agent->angularSpeed = kTurnRate;
  agent->stoppingDistance = values.stopping_distance;
  // Despite its name, enemy is given this ship's own agent.
  root->AddComponent<FollowPlayer>()->enemy = agent;

  art::AttachShipArt(world, *root, resource, design->broadside_barrels);
  // Comes last so that the art and gun children get the layer as well.
  const int ship_layer = world.layers().NameToLayer("Ship");
  if (ship_layer >= 0) root->SetLayerRecursively(ship_layer);
  return root;
}

}  // namespace bs::content
