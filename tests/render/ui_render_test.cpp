/*
 * Checks what the UI puts on the screen: a test builds elements, steps the world, draws it and
 * probes pixels of the screenshot. Elements are sized in canvas units while probes are in pixels,
 * four units to a pixel at the test's size, so probe positions come from an element's screenRect
 * or from the camera's projection of a world point. The view behind the UI is solid black, which
 * makes a bright pixel proof that an element was drawn there. Counts over an area are compared
 * with loose limits, because glyph and edge pixels are partly covered.
 */
#include <cmath>

#include "engine/graphics/texture_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "tests/render/render_fixture.h"

namespace bs::testing {
namespace {

using namespace bs::ui;

// A World with a black view and one canvas made for 1280x720, drawn at the test's size.
struct UiScene {
  // Owns the objects of the scene; canvas below and the elements a test creates are plain pointers
  // into this world and end with it.
  std::unique_ptr<World> world;
  Canvas* canvas = nullptr;
};

// Builds the world, its UI systems, the black view and the canvas. Only the world is set at first
// and canvas stays null until CreateCanvas; returning the scene moves the owning pointer, not the
// World, so canvas remains valid.
UiScene NewUiScene() {
  UiScene scene{RenderTest::NewWorld()};
  InstallUiSystems(*scene.world);
  Camera* camera = RenderTest::AddCamera(*scene.world, {0, 0, 0}, {0, 0, 0});
  camera->SetClearFlags(Camera::ClearFlags::kSolidColor);
  camera->SetBackgroundColor(Color::black());
  scene.canvas = CreateCanvas(*scene.world, "Canvas");
  return scene;
}

// Turns a rectangle into whole pixel bounds, rounding inward: with an inset of 1, an edge pair of
// 10.3 and 50.6 becomes 12 and 49. A negative inset widens the area instead, so -1 gives 10 and
// 51.
void Inset(const Rect& r, int& x0, int& y0, int& x1, int& y1, float inset = 1.0f) {
  x0 = static_cast<int>(std::ceil(r.xMin() + inset));
  y0 = static_cast<int>(std::ceil(r.yMin() + inset));
  x1 = static_cast<int>(std::floor(r.xMax() - inset));
  y1 = static_cast<int>(std::floor(r.yMax() - inset));
}

// The sum of the channels runs to 3, so a grey of little more than 0.2 already counts. That takes
// in the faint, partly covered edges of white letters.
bool IsInk(Color c) {
  return c.r + c.g + c.b > 0.6f;
}
// Needs one strong channel and two weak ones. A pixel blended from red and blue in equal parts, or
// a faint edge on black, counts as neither colour, which lets the tests ask for exactly zero of
// the wrong one.
bool IsRedInk(Color c) {
  return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f;
}
bool IsBlueInk(Color c) {
  return c.b > 0.5f && c.r < 0.25f && c.g < 0.25f;
}

class UiRenderTest : public RenderTest {};

TEST_F(UiRenderTest, ButtonsAndTheirLabelsAppearAtTheirRectangles) {
  UiScene scene = NewUiScene();
  Button* fire = CreateButton(*scene.world, "Fire", &scene.canvas->gameObject(), "FIRE",
                              {-400, -200}, {240, 120});
  Button* turn = CreateButton(*scene.world, "Turn", &scene.canvas->gameObject(), "TURN", {400, 200},
                              {240, 120});
  // 60 canvas units are 15 pixels here, large enough for the strokes of the label to leave clearly
  // dark pixels.
  for (Button* button : {fire, turn}) button->GetComponentInChildren<Text>()->SetFontSize(60);
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);

