/*
 * Runs the same checks on the template of each catalogue ship, in its player and its AI form. A
 * test receives a resource name, spawns that ship in a fresh scene and compares the object tree
 * with the ship's design and its art dimensions: parts, tags, barrel counts, muzzle directions,
 * gun ports and meshes. The names come from the design catalogue, so a ship added there is tested
 * without a new case, while a last test pins the number of designs and their registration as
 * prefabs.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/art/ship_art.h"
#include "content/ships/ship_builder.h"
#include "content/ships/ship_designs.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/weapons/gun.h"
#include "tests/scene/ships/ship_scene.h"

namespace bs::shiptest {
namespace {

class ShipTemplate : public testing::TestWithParam<std::string> {};

TEST_P(ShipTemplate, HasItsPartsItsGunGroupsAndItsCatalogueValues) {
  ShipScene scene;
  const std::string resource = GetParam();
  // Searching from position 0 backwards makes this a plain prefix test. Both forms of a ship share
  // one design, so the three characters of "AI_" are cut off before the lookup.
  const bool ai = resource.rfind("AI_", 0) == 0;
  const ShipDesign* design = FindShipDesign(ai ? resource.substr(3) : resource);
  ASSERT_NE(design, nullptr);
  ShipController& ship = scene.Spawn(resource, {0, 0, 0});
  GameObject& root = ship.gameObject();
  EXPECT_EQ(ship.IsAi, ai);
  EXPECT_EQ(ship.MyDamegaReward, design->MyDamegaReward);
  for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
    EXPECT_EQ(collider->tag(), "Ship");
  }
  for (std::string_view part : {ship_parts::kShipWavesPoint, ship_parts::kFlames,
                                ship_parts::kTargetPoint, ship_parts::kLabelPoint}) {
    EXPECT_NE(root.transform().Find(part), nullptr) << part;
  }
  EXPECT_EQ(root.transform().Find(ship_parts::kTargetPoint)->gameObject().tag(), "TargetPoint");
  EXPECT_NE(root.transform().Find("LongRangeGun/DeckGunCamPivot/CameraPlace"), nullptr);
  EXPECT_NE(root.transform().Find("LongRangeGun/MaxRange"), nullptr);

  // Indexed by the numeric value of the gun type, which must therefore stay within 0 to 2, with
  // the deck gun first. A group that is absent leaves 0 and fails against a design that has
  // barrels there.
  int barrels[3] = {};
  for (Gun* gun : root.GetComponentsInChildren<Gun>(true)) {
    barrels[static_cast<int>(gun->ThisGun)] = static_cast<int>(gun->Guns.size());
    EXPECT_TRUE(gun->PlaceForCamera);
    EXPECT_TRUE(gun->GunCameraPivot);
    for (const Ref<GameObject>& barrel : gun->Guns) {
      EXPECT_NE(barrel->transform().Find(Gun::kSpawnPath), nullptr);
    }
  }
  EXPECT_EQ(barrels[0], design->deck_barrels);
  EXPECT_EQ(barrels[1], design->broadside_barrels);
  EXPECT_EQ(barrels[2], design->broadside_barrels);
}

TEST_P(ShipTemplate, NoMuzzleFiresThroughItsOwnHull) {
  ShipScene scene;
  ShipController& ship = scene.Spawn(GetParam(), {0, 0, 0});
  PhysicsWorld& physics = PhysicsWorld::Of(scene.world);
  const LayerMask ships = LayerBit(scene.world.layers().NameToLayer("Ship"));
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    for (const Ref<GameObject>& barrel : gun->Guns) {
      // The muzzle is dereferenced unchecked; HasItsPartsItsGunGroupsAndItsCatalogueValues is the
      // test that reports a barrel without one.
      const Transform& muzzle = *barrel->transform().Find(Gun::kSpawnPath);
      // The scene holds a single ship and the ray sees nothing but the ship layer, so whatever it
      // hits within 300 units is the ship's own hull.
      auto hit = physics.Raycast(muzzle.position(), muzzle.forward(), 300.0f, ships,
                                 QueryTriggers::kCollide);
      EXPECT_FALSE(hit.has_value()) << GetParam() << " " << gun->name() << " " << barrel->name();
    }
  }
}

TEST_P(ShipTemplate, BroadsideBarrelsStandInTheGunPortsDrawnOnItsHull) {
  ShipScene scene;
  const std::string resource = GetParam();
  ShipController& ship = scene.Spawn(resource, {0, 0, 0});
  const art::ShipDimensions* dims = art::FindShipDimensions(resource);
  ASSERT_NE(dims, nullptr);
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    // The deck gun has no ports in the hull, so just the two broadside groups are compared.
    if (gun->ThisGun == Gun::GunType::LongRangeGun) continue;
    const bool left = gun->ThisGun == Gun::GunType::LeftGuns;
    const std::vector<Vec3> ports =
        art::GunPortPositions(*dims, static_cast<int>(gun->Guns.size()), left);
    // Stops the test on a mismatch, because the loop below uses one index for both lists and pairs
    // barrel i with port i.
    ASSERT_EQ(ports.size(), gun->Guns.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
      // The ports are given in the ship's own space, so the barrel's world position is brought
      // there first.
      const Vec3 in_ship =
          ship.transform().InverseTransformPoint(gun->Guns[i]->transform().position());
      EXPECT_LT(Vec3::Distance(in_ship, ports[i]), 1e-4f)
          << gun->name() << " " << gun->Guns[i]->name();
    }
  }
}

TEST_P(ShipTemplate, IsDrawnByItsArtAndEveryCannonShowsABarrel) {
  ShipScene scene;
  ShipController& ship = scene.Spawn(GetParam(), {0, 0, 0});
  Transform* art = ship.transform().Find(art::kShipArtName);
  ASSERT_NE(art, nullptr);
  EXPECT_NE(art->gameObject().GetComponent<MeshFilter>(), nullptr);
  EXPECT_NE(art->gameObject().GetComponent<MeshRenderer>(), nullptr);
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    for (const Ref<GameObject>& barrel : gun->Guns) {
      Transform* cannon = barrel->transform().Find("Cannon Holder/Cannon");
      ASSERT_NE(cannon, nullptr);
      EXPECT_NE(cannon->gameObject().GetComponent<MeshFilter>(), nullptr) << barrel->name();
    }
  }
}

// Gives two names for a design, the plain one and the one with "AI_", so six designs make twelve.
// GoogleTest calls it while registering the tests, before any scene exists, so it must rest on the
// catalogue alone.
std::vector<std::string> AllShipNames() {
  std::vector<std::string> names;
  for (const ShipDesign& design : ShipDesigns()) {
    names.emplace_back(design.name);
    names.push_back("AI_" + std::string(design.name));
  }
  return names;
}

// The resource name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShipTemplate, testing::ValuesIn(AllShipNames()),
                         [](const auto& info) { return info.param; });

TEST(ShipCatalogue, HoldsTheSixShipsAndEveryOneIsRegistered) {
  ShipScene scene;
  // Adding or removing a design means changing this number too.
  ASSERT_EQ(ShipDesigns().size(), 6u);
  for (const std::string& name : AllShipNames()) EXPECT_TRUE(scene.world.prefabs().Has(name));
}

}  // namespace
}  // namespace bs::shiptest
