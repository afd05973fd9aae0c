/*
 * Gives the controls of the battle screens one common look by letting the ui factory create them
 * and then restyling the result. A button gets its background through RoundedFace and has its
 * "Text" child restyled; a free label gets the same white bold type directly.
 */
#include "game/control/battle_widget_style.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace bs {
namespace {

constexpr float kButtonCorner = 14.0f;

}  // namespace

// The element must already carry an Image.
void RoundedFace(GameObject& element, Color color, float corner) {
  Image* face = element.GetComponent<Image>();
  face->SetColor(color);
  face->SetCornerRadius(corner);
}

Button* StyledButton(World& world, const char* name, GameObject* parent, std::string label, Vec2 at,
                     Vec2 size, int font_size) {
  Button* button = ui::CreateButton(world, name, parent, std::move(label), at, size);
  GameObject& object = button->gameObject();
  const Rect rect = button->GetComponent<RectTransform>()->rect();
  // The corner is at most a quarter of the shorter side: a 200 x 40 button gets 10, while a 200 x
  // 80 one would get 20 and is held at 14.
  RoundedFace(object, kBattleButtonColor,
              std::min(kButtonCorner, std::min(rect.width, rect.height) * 0.25f));
  if (Transform* text_object = object.transform().Find("Text")) {
    auto* text = text_object->gameObject().GetComponent<Text>();
    text->SetColor(Color::white());
    text->SetFontSize(font_size);
    text->SetFontStyle(FontStyle::kBold);
    // Later siblings draw over earlier ones, so the label ends up above the button's other
    // children.
    text_object->SetAsLastSibling();
  }
  return button;
}

Text* StyledLabel(World& world, const char* name, GameObject* parent, std::string text, Vec2 at,
                  Vec2 size, int font_size) {
  Text* label = ui::CreateText(world, name, parent, std::move(text), at, size);
  label->SetColor(Color::white());
  label->SetFontSize(font_size);
  label->SetFontStyle(FontStyle::kBold);
  return label;
}

}  // namespace bs