  for (Button* button : {fire, turn}) {
    Rect r = button->GetComponent<RectTransform>()->screenRect();
    // The background fills the rectangle (its corner is off the label) ...
    Color corner = PixelAt(shot, static_cast<int>(r.xMin() + 2), static_cast<int>(r.yMin() + 2));
    EXPECT_GT(corner.r, 0.9f) << button->name();
    // ... the label's dark ink sits inside it ...
    int x0, y0, x1, y1;
    // The inset matters because the view is black too: a pixel of it caught at the border would
    // count as dark label ink.
    Inset(r, x0, y0, x1, y1, 2.0f);
    EXPECT_GT(CountWhere(shot, x0, y0, x1, y1, [](Color c) { return c.r < 0.5f; }), 10)
        << button->name();
    // ... and just outside it is the black view.
    EXPECT_LT(PixelAt(shot, static_cast<int>(r.xMin() - 3), static_cast<int>(r.center().y)).r,
              0.05f);
    EXPECT_LT(PixelAt(shot, static_cast<int>(r.xMax() + 3), static_cast<int>(r.center().y)).r,
              0.05f);
  }
}

TEST_F(UiRenderTest, TextIsDrawnInsideItsRectangleOnly) {
  UiScene scene = NewUiScene();
  Text* text = CreateText(*scene.world, "Label", &scene.canvas->gameObject(), "BROADSIDE",
                          {200, -100}, {500, 120});
  text->SetColor(Color::white());
  text->SetFontSize(60);
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);
  Rect r = text->rectTransform()->screenRect();
  int x0, y0, x1, y1;
  // Grown by a pixel so that soft letter edges on the border still count as inside.
  Inset(r, x0, y0, x1, y1, -1.0f);
  int inside = CountWhere(shot, x0, y0, x1, y1, IsInk);
  int everywhere = CountWhere(shot, 0, 0, kWidth, kHeight, IsInk);
  // Without this lower limit a picture with no text at all would pass, since zero inside equals
  // zero everywhere.
  EXPECT_GT(inside, 50);
  EXPECT_EQ(inside, everywhere);
}

TEST_F(UiRenderTest, ColourTagPaintsItsRunAndTheRestKeepsTheTextColour) {
  UiScene scene = NewUiScene();
  Text* text = CreateText(*scene.world, "Chat", &scene.canvas->gameObject(),
                          "<color=#FF0000FF>MMMM</color>MMMM", {0, 0}, {1200, 200});
  text->SetColor(Color::blue());
  text->SetFontSize(90);
  // Left alignment puts the first letter at the rectangle's left edge, from which the split
  // between the two runs is measured.
  text->SetAlignment(TextAnchor::kMiddleLeft);
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);
  Rect r = text->rectTransform()->screenRect();
  int x0, y0, x1, y1;
  Inset(r, x0, y0, x1, y1, 0.0f);
  // Four letters at this size take a little over 60 pixels: the tagged run is red, what
  // follows it keeps the text's own blue.
  int split = x0 + 68;
  // The 8 pixels left out on both sides of the split allow for the exact letter widths. With x0 at
  // 10 the split is 78: red is looked for up to 70, and blue from 86 on.
  EXPECT_GT(CountWhere(shot, x0, y0, split - 8, y1, IsRedInk), 30);
  EXPECT_EQ(CountWhere(shot, x0, y0, split - 8, y1, IsBlueInk), 0);
  EXPECT_GT(CountWhere(shot, split + 8, y0, x1, y1, IsBlueInk), 30);
  EXPECT_EQ(CountWhere(shot, split + 8, y0, x1, y1, IsRedInk), 0);
}

TEST_F(UiRenderTest, BoldTagDrawsHeavierLettersThanRegularText) {
  UiScene scene = NewUiScene();
  Text* regular = CreateText(*scene.world, "Regular", &scene.canvas->gameObject(), "WWWW",
                             {-300, 0}, {500, 200});
  Text* bold = CreateText(*scene.world, "Bold", &scene.canvas->gameObject(), "<b>WWWW</b>",
                          {300, 0}, {500, 200});
  for (Text* t : {regular, bold}) {
    t->SetColor(Color::white());
    t->SetFontSize(80);
  }
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);
  // Counts the bright pixels in a text's own rectangle. The two rectangles are 500 units wide with
  // centres 600 apart, so neither count takes in the other text.
  auto ink = [&](Text* t) {
    int x0, y0, x1, y1;
    Inset(t->rectTransform()->screenRect(), x0, y0, x1, y1, 0.0f);
    return CountWhere(shot, x0, y0, x1, y1, [](Color c) { return c.r > 0.5f; });
  };
  // At least a fifth more ink, in whole numbers: multiplying first keeps the fraction, so 101
  // regular pixels ask for more than 121.
  EXPECT_GT(ink(bold), ink(regular) * 6 / 5);
}

