// The battle's own art and screens as the player sees them: the deck gun's sight over the
// ship's sails, and the scoreboard's rows on the game-info panel.
#include <algorithm>
#include <cmath>

#include "content/art/marker_art.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/ui_battle.h"
#include "game/ships/scoreboard.h"
#include "tests/render/render_fixture.h"

namespace bs::testing {
namespace {

class BattleLookTest : public RenderTest {};

// Relative luminance of a colour as a screen shows it.
float Luminance(Color c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color DarkestOver(const Screenshot& shot, const Rect& r) {
  Color darkest{1, 1, 1, 1};
  for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y) {
    for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
      Color c = PixelAt(shot, x, y);
      if (Luminance(c) < Luminance(darkest)) darkest = c;
    }
  }
  return darkest;
}

TEST_F(BattleLookTest, DeckGunSightIsDrawnOverASailThatStandsInFrontOfIt) {
  auto world = NewWorld();
  Camera* camera = AddCamera(*world, {0, 0, 0}, {0, 0, 0});
  GameObject* sight = world->CreateObject("Croshair", &camera->gameObject());
  art::AttachCrosshairArt(*world, *sight).transform().SetLocalPosition({0, 0, 5});
  // A red sail between the camera and the sight, filling the view.
  GameObject* sail = world->CreateObject("Sail");
  sail->transform().SetPosition({0, 0, 3});
  sail->AddComponent<MeshFilter>(MeshShapes::Box({6, 6, 0.1f}));
  sail->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>("Unlit", Color::red()));
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);

  // The ring is 0.72 m from the sight's middle: pale there, over the sail (looked at half way
  // between two ticks).
  const Vec3 diagonal = Vec3{1, 1, 0}.normalized();
  Vec3 ring = camera->WorldToScreenPoint(diagonal * 0.72f + Vec3{0, 0, 5});
  Color on_ring = PixelAt(shot, static_cast<int>(ring.x), static_cast<int>(ring.y));
  EXPECT_GT(on_ring.g, 0.8f) << "the sail hides the sight";
  EXPECT_GT(on_ring.b, 0.7f);
  // Its dark outline lies just outside the pale band ...
  Vec3 edge = camera->WorldToScreenPoint(diagonal * (0.72f + 0.095f) + Vec3{0, 0, 5});
  Color outline = PixelAt(shot, static_cast<int>(edge.x), static_cast<int>(edge.y));
  EXPECT_LT(outline.r, 0.5f);
  EXPECT_LT(outline.g, 0.2f);
  // ... and the middle stays open on what the gun aims at.
  Vec3 middle = camera->WorldToScreenPoint({0.3f, 0.3f, 5});
  Color inside = PixelAt(shot, static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_GT(inside.r, 0.9f);
  EXPECT_LT(inside.g, 0.1f);
}

TEST_F(BattleLookTest, CaptainsOwnRowAndTheOtherRowsReadOnTheGameInfoPanel) {
  auto world = NewWorld();
  ui::InstallUiSystems(*world);
  AddCamera(*world, {0, 0, 0}, {0, 0, 0});
  GameObject* scripts = world->CreateObject("_Scripts");
  UI_Battle* screen = BuildBattleScreen(*world, *scripts);
  world->Step(1.0f / 60.0f);
  screen->ShowGameInfoPnl(true);
  // At the test's quarter scale the scoreboard's letters are too thin to have solid ink, so
  // the two rows are written large, in the colours the scoreboard gives them.
  GameObject* board = screen->Scoreboard.get();
  ASSERT_NE(board, nullptr);
  Text* own = board->transform().Find("0/Name")->gameObject().GetComponent<Text>();
  Text* other = board->transform().Find("1/Name")->gameObject().GetComponent<Text>();
  own->SetText(OwnRowText("MMMM"));
  other->SetText("MMMM");
  for (Text* text : {own, other}) text->SetFontSize(120);
  own->rectTransform()->SetSizeDelta({300, 120});
  other->rectTransform()->SetSizeDelta({300, 120});
  other->rectTransform()->SetAnchoredPosition({-230, -120});
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);

  Rect panel = screen->GameInfo->GetComponent<RectTransform>()->screenRect();
  // The parchment between the rows and the foot band.
  Color paper =
      MeanOver(shot, static_cast<int>(panel.center().x) + 60, static_cast<int>(panel.yMin()) + 30,
               static_cast<int>(panel.center().x) + 80, static_cast<int>(panel.yMin()) + 35);
  Color own_ink = DarkestOver(shot, own->rectTransform()->screenRect());
  Color other_ink = DarkestOver(shot, other->rectTransform()->screenRect());
  EXPECT_GT(own_ink.b, own_ink.r + 0.2f) << "the own row keeps its dark blue";
  EXPECT_GT(Contrast(own_ink, paper), 4.5f);
  EXPECT_GT(Contrast(other_ink, paper), 4.5f);
}

}  // namespace
}  // namespace bs::testing
