/*
 * Checks how a ship is presented: which components run on the local ship and on the others, the
 * shadow under the hull, the hiding of distant ships, the rope sound and the rank flag. Two tests
 * load a whole scene and examine its spawned ships. The others build just the objects a component
 * needs, wire its fields before it first runs, then move the ship or camera and step past the
 * component's interval. The expected values follow from simple arithmetic on distance, heading or
 * level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/art/shadow_sheet.h"
#include "content/ships/ship_builder.h"
#include "content/ships/ship_presentation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/texture_registry.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/gui_follow.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/core/game_data.h"
#include "game/effects/my_lod.h"
#include "game/effects/ship_network_spliter.h"
#include "game/effects/ship_shadow.h"
#include "game/effects/show_flag.h"
#include "game/effects/sound_ship_ropes.h"
#include "game/ships/ship_controller.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A missing component counts as off, so a false result accepts both a disabled component and an
// absent one.
bool On(const Component* c) {
  return c != nullptr && c->isActiveAndEnabled();
}

TEST(ShipSplit, TheLocalShipGetsItsCameraAndRopeSoundAndTheOthersTheirLabelsAndCulling) {
  World world;
  RegisterGame(world);
  ASSERT_TRUE(world.scenes().LoadScene("Sandbox"));
  // A second of play lets the ships spawn and their components be switched before they are
  // examined.
  world.StepSeconds(1.0f);
  GameData& data = GameData::Of(world);
  ASSERT_NE(data.MY_SHIP, nullptr);
  ASSERT_EQ(data.ALL_SHIPS.size(), 5u);
  for (GameObject* ship : data.ALL_SHIPS) {
    const std::string name = ship->name();
    auto* ropes = ship->GetComponent<SoundShipRopes>();
    ASSERT_NE(ropes, nullptr) << name;
    AudioSource* creak = ropes->aSource.get();
    ASSERT_NE(creak, nullptr) << name;
    // The path goes down two levels, from the gun to its range circle. The circle must exist on
    // all the ships, but it is required to be hidden only on those that are not local.
    Transform* range = ship->transform().Find("LongRangeGun/MaxRange");
    ASSERT_NE(range, nullptr) << name;
    if (ship == data.MY_SHIP) {
      EXPECT_TRUE(On(ship->GetComponent<HUDController>())) << name;
      EXPECT_TRUE(On(ship->GetComponent<MyCamera>())) << name;
      EXPECT_TRUE(On(ropes)) << name;
      EXPECT_TRUE(creak->isPlaying() && creak->loop()) << name;
      EXPECT_FALSE(On(ship->GetComponent<GuiFollow>())) << name << " carries no label";
      EXPECT_FALSE(On(ship->GetComponent<MyLOD>())) << name << " is always drawn";
    } else {
      EXPECT_TRUE(On(ship->GetComponent<GuiFollow>())) << name;
      EXPECT_TRUE(On(ship->GetComponent<MyLOD>())) << name;
      EXPECT_FALSE(On(ropes)) << name;
      EXPECT_FALSE(creak->isPlaying()) << name;
      EXPECT_FALSE(range->gameObject().activeSelf()) << name << " shows no range circle";
    }
  }
}

TEST(ShipShadow, EveryShipCarriesItsOwnShadowOnTheWaterThatOthersLoseWithTheirLooks) {
  World world;
  RegisterGame(world);
  ASSERT_TRUE(world.scenes().LoadScene("Sandbox"));
  world.StepSeconds(1.0f);
  GameData& data = GameData::Of(world);
  ASSERT_EQ(data.ALL_SHIPS.size(), 5u);
  // Collects the material addresses seen so far; insert reports false for a repeated one. The
  // shadow's image is chosen through the material's texture offset, so ships sharing a material
  // would all show the same heading.
  std::set<const Material*> materials;
  for (GameObject* ship : data.ALL_SHIPS) {
    const std::string name = ship->name();
    auto* shadow = ship->GetComponent<ShipShadow>();
    ASSERT_NE(shadow, nullptr) << name;
    GameObject* plane = shadow->ShadowPlane.get();
    ASSERT_NE(plane, nullptr) << name;
    EXPECT_EQ(plane->transform().parent(), &ship->transform()) << name;
    EXPECT_EQ(plane->name(), ship_parts::kShadowPlane);
    EXPECT_TRUE(plane->GetComponentsInChildren<Collider>(true).empty()) << name << " is felt";
    // Just above the water, under the hull, lying flat in its one orientation.
    EXPECT_GT(plane->transform().position().y, ship->transform().position().y) << name;
    EXPECT_LT(plane->transform().position().y, ship->transform().position().y + 0.5f) << name;
    // This is the world rotation, not the local one, so it holds only if the plane does not turn
    // with its parent ship.
    EXPECT_TRUE(plane->transform().rotation() == Quat::Euler(0, ShipShadow::kPlaneYaw, 0));
    auto* renderer = plane->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << name;
    EXPECT_TRUE(renderer->isActiveAndEnabled()) << name;
    const Material* sheet = renderer->sharedMaterial().get();
    ASSERT_NE(sheet, nullptr) << name;
    EXPECT_EQ(sheet->mainTexture(), art::kShadowSheetName) << name;
    EXPECT_TRUE(sheet->transparent()) << name;
    // The sheet is six images wide, so a scale of one sixth shows a single column.
    EXPECT_NEAR(sheet->mainTextureScale().x, 1 / 6.0f, 1e-6f) << name;
    EXPECT_TRUE(materials.insert(sheet).second) << name << " shares another ship's image";
    const auto& culled = ship->GetComponent<MyLOD>()->Graphics;
    // Compares renderer addresses. Being in this list is what makes the shadow vanish and return
    // together with the hull.
    const bool in_lod = std::any_of(culled.begin(), culled.end(),
                                    [&](const Ref<Renderer>& r) { return r.get() == renderer; });
    EXPECT_TRUE(in_lod) << name << " keeps its shadow beyond its view distance";
  }
  EXPECT_NE(TextureRegistry::Of(world).Find(art::kShadowSheetName), nullptr);
}

// A ship-like object at a distance from the camera, with two renderers switched by MyLOD.
struct LodScene {
  World world;
  GameObject* ship = nullptr;
  MyLOD* lod = nullptr;
  MeshRenderer* hull = nullptr;
  MeshRenderer* sails = nullptr;

  explicit LodScene(float distance) {
    // The scope stays open to the end of the constructor, when the view distance, the renderer
    // list and the position are all set. The first distance check can then be read without a step.
    World::BuildScope scope(world);
    GameObject* camera = world.CreateObject("Main Camera");
    // The camera is found by this tag. It is left at its default position, so the ship's z is its
    // distance from the camera.
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    ship = world.CreateObject("Ship");
    hull = world.CreateObject("Hull", ship)->AddComponent<MeshRenderer>();
    sails = world.CreateObject("Sails", ship)->AddComponent<MeshRenderer>();
    lod = ship->AddComponent<MyLOD>();
    lod->ViewDistance = kShipViewDistance;
    lod->Graphics = {Ref<Renderer>(hull), Ref<Renderer>(sails)};
    At(distance);
  }
  void At(float distance) { ship->transform().SetPosition({0, 0, distance}); }
};

TEST(ShipLod, AFarShipIsDrawnOnlyNearerThanItsViewDistance) {
  struct Case {
    float distance;
    bool drawn;
  };
  const float v = kShipViewDistance;
  // The limit itself counts as out of view: 0.01 m nearer is drawn, exactly the view distance is
  // not.
  for (const Case c : {Case{0.0f, true}, Case{v - 0.01f, true}, Case{v, false},
                       Case{v + 1.0f, false}, Case{v * 3.0f, false}}) {
    LodScene scene(c.distance);
    EXPECT_EQ(scene.hull->enabled(), c.drawn) << c.distance;
    EXPECT_EQ(scene.sails->enabled(), c.drawn) << c.distance;
  }
}

TEST(ShipLod, AShipSailingOutOfViewVanishesWithinAFifthOfASecondAndComesBack) {
  LodScene scene(kShipViewDistance - 10.0f);
  ASSERT_TRUE(scene.hull->enabled());
  scene.At(kShipViewDistance + 1.0f);
  // One frame more than the interval, so a check falls inside the wait wherever the timer stood
  // when the ship moved.
  scene.world.StepSeconds(MyLOD::kCheckInterval + kFrame);
  EXPECT_FALSE(scene.hull->enabled());
  EXPECT_FALSE(scene.sails->enabled());
  scene.At(kShipViewDistance - 1.0f);
  scene.world.StepSeconds(MyLOD::kCheckInterval + kFrame);
  EXPECT_TRUE(scene.hull->enabled());
  EXPECT_TRUE(scene.sails->enabled());
}

TEST(ShipShadow, EachTenDegreesOfHeadingShowsItsOwnImageOfTheSheet) {
  // Pairs a heading with the texture offset it must give and the sheet cell that offset must lead
  // back to.
  struct Case {
    float yaw;
    float x;  // texture offset
    float y;
    int column;
    int row;
  };
  // a = 36 - whole degrees / 10; the image sits in column 5 - a mod 6, row a / 6 (row 6 wraps
  // to the first).
  const Case cases[] = {
      {0.0f, 0.83f, 1.0f, 5, 0},
      {9.99f, 0.83f, 1.0f, 5, 0},
      {10.0f, 5 - 35 / 6.0f + 0.83f, 5 / 6.0f, 0, 5},
      {19.9f, 5 - 35 / 6.0f + 0.83f, 5 / 6.0f, 0, 5},
      {20.0f, 5 - 34 / 6.0f + 0.83f, 5 / 6.0f, 1, 5},
      {60.0f, 5 - 30 / 6.0f + 0.83f, 5 / 6.0f, 5, 5},
      {70.0f, 4 - 29 / 6.0f + 0.83f, 4 / 6.0f, 0, 4},
      {180.0f, 3 - 18 / 6.0f + 0.83f, 3 / 6.0f, 5, 3},
      {355.0f, 0 - 1 / 6.0f + 0.83f, 0.0f, 4, 0},
      {359.9f, 0 - 1 / 6.0f + 0.83f, 0.0f, 4, 0},
      {350.0f, 0 - 1 / 6.0f + 0.83f, 0.0f, 4, 0},
      {349.99f, 0 - 2 / 6.0f + 0.83f, 0.0f, 3, 0},
  };
  for (const Case& c : cases) {
    // Take 70 degrees: a = 36 - 7 = 29, so the column is 5 - 29 mod 6 = 0 and the row 29 / 6 = 4.
    // The offset is x = 4 - 29/6 + 0.83, about -0.003, and y = 4/6. The slightly negative x must
    // still be read as column 0.
    const Vec2 offset = ShipShadow::SheetOffset(c.yaw, 6, 6);
    EXPECT_NEAR(offset.x, c.x, 1e-5f) << c.yaw;
    EXPECT_NEAR(offset.y, c.y, 1e-5f) << c.yaw;
    // The cell has to be the nearest one: at heading 0 the x offset is 0.83, and 0.83 * 6 = 4.98,
    // which plain truncation would turn into column 4 instead of 5. There y is 1.0, row 6, which
    // wraps to row 0.
    const ShipShadow::Cell cell = ShipShadow::CellAt(offset, 6, 6);
    EXPECT_EQ(cell.column, c.column) << c.yaw;
    EXPECT_EQ(cell.row, c.row) << c.yaw;
  }
}

TEST(ShipShadow, ThePlaneShowsTheHeadingsImageAndKeepsOneOrientation) {
  World world;
  GameObject* ship = world.CreateObject("Ship");
  ship->transform().SetEulerAngles({0, 355, 0});
  GameObject* plane = world.CreateObject("ShadowPlane", ship);
  // The test keeps its own handle to the material, so the scale and offset the component writes
  // can be read here directly.
  auto sheet = std::make_shared<Material>("Unlit");
  plane->AddComponent<MeshRenderer>()->SetSharedMaterial(sheet);
  auto* shadow = ship->AddComponent<ShipShadow>();
  // Set after the component is added but before the first step, which is when the plane is first
  // given its image.
  shadow->ShadowPlane = plane;
  world.Step(kFrame);
  EXPECT_NEAR(sheet->mainTextureScale().x, 1 / 6.0f, 1e-6f);
  EXPECT_NEAR(sheet->mainTextureScale().y, 1 / 6.0f, 1e-6f);
  // Heading 355 gives a = 36 - 35 = 1, one column to the left of the image for heading 0, hence
  // one sixth less than 0.83.
  EXPECT_NEAR(sheet->mainTextureOffset().x, 0.83f - 1 / 6.0f, 1e-5f);
  EXPECT_TRUE(plane->transform().rotation() == Quat::Euler(0, 90, 0));

  ship->transform().SetEulerAngles({0, 5, 0});
  // Heading 5 has no whole ten degrees, so a = 36 and the offset becomes (0.83, 1.0). The extra
  // frame makes sure an update has run since the turn.
  world.StepSeconds(ShipShadow::kInterval + kFrame);
  EXPECT_NEAR(sheet->mainTextureOffset().x, 0.83f, 1e-5f);
  EXPECT_NEAR(sheet->mainTextureOffset().y, 1.0f, 1e-5f);
  EXPECT_TRUE(plane->transform().rotation() == Quat::Euler(0, 90, 0));

  // A sunk ship is hidden and comes back on its respawn: the shadow follows its heading again.
  ship->SetActive(false);
  // A step while hidden lets the deactivation take full effect before the ship returns. The update
  // must then start again by itself, or the offset would stay at the image for heading 5.
  world.Step(kFrame);
  ship->SetActive(true);
  ship->transform().SetEulerAngles({0, 355, 0});
  world.StepSeconds(ShipShadow::kInterval + kFrame);
  EXPECT_NEAR(sheet->mainTextureOffset().x, 0.83f - 1 / 6.0f, 1e-5f);
}

TEST(RopeSound, TheCreakFadesWithTheCamerasDistanceFromTheShip) {
  struct Case {
    float share;  // of the measured distance
    float volume;
  };
  // The volume falls in a straight line from 0.2 at the ship to zero at twice the measured
  // distance: at a share of 1.5 it is 0.2 * (1 - 1.5 / 2) = 0.05. Farther out it stays at zero
  // instead of going negative.
  for (const Case c : {Case{0.0f, 0.2f}, Case{1.0f, 0.1f}, Case{1.5f, 0.05f}, Case{2.0f, 0.0f},
                       Case{3.0f, 0.0f}}) {
    World world;
    GameObject* camera = world.CreateObject("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    GameObject* ship = world.CreateObject("Ship");
    GameObject* deck_gun = world.CreateObject("LongRangeGun", ship);
    GameObject* pivot = world.CreateObject("DeckGunCamPivot", deck_gun);
    // The pivot chain sits at the ship's origin, so the camera place is sqrt(6 * 6 + 8 * 8) = 10 m
    // away. That is the distance the component measures.
    world.CreateObject("CameraPlace", pivot)->transform().SetLocalPosition({0, 6, -8});
    auto* sound = ship->AddComponent<AudioSource>();
    // Switched off beforehand, so finding it enabled later shows that the component turned it on.
    sound->SetEnabled(false);
    // The ship stays inactive until the source is assigned. Showing it again starts the component,
    // and the measured distance can be read at once.
    ship->SetActive(false);
    auto* ropes = ship->AddComponent<SoundShipRopes>();
    ropes->aSource = sound;
    ship->SetActive(true);
    EXPECT_FLOAT_EQ(ropes->maxDistance, 10.0f);
    camera->transform().SetPosition({0, 0, 10.0f * c.share});
    world.StepSeconds(SoundShipRopes::kInterval + kFrame);
    EXPECT_TRUE(sound->enabled());
    EXPECT_NEAR(sound->volume(), c.volume, 1e-5f) << c.share;
  }
}

TEST(RankFlag, TheLevelCompletePanelShowsTheRankOfTheLevelPlayed) {
  struct Case {
    int level;
    int flag;
    const char* title;
  };
  // From level 1 to 9 the flag is level / 2 in whole numbers, so 1 gives 0, 2 and 3 give 1, and 8
  // and 9 give 4. Levels outside that range have no flag, written as -1.
  const Case cases[] = {{0, -1, ""},
                        {1, 0, "Warrior"},
                        {2, 1, "Elite"},
                        {3, 1, "Elite"},
                        {4, 2, "Legend"},
                        {5, 2, "Legend"},
                        {6, 3, "Mythical"},
                        {7, 3, "Mythical"},
                        {8, 4, "Mythical Legend"},
                        {9, 4, "Mythical Legend"},
                        {10, -1, ""},
                        {-1, -1, ""}};
  for (const Case& c : cases) {
    World world;
    Preferences::Of(world).SetInt("SelectedLevel", c.level);
    GameObject* panel = world.CreateObject("LevelComplete");
    // Hidden until the flags and the title are wired, because the component picks the flag when
    // the panel is shown.
    panel->SetActive(false);
    auto* show = panel->AddComponent<ShowFlag>();
    for (int i = 0; i < 5; ++i) {
      GameObject* flag = world.CreateObject("Flag " + std::to_string(i), panel);
      show->flags.emplace_back(flag);
    }
    // The old text makes a title that was left alone visible: even a level without a rank has to
    // replace it.
    Text* title = ui::CreateText(world, "Title", nullptr, "old", {}, {300, 40});
    show->Title = title;
    panel->SetActive(true);
    for (int i = 0; i < 5; ++i) {
      // With -1 as the expected flag the comparison is false for every i, so all the flags must be
      // off.
      EXPECT_EQ(show->flags[static_cast<std::size_t>(i)]->activeSelf(), i == c.flag)
          << "level " << c.level << " flag " << i;
    }
    EXPECT_EQ(title->text(), c.title) << c.level;
  }
}

}  // namespace
}  // namespace bs