TEST_F(UiRenderTest, FilledImageShowsOnlyItsFillAmount) {
  UiScene scene = NewUiScene();
  Image* bar = CreateImage(*scene.world, "Health", &scene.canvas->gameObject(), {0, 0}, {800, 200},
                           Color::green());
  bar->SetType(Image::Type::kFilled);
  bar->SetFillMethod(Image::FillMethod::kHorizontal);
  bar->SetFillOrigin(Image::kOriginLeft);
  // 800 units are 200 pixels, so a quarter is the first 50. The probes at 10, 40 and 90 percent
  // lie well clear of that edge.
  bar->SetFillAmount(0.25f);
  Image* reload = CreateImage(*scene.world, "Reload", &scene.canvas->gameObject(), {0, 250},
                              {200, 200}, Color::green());
  reload->SetType(Image::Type::kFilled);
  reload->SetFillMethod(Image::FillMethod::kRadial360);
  reload->SetFillOrigin(2);  // from the top, clockwise: the right half at one half
  reload->SetFillAmount(0.5f);
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);

  Rect r = bar->rectTransform()->screenRect();
  int cy = static_cast<int>(r.center().y);
  EXPECT_GT(PixelAt(shot, static_cast<int>(r.xMin() + r.width * 0.1f), cy).g, 0.9f);
  EXPECT_LT(PixelAt(shot, static_cast<int>(r.xMin() + r.width * 0.4f), cy).g, 0.05f);
  EXPECT_LT(PixelAt(shot, static_cast<int>(r.xMin() + r.width * 0.9f), cy).g, 0.05f);

  Rect c = reload->rectTransform()->screenRect();
  int ry = static_cast<int>(c.center().y);
  // On the centre row the halves meet at 50 percent, so 80 percent must be filled and 20 percent
  // empty. A fill that ran anticlockwise would swap the two.
  EXPECT_GT(PixelAt(shot, static_cast<int>(c.xMin() + c.width * 0.8f), ry).g, 0.9f);
  EXPECT_LT(PixelAt(shot, static_cast<int>(c.xMin() + c.width * 0.2f), ry).g, 0.05f);
}

TEST_F(UiRenderTest, AnImageNamingARegisteredPictureShowsItUprightAndAnUnknownNameItsColour) {
  UiScene scene = NewUiScene();
  // Rows from the bottom: red and green below, blue and white above.
  TextureRegistry::Of(*scene.world)
      .Register("quarters", 2, 2,
                {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  // White, so that the picture's own colours can be expected unchanged on the screen.
  Image* picture = CreateImage(*scene.world, "Picture", &scene.canvas->gameObject(), {-300, 0},
                               {400, 400}, Color::white());
  picture->SetSprite("quarters");
  Image* plain = CreateImage(*scene.world, "Plain", &scene.canvas->gameObject(), {300, 0},
                             {400, 400}, Color::green());
  plain->SetSprite("no such picture");
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);

  const Rect r = picture->rectTransform()->screenRect();
  // Takes shares of the rectangle from its bottom left. In a picture of 2 by 2 texels, 0.25 and
  // 0.75 are the texel centres, where smoothing between neighbours has no effect and the colour is
  // pure.
  auto quarter = [&](float u, float v) {
    return PixelAt(shot, static_cast<int>(r.xMin() + r.width * u),
                   static_cast<int>(r.yMin() + r.height * v));
  };
  EXPECT_TRUE(IsRedInk(quarter(0.25f, 0.25f))) << "bottom left";
  EXPECT_GT(quarter(0.75f, 0.25f).g, 0.9f) << "bottom right";
  EXPECT_LT(quarter(0.75f, 0.25f).r, 0.1f) << "bottom right";
  EXPECT_TRUE(IsBlueInk(quarter(0.25f, 0.75f))) << "top left";
  EXPECT_GT(quarter(0.75f, 0.75f).r + quarter(0.75f, 0.75f).g + quarter(0.75f, 0.75f).b, 2.7f)
      << "top right";
  const Rect p = plain->rectTransform()->screenRect();
  const Color middle =
      PixelAt(shot, static_cast<int>(p.center().x), static_cast<int>(p.center().y));
  EXPECT_GT(middle.g, 0.9f);
  EXPECT_LT(middle.r, 0.05f);
}

TEST_F(UiRenderTest, RoundedCornersAreCutAndTheirEdgeFadesOverAboutAPixel) {
  UiScene scene = NewUiScene();
  // 160 units of corner radius are 40 pixels at the test's quarter scale.
  Image* face = CreateImage(*scene.world, "Face", &scene.canvas->gameObject(), {0, 0}, {800, 480},
                            Color::white());
  face->SetCornerRadius(160.0f);
  scene.world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*scene.world);
  Rect r = face->rectTransform()->screenRect();
  const int left = static_cast<int>(r.xMin());
  const int bottom = static_cast<int>(r.yMin());
  // This pixel is about 55 pixels from the centre of the corner's circle, well outside the radius
  // of 40. The probe at left + 40, bottom + 40 is that centre and must be filled.
  EXPECT_LT(PixelAt(shot, left + 1, bottom + 1).r, 0.05f) << "the corner is cut away";
  EXPECT_GT(PixelAt(shot, static_cast<int>(r.center().x), bottom + 1).r, 0.95f);
  EXPECT_GT(PixelAt(shot, left + 40, bottom + 40).r, 0.95f);
  // Along the arc the pixels are partly covered, and the ramp from black to white is narrow.
  auto partial = [](Color c) { return c.r > 0.1f && c.r < 0.9f; };
  // A quarter circle of radius 40 is about 63 pixels long, so an edge fading over about one pixel
  // gives a count of that order. Under 20 would mean a hard, stepped edge, and over 120 a blurred
  // one.
  const int arc = CountWhere(shot, left, bottom, left + 40, bottom + 40, partial);
  EXPECT_GT(arc, 20);
  EXPECT_LT(arc, 120);
  // The straight edges stay sharp and inside the rectangle.
  EXPECT_LT(PixelAt(shot, left - 2, static_cast<int>(r.center().y)).r, 0.05f);
}

