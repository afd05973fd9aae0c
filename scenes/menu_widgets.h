#pragma once

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace bs {

class Animator;
class Button;
class GameObject;
class Text;
class World;

// The menu's look: deep-sea glass panels with rounded corners, white capitals, gold figures.
namespace menu_widgets {

inline const Color kPanelColor{0.03f, 0.08f, 0.16f, 0.82f};
inline const Color kButtonColor{0.07f, 0.2f, 0.36f, 0.92f};
inline const Color kAccentColor{0.85f, 0.55f, 0.12f, 0.95f};
inline const Color kGold{1.0f, 0.84f, 0.3f, 1.0f};

GameObject* Panel(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                  bool shown, Color color = kPanelColor);
Text* Label(World& w, const std::string& name, GameObject* parent, std::string text, Vec2 at,
            Vec2 size, int font_size, Color color = Color::white());
Button* MenuButton(World& w, const std::string& name, GameObject* parent, std::string label,
                   Vec2 at, Vec2 size, std::function<void()> on_click, int font_size = 24,
                   Color color = kButtonColor);
// A panel that comes in with a short fade and growth on its "In" trigger and fades on "Out".
Animator* AnimatedWindow(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size);

}  // namespace menu_widgets
}  // namespace bs
