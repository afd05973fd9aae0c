#include "content/ships/ship_builder.h"

#include <string>
#include <vector>

#include "content/art/art_material.h"
#include "content/art/marker_art.h"
#include "content/art/ship_art.h"
#include "content/balls/aim_path_parts.h"
#include "content/balls/ball_prefabs.h"
#include "content/ships/heading_marker_facing.h"
#include "content/ships/ship_designs.h"
#include "content/ships/ship_presentation.h"
#include "content/ships/ship_shadow_plane.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/control/gui_follow.h"
#include "game/ships/direction_pointer.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_view.h"

namespace bs {
namespace {

// Gun values of ships other than the local player's, until the AI set-up or a message gives
// theirs: the starting values of the gun upgrades.
constexpr int kDeckDamage = 20;
constexpr float kDeckRange = 150.0f;
constexpr float kDeckReload = 6.5f;
constexpr int kBroadsideDamage = 10;
constexpr float kBroadsideRange = 50.0f;
constexpr float kBroadsideReload = 3.5f;
// How far the aiming cameras look down from their gun's aim, in degrees: from high up, the sea
// and the ships ahead fill the view rather than the sky.
constexpr float kDeckCameraPitch = 13.0f;
constexpr float kBroadsideCameraPitch = 24.0f;
// Length of the heading marker's arrow on the water.
constexpr float kHeadingMarkerLength = 5.0f;

GameObject* Child(World& world, GameObject* parent, std::string_view name, Vec3 local_position) {
  GameObject* child = world.CreateObject(std::string(name), parent);
  child->transform().SetLocalPosition(local_position);
  return child;
}

// A barrel with its holder, cannon and the point where its balls start, along the barrel's
// forward axis.
GameObject* Barrel(World& world, GameObject* group, int index, Vec3 local_position) {
  GameObject* barrel = Child(world, group, "Barrel " + std::to_string(index + 1), local_position);
  GameObject* holder = Child(world, barrel, "Cannon Holder", Vec3::zero());
  GameObject* cannon = Child(world, holder, "Cannon", Vec3::zero());
  Child(world, cannon, "SpawnBall", {0.0f, 0.0f, 1.5f});
  return barrel;
}

void Aim(Gun& gun, const AimLimits& limits) {
  gun.MaxRotY = limits.MaxRotY;
  gun.MaxPosRotX = limits.MaxPosRotX;
  gun.MaxNegRotX = limits.MaxNegRotX;
}

void BuildDeckGun(World& world, GameObject* root, const ShipDesign& design) {
  GameObject* group =
      Child(world, root, ship_parts::kLongRangeGun, {0.0f, design.hull.y, design.hull.z * 0.25f});
  auto* gun = group->AddComponent<Gun>();
  gun->ThisGun = Gun::GunType::LongRangeGun;
  gun->CannonBall = ball_prefabs::kBallLongRange;
  GameObject* pivot = Child(world, group, ship_parts::kDeckGunCamPivot, Vec3::zero());
  gun->GunCameraPivot = pivot;
  gun->PlaceForCamera = Child(world, pivot, ship_parts::kCameraPlace, design.deck_camera);
  gun->PlaceForCamera->transform().SetLocalEulerAngles({kDeckCameraPitch, 0.0f, 0.0f});
  // A unit circle on the water, scaled to the gun's range by the gun itself.
  gun->MaxRangeGraphic = Child(world, group, ship_parts::kMaxRange, {0.0f, -design.hull.y, 0.0f});
  gun->MinRange = design.MinRange;
  Aim(*gun, design.deck_aim);
  const float spacing = 1.5f;
  const float first = -spacing * static_cast<float>(design.deck_barrels - 1) * 0.5f;
  for (int i = 0; i < design.deck_barrels; ++i) {
    gun->Guns.push_back(
        Barrel(world, group, i, {first + spacing * static_cast<float>(i), 0.5f, 0.0f}));
  }
  // The arc to the water under the crosshair, once the barrels stand. Hidden on every ship: the
  // local player's camera input shows it together with the crosshair.
  GameObject* path = Child(world, group, ship_parts::kDeckGunPath, Vec3::zero());
  path->SetActive(false);
  AddDeckGunAimPath(world, *path, *gun, world.layers().GetMask({"Water"}));
  gun->SetDamage(kDeckDamage);
  gun->SetMaxRange(kDeckRange);
  gun->SetRateOfFire(kDeckReload);
}

// Gun port centres of one side in ship space, bow to stern: those of the ship's art, so the
// barrels stand in the ports drawn on the hull; a ship without art spreads them along its side.
std::vector<Vec3> BroadsidePorts(const ShipDesign& design, bool left) {
  if (const art::ShipDimensions* dims = art::FindShipDimensions(design.name)) {
    return art::GunPortPositions(*dims, design.broadside_barrels, left);
  }
  std::vector<Vec3> ports;
  const float side = left ? -1.0f : 1.0f;
  const float usable = design.hull.z * 0.6f;
  const int n = design.broadside_barrels;
  for (int i = 0; i < n; ++i) {
    const float z =
        n > 1 ? usable * (0.5f - static_cast<float>(i) / static_cast<float>(n - 1)) : 0.0f;
    ports.push_back({side * design.hull.x * 0.5f, design.hull.y * 0.5f, z});
  }
  return ports;
}

// The arrow on the water where the captain last ordered the ship to turn, pointing away from
// the ship.
GameObject* BuildHeadingMarker(World& world, GameObject* root) {
  GameObject* flag = Child(world, root, ship_parts::kDirectionFlag, Vec3::zero());
  flag->AddComponent<DirectionPointer>();
  flag->AddComponent<HeadingMarkerFacing>()->Ship = root;
  GameObject* arrow = Child(world, flag, ship_parts::kHeadingArrow, Vec3::zero());
  arrow->transform().SetLocalScale(Vec3::one() * kHeadingMarkerLength);
  arrow->AddComponent<MeshFilter>(art::HeadingMarkerMesh());
  auto* renderer = arrow->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(art::VertexColorMaterial(world));
  renderer->SetCastShadows(false);
  flag->SetActive(false);
  return flag;
}

// A broadside group looks out over its side; its barrels stand along the hull.
void BuildBroadside(World& world, GameObject* root, const ShipDesign& design, bool left) {
  const float side = left ? -1.0f : 1.0f;
  GameObject* group = Child(world, root, left ? ship_parts::kLeftGuns : ship_parts::kRightGuns,
                            {side * design.hull.x * 0.5f, design.hull.y * 0.5f, 0.0f});
  group->transform().SetLocalEulerAngles({0.0f, side * 90.0f, 0.0f});
  auto* gun = group->AddComponent<Gun>();
  gun->ThisGun = left ? Gun::GunType::LeftGuns : Gun::GunType::RightGuns;
  gun->CannonBall = ball_prefabs::kBallShortRange;
  GameObject* pivot = Child(world, group, ship_parts::kGunCamPivot, Vec3::zero());
  gun->GunCameraPivot = pivot;
  gun->PlaceForCamera = Child(world, pivot, ship_parts::kCameraPlace, design.broadside_camera);
  gun->PlaceForCamera->transform().SetLocalEulerAngles({kBroadsideCameraPitch, 0.0f, 0.0f});
  Aim(*gun, design.broadside_aim);
  // Barrels from bow to stern, each in its gun port: the hull narrows towards bow and stern, so
  // the ports there sit inboard of the group, which stands at the widest beam.
  const Quat to_group = Quat::Inverse(group->transform().localRotation());
  const Vec3 group_position = group->transform().localPosition();
  const std::vector<Vec3> ports = BroadsidePorts(design, left);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    gun->Guns.push_back(
        Barrel(world, group, static_cast<int>(i), to_group * (ports[i] - group_position)));
  }
  // The ribbons that show where the group's balls will fall, once the barrels stand.
  AddBroadsideAimPath(world, *gun, *pivot);
  gun->SetDamage(kBroadsideDamage);
  gun->SetMaxRange(kBroadsideRange);
  gun->SetRateOfFire(kBroadsideReload);
}

}  // namespace