TEST_F(UiRenderTest, CanvasGroupTransparencyBlendsItsBranchWithTheView) {
  UiScene scene = NewUiScene();
  GameObject* panel =
      &CreateElement(*scene.world, "Panel", &scene.canvas->gameObject(), {0, 0}, {1280, 720})
           ->gameObject();
  // The alpha is set on the panel, while the image is its child: the test holds only if the
  // group's alpha reaches down the branch. White at one half over black gives 0.5.
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  CreateImage(*scene.world, "Backdrop", panel, {0, 0}, {600, 300}, Color::white());
  scene.world->Step(1.0f / 60.0f);
  Color half = PixelAt(Draw(*scene.world), kWidth / 2, kHeight / 2);
  EXPECT_NEAR(half.r, 0.5f, 0.03f);
}

TEST_F(UiRenderTest, PressedButtonShowsItsPressedTint) {
  UiScene scene = NewUiScene();
  Button* button =
      CreateButton(*scene.world, "Shoot", &scene.canvas->gameObject(), "", {0, 0}, {300, 200});
  UiTestDriver driver(*scene.world);
  driver.Frames(1);
  Rect r = button->GetComponent<RectTransform>()->screenRect();
  int x = static_cast<int>(r.center().x), y = static_cast<int>(r.center().y);
  // Drawn before the press, as the same pixel is read again while the button is held. Release
  // comes after the second drawing because it ends the pressed state.
  Color normal = PixelAt(Draw(*scene.world), x, y);
  ASSERT_TRUE(driver.PressDown("Shoot"));
  Color pressed = PixelAt(Draw(*scene.world), x, y);
  driver.Release();
  // The expected tints are read from the button itself, so a change of the default colours does
  // not break the test.
  Selectable::ColorBlock tints = button->colors();
  EXPECT_NEAR(normal.r, tints.normalColor.r, 0.02f);
  EXPECT_NEAR(pressed.r, tints.pressedColor.r, 0.02f);
}

TEST_F(UiRenderTest, TextsAreMeasuredWithTheRealFontOnceTheRendererDraws) {
  UiScene scene = NewUiScene();
  Text* narrow = CreateText(*scene.world, "Narrow", &scene.canvas->gameObject(), "iiiiiiii", {0, 0},
                            {100, 50});
  Text* wide =
      CreateText(*scene.world, "Wide", &scene.canvas->gameObject(), "MMMMMMMM", {0, 0}, {100, 50});
  // Before the first drawing the measure takes eight narrow letters to be as wide as eight broad
  // ones. This line must stay ahead of Draw, which brings in the widths of the real font.
  EXPECT_FLOAT_EQ(narrow->PreferredSize().x, wide->PreferredSize().x);
  Draw(*scene.world);
  EXPECT_LT(narrow->PreferredSize().x * 2.0f, wide->PreferredSize().x);
  // At 0.6 of the full width about 4.8 of the eight letters fit, so the word, which has no space
  // to break at, must be split over two lines and grow taller.
  Vec2 wrapped = wide->PreferredSize(wide->PreferredSize().x * 0.6f);
  EXPECT_GT(wrapped.y, wide->PreferredSize().y * 1.5f);
}

