/*
 * Checks the procedural ship art against the ship catalogue and against itself. Dimensions are
 * looked up by ship name, meshes are built from them with a barrel count and an AI flag, and
 * AttachShipArt hangs the result under a ship object in a world. The tests follow that path: table
 * against hit boxes, then mesh validity, hull volume, gun ports and colours, and last how meshes
 * are shared within a world but kept apart between worlds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "content/art/ship_art.h"
#include "content/ships/ship_designs.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "tests/unit/content_art/mesh_checks.h"

namespace bs {
namespace {

using art::ShipDimensions;

// Compares red, green and blue with a small tolerance and leaves alpha out.
bool SameColor(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// Gun ports on one side, told by their colour: each port is a box of twelve faces.
int CountPorts(const Mesh& mesh, bool left) {
  // Only the first corner of each face is looked at, for both colour and side, with negative x as
  // left. The division drops a remainder, so 23 port faces would count as one port.
  int faces = 0;
  const auto& t = mesh.triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    Vec3 p = mesh.vertices()[t[i]];
    if (SameColor(mesh.colors()[t[i]], art::kGunPortColor) && (p.x < 0.0f) == left) ++faces;
  }
  return faces / 12;
}

TEST(ShipArt, EveryShipOfTheCatalogueHasArtMatchingItsHitBox) {
  // Equal sizes together with the lookup of each design below mean that, with distinct names, no
  // art entry is left without a ship.
  ASSERT_EQ(art::ShipDimensionsTable().size(), ShipDesigns().size());
  for (const ShipDesign& entry : ShipDesigns()) {
    const ShipDimensions* ship = art::FindShipDimensions(entry.name);
    ASSERT_NE(ship, nullptr) << entry.name;
    EXPECT_FLOAT_EQ(ship->beam, entry.hull.x) << entry.name;
    EXPECT_FLOAT_EQ(ship->freeboard, entry.hull.y) << entry.name;
    EXPECT_FLOAT_EQ(ship->length, entry.hull.z) << entry.name;
    // The AI name must lead to the very same table entry, not to a copy of it.
    EXPECT_EQ(art::FindShipDimensions(std::string(kAiPrefix) + std::string(entry.name)), ship);
  }
  EXPECT_EQ(art::FindShipDimensions("raft"), nullptr);
  // The prefix with no ship name behind it is not a ship.
  EXPECT_EQ(art::FindShipDimensions("AI_"), nullptr);
}

TEST(ShipArt, ShipMeshesAreValidLowPolyAndSitOnTheWaterline) {
  for (const ShipDimensions& ship : art::ShipDimensionsTable()) {
    for (bool ai : {false, true}) {
      MeshHandle mesh = art::BuildShipMesh(ship, 4, ai);
      const std::string what(ship.name);
      art_checks::ExpectValidMesh(*mesh, what);
      EXPECT_GE(mesh->triangleCount(), 300) << what;
      EXPECT_LE(mesh->triangleCount(), 2000) << what;
      const Bounds& b = mesh->bounds();
      EXPECT_LT(b.min().y, 0.0f) << what << " keel below the water";
      // The top must clear the deck by at least half the mast height: with a freeboard of 2 and a
      // mast of 10 it has to lie above 7.
      EXPECT_GT(b.max().y, ship.freeboard + ship.mast_height * 0.5f) << what << " masts";
      EXPECT_NEAR(b.center.x, 0.0f, 0.05f) << what << " centred across";
      // Parts may overhang the hull, but the whole ship stays under 1.4 times its length.
      EXPECT_LT(b.size().z, ship.length * 1.4f) << what;
    }
  }
}

TEST(ShipArt, HullsAreClosedSolidsFacingOut) {
  for (const ShipDimensions& ship : art::ShipDimensionsTable()) {
    MeshHandle hull = art::BuildHullMesh(ship);
    art_checks::ExpectValidMesh(*hull, std::string(ship.name));
    float volume = art_checks::ClosedVolume(*hull, std::string(ship.name));
    // Fuller than a box of half the beam and length, smaller than the whole box.
    float box = ship.length * ship.beam * (ship.freeboard + ship.draft);
    // With a length of 20, a beam of 6 and 4 from keel to deck the box is 480, so the hull must
    // hold between 144 and 480. A hull wound inside out has a negative volume and fails here as
    // well.
    EXPECT_GT(volume, 0.3f * box) << ship.name;
    EXPECT_LT(volume, box) << ship.name;
  }
}

TEST(ShipArt, ShipTypesDifferAtAGlance) {
  auto table = art::ShipDimensionsTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    Bounds a = art::BuildShipMesh(table[i], 3, false)->bounds();
    // Starting at i + 1 compares each pair once and never a ship with itself.
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      Bounds b = art::BuildShipMesh(table[j], 3, false)->bounds();
      Vec3 d = a.size() - b.size();
      // One clearly different axis is enough, so two ships may share a length if their heights or
      // widths are far apart.
      float apart = std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
      EXPECT_GT(apart, 0.9f) << table[i].name << " and " << table[j].name << " look alike";
      bool rig_differs = table[i].masts != table[j].masts || table[i].sails != table[j].sails ||
                         table[i].forecastle != table[j].forecastle ||
                         table[i].sterncastle != table[j].sterncastle;
      EXPECT_TRUE(rig_differs) << table[i].name << " and " << table[j].name;
      EXPECT_FALSE(SameColor(table[i].hull, table[j].hull)) << table[i].name << table[j].name;
    }
  }
}

TEST(ShipArt, GunPortsMatchTheBarrelCountOnEachSide) {
  const ShipDimensions& ship = *art::FindShipDimensions("empress");
  // Covers no ports at all, a single one, and odd and even rows.
  for (int barrels : {0, 1, 2, 5, 7, 12}) {
    MeshHandle mesh = art::BuildShipMesh(ship, barrels, false);
    EXPECT_EQ(CountPorts(*mesh, true), barrels) << barrels;
    EXPECT_EQ(CountPorts(*mesh, false), barrels) << barrels;
    auto left = art::GunPortPositions(ship, barrels, true);
    auto right = art::GunPortPositions(ship, barrels, false);
    ASSERT_EQ(left.size(), static_cast<std::size_t>(barrels));
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_FLOAT_EQ(left[i].x, -right[i].x);
      EXPECT_FLOAT_EQ(left[i].y, 0.5f * ship.freeboard);
      // Ports stay within the middle 60 percent of the hull: for a length of 20 that is z from -6
      // to 6. The small addition allows for rounding.
      EXPECT_LE(std::abs(left[i].z), 0.3f * ship.length + 1e-4f);
      if (i > 0) {
        // Forward is positive z, so falling values run from the bow towards the stern.
        EXPECT_LT(left[i].z, left[i - 1].z) << "bow to stern";
      }
    }
  }
  // A negative barrel count is treated as no ports.
  EXPECT_EQ(CountPorts(*art::BuildShipMesh(ship, -3, false), true), 0);
}

TEST(ShipArt, AiTwinHasTheSameShapeInOtherSailColours) {
  for (const ShipDimensions& ship : art::ShipDimensionsTable()) {
    MeshHandle own = art::BuildShipMesh(ship, 3, false);
    MeshHandle ai = art::BuildShipMesh(ship, 3, true);
    // Equal vertices in equal order make index i the same corner in both meshes, which the colour
    // counts below rely on.
    ASSERT_EQ(own->vertices(), ai->vertices()) << ship.name;
    int sail = 0, ai_sail = 0;
    for (std::size_t i = 0; i < own->colors().size(); ++i) {
      // Each match adds 1. The counts must agree, and the check for more than 0 keeps two meshes
      // without any sail colour from passing.
      sail += SameColor(own->colors()[i], ship.sail);
      ai_sail += SameColor(ai->colors()[i], ship.ai_sail);
    }
    EXPECT_GT(sail, 0) << ship.name;
    EXPECT_EQ(sail, ai_sail) << ship.name;
    EXPECT_FALSE(SameColor(ship.sail, ship.ai_sail)) << ship.name;
  }
}

TEST(ShipArt, AttachedArtIsSharedByShipsOfOneKindAndArmsTheCannons) {
  World world;
  GameObject* first = world.CreateObject("nina");
  // The cannon sits two levels below the ship, under its holder, so attaching has to look deeper
  // than the direct children.
  GameObject* cannon = world.CreateObject("Cannon", world.CreateObject("Cannon Holder", first));
  GameObject* second = world.CreateObject("nina");
  GameObject* ai = world.CreateObject("AI_nina");

  GameObject* art_a = art::AttachShipArt(world, *first, "nina", 5);
  GameObject* art_b = art::AttachShipArt(world, *second, "nina", 5);
  GameObject* art_ai = art::AttachShipArt(world, *ai, "AI_nina", 5);
  ASSERT_NE(art_a, nullptr);
  ASSERT_NE(art_b, nullptr);
  ASSERT_NE(art_ai, nullptr);
  EXPECT_EQ(art_a->name(), art::kShipArtName);
  EXPECT_EQ(art_a->transform().parent(), &first->transform());
  EXPECT_NE(art_a->GetComponent<MeshRenderer>(), nullptr);
  // Two ships with the same name and barrel count in one world share one mesh handle; the AI twin
  // needs its own because its colours differ.
  EXPECT_EQ(art_a->GetComponent<MeshFilter>()->sharedMesh(),
            art_b->GetComponent<MeshFilter>()->sharedMesh());
  EXPECT_NE(art_a->GetComponent<MeshFilter>()->sharedMesh(),
            art_ai->GetComponent<MeshFilter>()->sharedMesh());
  // The cannon was created bare, so its filter and renderer can only come from attaching the art.
  ASSERT_NE(cannon->GetComponent<MeshFilter>(), nullptr);
  EXPECT_NE(cannon->GetComponent<MeshRenderer>(), nullptr);
}

TEST(ShipArt, EveryWorldHoldsItsOwnMeshOfTheSameShip) {
  World first_world;
  World second_world;
  GameObject* first = first_world.CreateObject("empress");
  GameObject* second = second_world.CreateObject("empress");
  const MeshHandle a = art::AttachShipArt(first_world, *first, "empress", 7)
                           ->GetComponent<MeshFilter>()
                           ->sharedMesh();
  const MeshHandle b = art::AttachShipArt(second_world, *second, "empress", 7)
                           ->GetComponent<MeshFilter>()
                           ->sharedMesh();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->vertices(), b->vertices());
  EXPECT_EQ(a->triangles(), b->triangles());
  EXPECT_EQ(a->name(), b->name());
  // Changing one World's mesh leaves the other's, and those of Worlds to come, alone.
  a->Clear();
  EXPECT_GT(b->vertexCount(), 0);
  World later_world;
  GameObject* later = later_world.CreateObject("empress");
  // This world is built after the clear, so a full mesh here shows that the emptied one was not
  // handed on.
  EXPECT_EQ(art::AttachShipArt(later_world, *later, "empress", 7)
                ->GetComponent<MeshFilter>()
                ->sharedMesh()
                ->vertices(),
            b->vertices());
  GameObject* third = second_world.CreateObject("empress");
  // Within one world the earlier mesh is still reused, by handle and not just by content.
  EXPECT_EQ(art::AttachShipArt(second_world, *third, "empress", 7)
                ->GetComponent<MeshFilter>()
                ->sharedMesh(),
            b);
}

TEST(ShipArt, UnknownShipGetsNoArtAndALogLine) {
  World world;
  GameObject* root = world.CreateObject("raft");
  // An unknown name returns null and leaves the object without children, so callers must check the
  // result.
  EXPECT_EQ(art::AttachShipArt(world, *root, "raft", 2), nullptr);
  EXPECT_EQ(root->transform().childCount(), 0);
  ASSERT_FALSE(world.log().lines().empty());
  EXPECT_NE(world.log().lines().back().text.find("raft"), std::string::npos);
}

}  // namespace
}  // namespace bs
