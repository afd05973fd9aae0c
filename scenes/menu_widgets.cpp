/*
 * Builds the menu's panels, captions, buttons and pop-up windows out of plain ui elements and
 * gives them one look. AnimatedWindow starts from a Panel and adds a CanvasGroup and an Animator,
 * whose states all draw through Pose.
 */
#include "scenes/menu_widgets.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace bs::menu_widgets {
namespace {

constexpr float kCorner = 16.0f;
constexpr float kWindowSeconds = 0.3f;

// Sets a window between gone (0) and fully shown (1). Alpha follows shown directly while the scale
// runs from 0.85 to 1, so 0.5 gives half alpha at scale 0.925.
void Pose(GameObject& window, float shown) {
  if (auto* group = window.GetComponent<CanvasGroup>()) group->SetAlpha(shown);
  const float scale = 0.85f + 0.15f * shown;
  window.transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

GameObject* Panel(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                  bool shown, Color color) {
  Image* face = ui::CreateImage(w, name, parent, at, size, color);
  face->SetCornerRadius(kCorner);
  face->gameObject().SetActive(shown);
  return &face->gameObject();
}

Text* Label(World& w, const std::string& name, GameObject* parent, std::string text, Vec2 at,
            Vec2 size, int font_size, Color color) {
  Text* label = ui::CreateText(w, name, parent, std::move(text), at, size);
  label->SetColor(color);
  label->SetFontSize(font_size);
  label->SetFontStyle(FontStyle::kBold);
  label->SetAlignment(TextAnchor::kMiddleCenter);
  return label;
}

Button* MenuButton(World& w, const std::string& name, GameObject* parent, std::string label,
                   Vec2 at, Vec2 size, std::function<void()> on_click, int font_size, Color color) {
  Button* button = ui::CreateButton(w, name, parent, std::move(label), at, size);
  Image* face = button->GetComponent<Image>();
  face->SetColor(color);
  // A quarter of the shorter side caps the rounding on small buttons: 200 by 40 gets 10, and from
  // 64 upward the full 16 applies.
  face->SetCornerRadius(std::min(kCorner, std::min(size.x, size.y) * 0.25f));
  if (Transform* caption = button->transform().Find("Text")) {
    auto* text = caption->gameObject().GetComponent<Text>();
    text->SetColor(Color::white());
    text->SetFontSize(font_size);
    text->SetFontStyle(FontStyle::kBold);
  }
  // An empty callback is not added, since calling an empty std::function throws.
  if (on_click) button->onClick().AddListener(std::move(on_click));
  return button;
}

Animator* AnimatedWindow(World& w, const std::string& name, GameObject* parent, Vec2 at,
                         Vec2 size) {
  // Created inactive, and Pose changes only alpha and scale, never the active flag.
  GameObject* window = Panel(w, name, parent, at, size, false);
  window->AddComponent<CanvasGroup>();
  auto* animator = window->AddComponent<Animator>();
  animator->AddState({"Shown", 0.0f, false, 1.0f, [](GameObject& o, float) { Pose(o, 1.0f); }});
  animator->AddState({"In", kWindowSeconds, false, 1.0f,
                      [](GameObject& o, float t) { Pose(o, Mathf::Clamp01(t)); }});
  // Ends at alpha 0 and scale 0.85; only a new trigger leads on from here.
  animator->AddState({"Out", kWindowSeconds, false, 1.0f,
                      [](GameObject& o, float t) { Pose(o, 1.0f - Mathf::Clamp01(t)); }});
  animator->AddTransition(
      {std::string(Animator::kAnyState), "In", {{Animator::Condition::Mode::kTrigger, "In"}}, {}});
  animator->AddTransition({std::string(Animator::kAnyState),
                           "Out",
                           {{Animator::Condition::Mode::kTrigger, "Out"}},
                           {}});
  // Needs no trigger, unlike the two above. In ends on the same pose that Shown holds, so the
  // change is not visible.
  animator->AddTransition({"In", "Shown", {}, 1.0f});
  return animator;
}

}  // namespace bs::menu_widgets