TEST_F(UiRenderTest, SliderFillFollowsItsValue) {
  UiScene scene = NewUiScene();
  Slider* speed = CreateSlider(*scene.world, "Speed", &scene.canvas->gameObject(), {0, 0},
                               {1000, 100}, 0.0f, 1.0f, 0.25f);
  scene.world->Step(1.0f / 60.0f);
  Rect r = speed->GetComponent<RectTransform>()->screenRect();
  int y = static_cast<int>(r.center().y);
  // Reads the red channel at a share of the slider's width. The rectangle is taken once, since
  // changing the value moves the fill and not the slider.
  auto at = [&](const Screenshot& shot, float share) {
    return PixelAt(shot, static_cast<int>(r.xMin() + r.width * share), y).r;
  };
  Screenshot quarter = Draw(*scene.world);
  EXPECT_GT(at(quarter, 0.1f), 0.95f);
  // Past the fill the dark background shows, not the black view, hence a grey of 80 in 255. The
  // same place must turn bright once the value of 0.9 carries the fill beyond it.
  EXPECT_NEAR(at(quarter, 0.7f), 80.0f / 255.0f, 0.02f);
  speed->SetValue(0.9f);
  scene.world->Step(1.0f / 60.0f);
  Screenshot most = Draw(*scene.world);
  EXPECT_GT(at(most, 0.7f), 0.95f);
}

TEST_F(UiRenderTest, FocusedInputFieldShowsTheCaretAfterItsText) {
  UiScene scene = NewUiScene();
  InputField* name =
      CreateInputField(*scene.world, "Name", &scene.canvas->gameObject(), {0, 0}, {800, 200});
  name->textComponent()->SetFontSize(80);
  name->textComponent()->SetColor(Color::black());
  UiTestDriver driver(*scene.world);
  driver.Frames(1);
  Rect r = name->GetComponent<RectTransform>()->screenRect();
  int x0, y0, x1, y1;
  Inset(r, x0, y0, x1, y1, 2.0f);
  auto dark = [](Color c) { return c.r < 0.3f; };
  // The field before it has focus, kept for comparison. This drawing also comes before the text is
  // measured below, so that width is the real font's.
  Screenshot idle = Draw(*scene.world);
  ASSERT_TRUE(driver.Type("Name", "NINA", false));
  ASSERT_TRUE(name->isFocused());
  Screenshot typing = Draw(*scene.world);
  int idle_ink = CountWhere(idle, x0, y0, x1, y1, dark);
  int typing_ink = CountWhere(typing, x0, y0, x1, y1, dark);
  EXPECT_GT(typing_ink, idle_ink);
  // The caret stands to the right of the last letter, nowhere else is there dark ink.
  Rect text_rect = name->textComponent()->rectTransform()->screenRect();
  // PreferredSize is in canvas units, and the scale factor turns it into pixels: 160 units at a
  // quarter scale are 40 pixels.
  float text_width = name->textComponent()->PreferredSize().x * scene.canvas->scaleFactor();
  int caret_from = static_cast<int>(text_rect.xMin() + text_width);
  // The caret may stand up to 6 pixels past the measured width. From 8 pixels on the field must be
  // empty, so neither a letter nor a second mark can pass unseen.
  EXPECT_GT(CountWhere(typing, caret_from, y0, caret_from + 6, y1, dark), 3);
  EXPECT_EQ(CountWhere(typing, caret_from + 8, y0, x1, y1, dark), 0);
}

TEST_F(UiRenderTest, WorldSpaceLabelIsDrawnAtItsPlaceInTheScene) {
  auto world = NewWorld();
  InstallUiSystems(*world);
  Camera* camera = AddCamera(*world, {0, 2, -10}, {0, 10, 0});
  camera->SetClearFlags(Camera::ClearFlags::kSolidColor);
  camera->SetBackgroundColor(Color::black());
  Canvas* label = CreateCanvas(*world, "Ship Label");
  label->SetRenderMode(Canvas::RenderMode::kWorldSpace);
  label->transform().SetPosition({3, 4, 12});
  // At a hundredth, the canvas of 400 by 200 units is 4 by 2 in the world, and the image of 200 by
  // 100 is 2 by 1.
  label->transform().SetLocalScale(Vec3::one() * 0.01f);
  label->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
  CreateImage(*world, "Health", &label->gameObject(), {0, 0}, {200, 100}, Color::green());
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);
  Vec3 centre = camera->WorldToScreenPoint({3, 4, 12});
  // The image reaches 1 to either side of its centre and the canvas 2, so a point 1.5 away is on
  // the canvas but off the image. It must stay black, which shows that the image keeps its own
  // size.
  Vec3 beside = camera->WorldToScreenPoint({3 + 1.5f, 4, 12});
  EXPECT_GT(PixelAt(shot, static_cast<int>(centre.x), static_cast<int>(centre.y)).g, 0.9f);
  EXPECT_LT(PixelAt(shot, static_cast<int>(beside.x), static_cast<int>(beside.y)).g, 0.05f);
}

}  // namespace
}  // namespace bs::testing
