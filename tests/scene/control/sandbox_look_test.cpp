/*
 * Loads the Sandbox scene into a fresh world, lets a second pass, and checks what the player sees:
 * the labels over the other ships, the player's hull bar, the words on the gun buttons and the
 * rocks. Each test builds its own Sandbox, so damage dealt in one cannot change another. Ships are
 * reached through GameData, buttons by object name and rocks by tag.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/control/gui_follow.h"
#include "game/core/game_data.h"
#include "game/ships/ship_controller.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

struct Sandbox {
  Sandbox() {
    RegisterGame(world);
    // A constructor cannot hold an ASSERT macro, so a failed load is only recorded here and the
    // test body still runs.
    EXPECT_TRUE(world.scenes().LoadScene("Sandbox"));
    world.StepSeconds(1.0f);
  }
  World world;
};

TEST(SandboxLook, EveryOtherShipWearsItsCaptainsLabelAndThePlayersOwnShipNone) {
  Sandbox sandbox;
  GameData& data = GameData::Of(sandbox.world);
  ASSERT_NE(data.MY_SHIP, nullptr);
  const GuiFollow* own = data.MY_SHIP->GetComponent<GuiFollow>();
  ASSERT_NE(own, nullptr);
  // The player's ship carries the component too; what marks it as unlabelled is the empty
  // guiGraph.
  EXPECT_FALSE(own->guiGraph);
  int labelled = 0;
  for (GameObject* ship : data.ALL_SHIPS) {
    if (ship == data.MY_SHIP) continue;
    const GuiFollow* label = ship->GetComponent<GuiFollow>();
    ASSERT_NE(label, nullptr) << ship->name();
    ASSERT_TRUE(label->guiGraph) << ship->name();
    ASSERT_TRUE(label->PlayerNameTxt) << ship->name();
    EXPECT_FALSE(label->PlayerNameTxt->text().empty()) << ship->name();
    // The label hangs above the masts' foot, not at the waterline.
    EXPECT_GT(label->ParentP->transform().position().y, ship->transform().position().y);
    // Hits on the ship shorten the bar under its name.
    EXPECT_EQ(ship->GetComponent<ShipController>()->HealthBar.get(), label->HealthBar.get());
    ++labelled;
  }
  // The scene has five ships and the player's is skipped, so four must be counted; without this an
  // empty ship list would pass.
  EXPECT_EQ(labelled, 4);
}

TEST(SandboxLook, ThePlayersHullBarOnTheScreenShortensWithDamage) {
  Sandbox sandbox;
  auto* ship = GameData::Of(sandbox.world).MY_SHIP->GetComponent<ShipController>();
  Image* bar = ship->HealthBar.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->gameObject().name(), "Health");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  ship->ApplyDamage(10, 0);
  // The expected fill comes from the ship's own health figures, so the test does not depend on how
  // much hull a hit of 10 removes.
  EXPECT_FLOAT_EQ(bar->fillAmount(),
                  static_cast<float>(ship->CurentHealth()) / static_cast<float>(ship->Health()));
  EXPECT_LT(bar->fillAmount(), 1.0f);
}

TEST(SandboxLook, TheGunAndShootButtonsSayWhatTheyDo) {
  Sandbox sandbox;
  struct Case {
    const char* button;
    const char* label;
  };
  for (const Case c : {Case{"ButtonLongRange", "FIRE"}, Case{"LongRangBtn", "DECK GUN"},
                       Case{"ShortRangeLeftBtn", "LEFT"}, Case{"ShortRangeRightBtn", "RIGHT"}}) {
    GameObject* button = sandbox.world.Find(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    Transform* text = button->transform().Find("Text");
    ASSERT_NE(text, nullptr) << c.button;
    EXPECT_EQ(text->gameObject().GetComponent<Text>()->text(), c.label);
  }
}

TEST(SandboxLook, TheRocksAreDrawnAndSolid) {
  Sandbox sandbox;
  const auto rocks = sandbox.world.FindObjectsWithTag("Mountain");
  ASSERT_EQ(rocks.size(), 3u);
  for (GameObject* rock : rocks) {
    EXPECT_NE(rock->GetComponent<MeshRenderer>(), nullptr) << rock->name();
    EXPECT_NE(rock->GetComponent<MeshCollider>(), nullptr) << rock->name();
  }
}

}  // namespace
}  // namespace bs
