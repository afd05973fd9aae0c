/*
 * Checks the rectangles that RectTransform and Canvas work out from anchors, pivot, position and
 * size on screens of different shapes. The canvas turns the screen size into a scale factor and a
 * size in canvas units; elements are laid out in those units and then multiplied by the scale to
 * give pixels. Tables cover the ways of matching a screen, and the remaining tests cover nested
 * and scaled parents, conversion from and to the screen, offsets and refused values. The origin is
 * at the bottom left and y goes up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "tests/unit/engine_ui/ui_test_world.h"

namespace bs {
namespace {

struct LayoutCase {
  const char* what;
  Vec2 screen;
  Vec2 reference;
  // 0 takes the scale from the width, 1 from the height, and values in between blend the two.
  float match;
  // The size is the parent's span between the anchors plus size_delta, and the pivot sits at the
  // anchor point plus position. For the bar along the top: width 1280 - 40 = 1240, x = 640 - 620 =
  // 20, y = 720 - 80 = 640.
  Vec2 anchor_min, anchor_max, pivot, position, size_delta;
  float scale;       // expected pixels per canvas unit
  Rect canvas_rect;  // expected, canvas units
};

void ExpectNear(const Rect& actual, const Rect& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

// The scale of the half-matched wide screen: the width ratio is 2, the height ratio 1, and halfway
// between them in log space is 2 to the power 0.5. Must stay above the table, which uses it while
// being initialised.
const float kSqrt2 = std::sqrt(2.0f);

// For the taller screen matched by width, 1280 / 1280 keeps the scale at 1 and the canvas becomes
// 960 high, so the centred element starts at 480 - 50 = 430 instead of 310.
const LayoutCase kLayoutCases[] = {
    {"centred point anchor at the reference resolution",
     {1280, 720},
     {1280, 720},
     0.5f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     1.0f,
     {540, 310, 200, 100}},
    {"same layout on a screen twice as big doubles in pixels",
     {2560, 1440},
     {1280, 720},
     0.5f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     2.0f,
     {540, 310, 200, 100}},
    {"taller screen matched by width keeps the scale and grows the canvas",
     {1280, 960},
     {1280, 720},
     0.0f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     1.0f,
     {540, 430, 200, 100}},
    {"taller screen matched by height scales by the height",
     {1280, 960},
     {1280, 720},
     1.0f,
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     960.0f / 720.0f,
     {10, 20, 100, 50}},
    {"wide screen half matched blends width and height in log space",
     {2560, 720},
     {1280, 720},
     0.5f,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     kSqrt2,
     {10, 10, 2560 / kSqrt2 - 20, 720 / kSqrt2 - 20}},
    {"top-right corner anchor with pivot in the corner",
     {1280, 720},
     {1280, 720},
     0.5f,
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -20},
     {100, 100},
     1.0f,
     {1160, 600, 100, 100}},
    {"bar stretched along the top edge",
     {1920, 1080},
     {1280, 720},
     0.5f,
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {-40, 80},
     1.5f,
     {20, 640, 1240, 80}},
    {"pivot off centre moves the rectangle, not the anchor point",
     {1280, 720},
     {1280, 720},
     0.5f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {100, 40},
     1.0f,
     {640, 320, 100, 40}},
};

TEST(RectLayout, AnchorsPivotAndSizeGiveTheRectangleOnEveryScreen) {
  for (const LayoutCase& c : kLayoutCases) {
    // A new world for each case, so no canvas setting carries over to the next.
    testing::UiTestWorld ui;
    ui.input->SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    ui.canvas->SetReferenceResolution(c.reference);
    ui.canvas->SetMatchWidthOrHeight(c.match);
    RectTransform* rect = ui::CreateElement(ui.world, "Element", ui.root);
    rect->SetAnchors(c.anchor_min, c.anchor_max);
    rect->SetPivot(c.pivot);
    rect->SetAnchoredPosition(c.position);
    rect->SetSizeDelta(c.size_delta);

    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f) << c.what;
    ExpectNear(rect->canvasRect(), c.canvas_rect, 1e-2f, c.what);
    Rect r = c.canvas_rect;
    // The pixel rectangle is the canvas rectangle times the scale. The bar at scale 1.5 goes from
    // (20, 640, 1240, 80) to (30, 960, 1860, 120).
    ExpectNear(rect->screenRect(),
               {r.x * c.scale, r.y * c.scale, r.width * c.scale, r.height * c.scale}, 1e-2f,
               c.what);
    // Whatever the scale, the canvas must cover the screen exactly.
    Vec2 canvas_size = ui.canvas->size();
    EXPECT_NEAR(canvas_size.x * c.scale, c.screen.x, 1e-2f) << c.what;
    EXPECT_NEAR(canvas_size.y * c.scale, c.screen.y, 1e-2f) << c.what;
  }
}

// Expanding fits the whole reference layout on every screen: the limiting side sets the scale
// and the canvas is longer than the reference along the other; a corner-anchored element keeps
// to the screen's corner.
TEST(RectLayout, AnExpandingCanvasFitsTheWholeReferenceOnScreensOfEveryShape) {
  struct ExpandCase {
    const char* what;
    Vec2 screen;
    float scale;
    Vec2 canvas;
  };
  // The scale is the smaller of the two ratios. For 1688 x 780 they are 1.319 and 1.083, so the
  // height decides and the canvas is 1688 / 1.0833 = 1558.15 wide.
  const ExpandCase cases[] = {
      {"16:9", {1280, 720}, 1.0f, {1280, 720}},
      {"2.16:1 scales by the height", {1688, 780}, 780.0f / 720.0f, {1558.1538f, 720}},
      {"4:3 scales by the width", {1024, 768}, 0.8f, {1280, 960}},
      {"upright scales by the width", {780, 1688}, 780.0f / 1280.0f, {1280, 2770.0513f}},
  };
  for (const ExpandCase& c : cases) {
    testing::UiTestWorld ui;
    ui.input->SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    ui.canvas->SetScreenMatchMode(Canvas::ScreenMatchMode::kExpand);
    RectTransform* corner = ui::CreateElement(ui.world, "Corner", ui.root, {-20, 20}, {100, 50});
    // Anchor and pivot both in the bottom-right corner, so the position (-20, 20) is the gap to
    // that corner in canvas units.
    corner->SetAnchors({1, 0}, {1, 0});
    corner->SetPivot({1, 0});
    // Touches the corner of the reference layout exactly: 640 - 580 - 60 = 0 and 360 - 300 - 60 =
    // 0. A canvas smaller than the reference on either side would cut it off.
    RectTransform* edge = ui::CreateElement(ui.world, "Edge", ui.root, {-580, -300}, {120, 120});

    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f) << c.what;
    EXPECT_NEAR(ui.canvas->size().x, c.canvas.x, 1e-2f) << c.what;
    EXPECT_NEAR(ui.canvas->size().y, c.canvas.y, 1e-2f) << c.what;
    const Rect r = corner->screenRect();
    EXPECT_NEAR(r.x + r.width, c.screen.x - 20.0f * c.scale, 1e-2f) << c.what;
    EXPECT_NEAR(r.y, 20.0f * c.scale, 1e-2f) << c.what;
    // The reference layout's bottom-left button stays whole on the screen.
    const Rect e = edge->screenRect();
    EXPECT_GE(e.x, -1e-2f) << c.what;
    EXPECT_GE(e.y, -1e-2f) << c.what;
  }
}

TEST(RectLayout, ChildrenFollowTheirParentAndItsScale) {
  testing::UiTestWorld ui;
  RectTransform* parent = ui::CreateElement(ui.world, "Panel", ui.root, {0, 0}, {400, 200});
  RectTransform* child = ui::CreateElement(ui.world, "Corner", &parent->gameObject());
  child->SetAnchors({0, 1}, {0, 1});
  child->SetPivot({0, 1});
  child->SetAnchoredPosition({10, -10});
  child->SetSizeDelta({50, 50});
  EXPECT_EQ(parent->canvasRect(), (Rect{440, 260, 400, 200}));
  // Measured from the panel's top-left corner at (440, 460): x = 440 + 10, and y = 460 - 10 - 50 =
  // 400.
  EXPECT_EQ(child->canvasRect(), (Rect{450, 400, 50, 50}));

  // A pulse scales the panel about its pivot (the screen centre), and the child with it.
  parent->transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(parent->canvasRect(), (Rect{240, 160, 800, 400}));
  // The child's offset doubles along with its size. The panel's corner is now at (240, 560), so x
  // = 240 + 20 and y = 560 - 20 - 100 = 440.
  EXPECT_EQ(child->canvasRect(), (Rect{260, 440, 100, 100}));
}

TEST(RectLayout, ScreenPositionRoundTripsThroughScaledParentsAndCanvasScale) {
  testing::UiTestWorld ui;
  ui.input->SetScreenSize(1920, 1080);
  RectTransform* parent = ui::CreateElement(ui.world, "Panel", ui.root, {100, -50}, {400, 200});
  // Different scales in x and y, so that mixing up the axes or leaving out the parent's scale
  // would show.
  parent->transform().SetLocalScale({0.5f, 2, 1});
  RectTransform* button = ui::CreateElement(ui.world, "Button", &parent->gameObject());
  button->SetAnchors({1, 0}, {1, 0});
  button->SetScreenPosition({700, 300});
  Vec2 back = button->screenPosition();
  EXPECT_NEAR(back.x, 700, 1e-3f);
  EXPECT_NEAR(back.y, 300, 1e-3f);
  Vec2 local = button->ScreenToLocal({700 + 15, 300});
  // The local point is measured from the button's pivot, which is at (700, 300). 15 pixels are 10
  // canvas units at scale 1.5, and 20 local units inside a parent scaled by 0.5.
  EXPECT_NEAR(local.x, 15.0f / 1.5f / 0.5f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

TEST(RectLayout, OffsetsAndSizeWithCurrentAnchorsAgreeForStretchedElements) {
  testing::UiTestWorld ui;
  RectTransform* rect = ui::CreateElement(ui.world, "Fill", ui.root);
  rect->Stretch();
  rect->SetOffsetMin({10, 20});
  // The maximum offset is measured from the upper right, so negative values move inwards: 1280 -
  // 10 - 30 = 1240 wide and 720 - 20 - 40 = 660 high.
  rect->SetOffsetMax({-30, -40});
  EXPECT_EQ(rect->canvasRect(), (Rect{10, 20, 1240, 660}));
  EXPECT_EQ(rect->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rect->offsetMax(), (Vec2{-30, -40}));
  // The anchors stay stretched, so the wanted size has to be reached through the size delta: 1000
  // - 1280 = -280 and 500 - 720 = -220.
  rect->SetSizeWithCurrentAnchors({1000, 500});
  EXPECT_EQ(rect->size(), (Vec2{1000, 500}));
}

TEST(RectLayout, BrokenNumbersLeaveTheLayoutAlone) {
  testing::UiTestWorld ui;
  RectTransform* rect = ui::CreateElement(ui.world, "Element", ui.root, {5, 5}, {10, 10});
  // One bad component refuses the whole vector: the valid 0 for y is not taken over either, and
  // the position stays (5, 5).
  rect->SetAnchoredPosition({NAN, 0});
  rect->SetSizeDelta({INFINITY, 1});
  rect->SetScreenPosition({NAN, NAN});
  // The scale is found by dividing by the reference size, so a zero size must be refused and the
  // earlier one kept.
  ui.canvas->SetReferenceResolution({0, 0});
  ui.canvas->SetMatchWidthOrHeight(NAN);
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{5, 5}));
  EXPECT_EQ(rect->sizeDelta(), (Vec2{10, 10}));
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
}

}  // namespace
}  // namespace bs
