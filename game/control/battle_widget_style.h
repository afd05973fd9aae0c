#pragma once
// The look of the battle screens' controls: white bold capitals on dark glass with rounded
// corners, so that the sea stays visible behind every button. Every button of a battle screen,
// the chat's included, is made through here.

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace bs {

class Button;
class GameObject;
class Text;
class World;

// The dark glass of a button, also the groove of the speed slider.
inline constexpr Color kBattleButtonColor{0.03f, 0.07f, 0.13f, 0.62f};

// The background of a panel or button: the element's own image, with rounded corners.
void RoundedFace(GameObject& element, Color color, float corner);

// A button of the battle screens: its name, label, place and size on the parent.
Button* StyledButton(World& world, const char* name, GameObject* parent, std::string label, Vec2 at,
                     Vec2 size, int font_size = 22);

// A white bold label.
Text* StyledLabel(World& world, const char* name, GameObject* parent, std::string text, Vec2 at,
                  Vec2 size, int font_size);

}  // namespace bs
