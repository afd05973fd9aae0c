/*
 * Checks where a ship's label is placed, how it fades with distance and when it is hidden, for
 * labels on a screen canvas, on a world-space canvas and in the tutorial. Each test builds a
 * ScreenScene without the player's ship, puts an object at a chosen point before the camera and
 * steps a frame, in which the label component does its work. It then reads the label's active
 * state, alpha or position. Positions and references must be set before that step, or the values
 * read belong to the earlier state.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/ai_ship_tutorial.h"
#include "game/control/gui_follow.h"
#include "game/control/level_canvas.h"
#include "game/control/ui_ship.h"
#include "game/ships/ship_labels.h"
#include "tests/scene/control_screen/screen_scene.h"

namespace bs::screentest {
namespace {

// The main camera stands at the origin and looks along +z.
ScreenSetup NoShip(int width = 1280, int height = 720) {
  ScreenSetup setup;
  // Without the player's ship no MyCamera is added, so the camera stays at the origin and a test's
  // coordinates are also offsets from it.
  setup.with_ship = false;
  setup.screen_width = width;
  setup.screen_height = height;
  return setup;
}

// Sets the position before the component is added and steps one frame, after which guiGraph is
// normally set. It stays empty when a campaign level has no LevelCanvas service. The ship object
// owns the returned component.
GuiFollow* LabelledShip(ScreenScene& scene, Vec3 at) {
  GameObject* ship = scene.world.CreateObject("Other Ship");
  ship->transform().SetPosition(at);
  auto* label = ship->AddComponent<GuiFollow>();
  scene.world.Step(kFrame);
  return label;
}

// Tests guiGraph first because it can be empty, and reads the state in the hierarchy, so an
// inactive parent also counts as hidden.
bool LabelShown(const GuiFollow& label) {
  return label.guiGraph && label.guiGraph->gameObject().activeInHierarchy();
}

struct FadeCase {
  const char* what;
  Vec3 at;
  bool shown;
  // Read only when shown is true; the hidden cases carry 0 as a filler.
  float alpha;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
  *os << c.what;
}

class LabelFade : public testing::TestWithParam<FadeCase> {};

// Between 250 and 500 the alpha falls in a straight line, (500 - distance) / 250: 375 gives 125 /
// 250 = 0.5 and 499 gives 1 / 250 = 0.004. At 500 the label object is switched off, not just
// transparent. The points at z = -50 and x = 40 are near enough for full alpha, yet stay hidden
// because they do not lie in front of the camera.
TEST_P(LabelFade, FullyVisibleTo250FadingTo500AndHiddenBehindTheCamera) {
  const FadeCase& c = GetParam();
  ScreenScene scene(NoShip());
  GuiFollow* label = LabelledShip(scene, c.at);
  ASSERT_TRUE(label->guiGraph);
  EXPECT_EQ(LabelShown(*label), c.shown);
  if (c.shown) {
    EXPECT_NEAR(label->uiShipGroup->alpha(), c.alpha, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelFade,
                         testing::Values(FadeCase{"Near", {0, 0, 100}, true, 1.0f},
                                         FadeCase{"At250Opaque", {0, 0, 250}, true, 1.0f},
                                         FadeCase{"At375Half", {0, 0, 375}, true, 0.5f},
                                         FadeCase{"JustInside500", {0, 0, 499}, true, 0.004f},
                                         FadeCase{"At500Hidden", {0, 0, 500}, false, 0.0f},
                                         FadeCase{"BehindTheCameraNear", {0, 0, -50}, false, 0.0f},
                                         FadeCase{"BesideTheCamera", {40, 0, 0}, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

struct ScreenCase {
  const char* what;
  int width, height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.what << ' ' << c.width << 'x' << c.height;
}

class LabelPlace : public testing::TestWithParam<ScreenCase> {};

TEST_P(LabelPlace, MapsTheProjectedPixelToCanvasUnitsOnEachAxis) {
  const ScreenCase& c = GetParam();
  ScreenScene scene(NoShip(c.width, c.height));
  // Off centre by a different amount on each axis, so swapped or unscaled axes would give a wrong
  // place.
  const Vec3 at{30, 20, 100};
  GuiFollow* label = LabelledShip(scene, at);
  const Vec3 pixel = scene.camera->GetComponent<Camera>()->WorldToScreenPoint(at);
  const Vec2 canvas = label->guiGraph->rootCanvas()->size();
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  // Scale is canvas units per pixel, kept separately for x and y.
  EXPECT_FLOAT_EQ(label->scale.x, canvas.x / w);
  EXPECT_FLOAT_EQ(label->scale.y, canvas.y / h);
  // Anchored positions count from the canvas centre, so half the screen is taken off before
  // scaling. On a screen 1000 pixels wide with a canvas of 720 units, pixel 750 would map to (750
  // - 500) * 720 / 1000 = 180.
  EXPECT_NEAR(label->guiGraph->anchoredPosition().x, (pixel.x - w / 2) * canvas.x / w, 1e-3f);
  EXPECT_NEAR(label->guiGraph->anchoredPosition().y, (pixel.y - h / 2) * canvas.y / h, 1e-3f);
  // The label's centre lies on the ship's projected pixel.
  const Vec2 centre = label->guiGraph->screenPosition();
  // Goes the other way, from canvas units back to pixels, so it also catches a wrong anchor or
  // pivot.
  EXPECT_NEAR(centre.x, pixel.x, 0.05f);
  EXPECT_NEAR(centre.y, pixel.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelPlace,
                         testing::Values(ScreenCase{"Reference", 1280, 720},
                                         ScreenCase{"TallPhone", 720, 1600},
                                         ScreenCase{"Square", 1000, 1000}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ShipLabel, DrawnBehindTheScreenAndGoneWithItsShip) {
  ScreenScene scene(NoShip());
  GuiFollow* label = LabelledShip(scene, {0, 0, 100});
  RectTransform* rect = label->guiGraph.get();
  // The first sibling is drawn first, which puts the label under the rest of the canvas.
  EXPECT_EQ(rect->transform().GetSiblingIndex(), 0);
  // The id is kept because rect must not be used once the label is destroyed.
  const std::uint64_t label_id = rect->gameObject().instanceId();

  GameObject& ship = label->gameObject();
  ship.SetActive(false);
  // Checked before any step: deactivating the ship hides its label at once, and the next frame
  // must not bring it back.
  EXPECT_FALSE(rect->gameObject().activeInHierarchy());
  scene.world.Step(kFrame);
  EXPECT_FALSE(rect->gameObject().activeInHierarchy());
  ship.SetActive(true);
  scene.world.Step(kFrame);
  EXPECT_TRUE(rect->gameObject().activeInHierarchy());

  scene.world.Destroy(&ship);
  // The label hangs on the canvas and not under the ship, so it does not go as the ship's child;
  // two frames are allowed for both to disappear.
  scene.world.Step(kFrame);
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.world.FindById(label_id), nullptr);
}

TEST(ShipLabel, ShipsFillTheBarAndTheNameThroughTheirLabel) {
  ScreenScene scene(NoShip());
  GuiFollow* label = LabelledShip(scene, {0, 0, 100});
  ShipLabels* labels = scene.world.Find<ShipLabels>();
  ASSERT_TRUE(labels);
  labels->SetName(label->gameObject(), "Nina");
  EXPECT_EQ(label->PlayerNameTxt->text(), "Nina");
  EXPECT_EQ(labels->HealthBar(label->gameObject()), label->HealthBar.get());
  GameObject* unlabelled = scene.world.CreateObject("Rock");
  // A ship object without a label gives null, so callers of HealthBar have to allow for it.
  EXPECT_EQ(labels->HealthBar(*unlabelled), nullptr);
}

TEST(ShipLabel, AStartDisabledLabelNeverShows) {
  ScreenScene scene(NoShip());
  GameObject* ship = scene.world.CreateObject("Own Ship");
  // An enabled label would show at full alpha here, so only the disabled component can account for
  // its staying hidden.
  ship->transform().SetPosition({0, 0, 100});
  auto* label = ship->AddComponent<GuiFollow>();
  label->SetEnabled(false);
  scene.world.StepFrames(3);
  // The label's graphic is created even though the component is disabled before its first frame.
  ASSERT_TRUE(label->guiGraph);
  EXPECT_FALSE(LabelShown(*label));
}

TEST(ShipLabel, CampaignLevelLabelsGoOnTheBattleControllersCanvas) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named);
    ScreenSetup setup = NoShip();
    setup.level_screen = true;
    ScreenScene scene(setup);
    // Made in both runs, so the run without the service shows that labels do not find this canvas
    // by its name.
    Canvas* main_canvas = ui::CreateCanvas(scene.world, "maincanvas");
    struct LevelController final : LevelCanvas {
      Canvas* canvas = nullptr;
      Canvas* maincanvas() const override { return canvas; }
    };
    // Must come before LabelledShip, whose frame is the one in which the label looks for its
    // canvas.
    if (named) scene.world.services().Emplace<LevelCanvas, LevelController>().canvas = main_canvas;
    GuiFollow* label = LabelledShip(scene, {0, 0, 100});
    if (!named) {
      EXPECT_FALSE(label->guiGraph);
      continue;
    }
    ASSERT_TRUE(label->guiGraph);
    EXPECT_EQ(label->guiGraph->rootCanvas(), main_canvas);
    EXPECT_TRUE(LabelShown(*label));
  }
}

struct WorldLabelCase {
  float distance;
  float alpha;
};

// Here the alpha is (400 - distance) / 200, so 300 gives 0.5. At 400 the canvas stays active with
// alpha 0, whereas the screen label is switched off at its limit.
TEST(WorldSpaceShipLabel, FacesTheCameraAndFadesFrom200To400) {
  for (const WorldLabelCase& c : {WorldLabelCase{150, 1.0f}, WorldLabelCase{200, 1.0f},
                                  WorldLabelCase{300, 0.5f}, WorldLabelCase{400, 0.0f}}) {
    SCOPED_TRACE(c.distance);
    ScreenScene scene(NoShip());
    GameObject* ship = scene.world.CreateObject("Ship");
    Canvas* canvas = ui::CreateCanvas(scene.world, "UiShip");
    canvas->SetRenderMode(Canvas::RenderMode::kWorldSpace);
    canvas->gameObject().AddComponent<CanvasGroup>();
    // Starts inactive, so the later check proves that UI_Ship switched it on.
    canvas->gameObject().SetActive(false);
    canvas->transform().SetParent(&ship->transform());
    ship->transform().SetPosition({100, 0, 0});
    // Set after the ship has moved, since moving the parent would carry the canvas along. The ship
    // stays 100 from the camera in each case, so the expected fade can only come from the canvas's
    // own distance.
    canvas->transform().SetPosition({0, 0, c.distance});
    auto* label = ship->AddComponent<UI_Ship>();
    label->UiShip = &canvas->gameObject();
    scene.world.Step(kFrame);
    EXPECT_TRUE(canvas->gameObject().activeInHierarchy());
    EXPECT_NEAR(label->uiShipGroup->alpha(), c.alpha, 1e-4f);
    const Vec3 forward = canvas->transform().forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
  }
}

TEST(TutorialShipLabel, StaysAtTheCanvasCentreAndHidesLikeTheBattleLabels) {
  ScreenScene scene(NoShip());
  GameObject* target = scene.world.CreateObject("Practice Ship");
  RectTransform* part = ui::CreateElement(scene.world, "TutorialLabel",
                                          scene.world.Find("Battle Canvas"), {0, 0}, {100, 40});
  auto* group = part->gameObject().AddComponent<CanvasGroup>();
  auto* label = target->AddComponent<AiShipTutorial>();
  // This label is given its graphic and group by hand, and both must be set before the first step.
  label->guiGraph = part;
  label->uiShipGroup = group;

  struct Case {
    Vec3 at;
    bool shown;
    float alpha;
  };
  // One scene serves all four cases in turn, so the label also has to go from shown to hidden. The
  // second point is about 117 away and well off centre, yet the label must stay at the canvas
  // centre with full alpha.
  for (const Case& c : {Case{{0, 0, 375}, true, 0.5f}, Case{{-60, 10, 100}, true, 1.0f},
                        Case{{0, 0, -20}, false, 0.0f}, Case{{0, 0, 600}, false, 0.0f}}) {
    target->transform().SetPosition(c.at);
    scene.world.Step(kFrame);
    EXPECT_EQ(part->gameObject().activeInHierarchy(), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(group->alpha(), c.alpha, 1e-4f);
    EXPECT_FLOAT_EQ(part->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(part->anchoredPosition().y, 0.0f);
  }
}

}  // namespace
}  // namespace bs::screentest