GameObject* BuildShip(World& world, const ShipDesign& design, bool is_ai) {
  const std::string resource =
      is_ai ? std::string(kAiPrefix) + std::string(design.name) : std::string(design.name);
  GameObject* root = world.CreateObject(resource);
  // Kinematic: the ship moves itself, and its hull is told when it touches ships and rocks.
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  root->AddComponent<net::NetworkView>();
  auto* ship = root->AddComponent<ShipController>();
  root->AddComponent<ShipGameStats>();
  root->AddComponent<GunRPC>();

  GameObject* hull = Child(world, root, ship_parts::kHull, {0.0f, design.hull.y * 0.5f, 0.0f});
  auto* box = hull->AddComponent<BoxCollider>(Vec3::zero(), design.hull);
  box->SetIsTrigger(true);
  hull->SetTag("Ship");

  ship->IsAi = is_ai;
  ship->MyDamegaReward = design.MyDamegaReward;
  ship->SetSpeed(design.Speed);
  ship->SetRotationSpeed(design.RotationSpeed);
  ship->SetHealth(design.Health);
  ship->SetCurentHealth(design.Health);
  ship->DirectionForward =
      Child(world, root, ship_parts::kDirectionForward, {0.0f, 0.0f, kDirectionForwardDistance});
  ship->DirectionFlag = BuildHeadingMarker(world, root);
  ship->ShipWavesPoint =
      Child(world, root, ship_parts::kShipWavesPoint, {0.0f, 0.0f, design.hull.z * 0.5f});
  ship->Flames = Child(world, root, ship_parts::kFlames, {0.0f, design.hull.y, 0.0f});
  // A child of the hull's root, so that it turns with the ship's heading.
  GameObject* target =
      Child(world, root, ship_parts::kTargetPoint, {0.0f, design.hull.y * 0.5f, 0.0f});
  target->SetTag("TargetPoint");
  // Captain's name and health bar float over every ship but the player's own.
  GameObject* label_point =
      Child(world, root, ship_parts::kLabelPoint, {0.0f, design.hull.y + 6.0f, 0.0f});
  root->AddComponent<GuiFollow>()->ParentP = label_point;

  BuildDeckGun(world, root, design);
  BuildBroadside(world, root, design, true);
  BuildBroadside(world, root, design, false);
  // After the guns: the art puts a barrel on every cannon.
  art::AttachShipArt(world, *root, resource, design.broadside_barrels);
  // Before the presentation, so that another captain's ship loses its shadow with its looks.
  AttachShipShadow(world, *root, design.hull.z);
  AttachShipPresentation(world, *root, resource);

  const int ship_layer = world.layers().NameToLayer("Ship");
  if (ship_layer >= 0) root->SetLayerRecursively(ship_layer);
  return root;
}

void RegisterShipPrefabs(World& world) {
  for (const ShipDesign& design : ShipDesigns()) {
    const ShipDesign* entry = &design;
    world.prefabs().Register(std::string(design.name),
                             [entry](World& w) { return BuildShip(w, *entry, false); });
    world.prefabs().Register(std::string(kAiPrefix) + std::string(design.name),
                             [entry](World& w) { return BuildShip(w, *entry, true); });
  }
}

}  // namespace bs
