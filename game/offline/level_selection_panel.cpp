/*
 * Builds the campaign menu in code: a hidden panel, one numbered button per level with a lock
 * image on it, a back button and the loading cover. The locks and the cover are handed to the
 * LevelSelection component, whose lock order has to match the level indices that the buttons pass
 * to it.
 */
#include "game/offline/level_selection_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/offline/level_selection.h"

namespace bs {
namespace {

constexpr int kPerRow = 5;
const Color kPanelColor{0.05f, 0.08f, 0.14f, 0.92f};
const Color kLockColor{0.1f, 0.1f, 0.1f, 0.8f};
const Color kCoverColor{0.0f, 0.0f, 0.0f, 0.85f};

}  // namespace

LevelSelection* BuildLevelSelectionPanel(World& world, GameObject& canvas, int level_count) {
  World::BuildScope build(world);
  GameObject& panel =
      ui::CreateImage(world, "LevelSelection", &canvas, {0, 0}, {1000, 560}, kPanelColor)
          ->gameObject();
  // Hidden before the component is added, so that OnEnable waits for the first showing, when the
  // locks are in the list.
  panel.SetActive(false);
  ui::CreateText(world, "Heading", &panel, "CAMPAIGN", {0, 220}, {600, 70});
  auto* selection = panel.AddComponent<LevelSelection>();
  for (int level = 0; level < level_count; ++level) {
    // Level index 7 falls in column 2 of row 1, which puts its button at x = -320 + 320 = 0 and y
    // = 90 - 160 = -70.
    const float x = -320.0f + 160.0f * static_cast<float>(level % kPerRow);
    const float y = 90.0f - 160.0f * static_cast<float>(level / kPerRow);
    Button* button = ui::CreateButton(world, "Level " + std::to_string(level + 1), &panel,
                                      std::to_string(level + 1), {x, y}, {120, 120});
    // The index is captured by value, so each button keeps its own level after the loop has moved
    // on.
    button->onClick().AddListener([selection, level] { selection->LoadSelectedLevel(level); });
    Image* lock =
        ui::CreateImage(world, "Lock", &button->gameObject(), {0, 0}, {120, 120}, kLockColor);
    ui::CreateText(world, "Text", &lock->gameObject(), "LOCKED", {}, {120, 40});
    selection->levellocks.emplace_back(&lock->gameObject());
  }
  ui::CreateButton(world, "Back", &panel, "BACK", {0, -230}, {200, 60})
      ->onClick()
      .AddListener([&panel] { panel.SetActive(false); });
  GameObject& cover =
      ui::CreateImage(world, "LoadingAdImage", &panel, {0, 0}, {1280, 720}, kCoverColor)
          ->gameObject();
  ui::CreateText(world, "Text", &cover, "LOADING", {}, {400, 80});
  cover.SetActive(false);
  selection->loadingAdImage = &cover;
  return selection;
}

}  // namespace bs
