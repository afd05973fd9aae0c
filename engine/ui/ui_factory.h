#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace bs {

class Button;
class Canvas;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class World;

// Builders of the usual widget set-ups, for scene builders and tests. Each element is
// placed with centred anchors at position (its pivot relative to the parent's centre, in
// canvas units) with the given size; change its RectTransform afterwards for other layouts.
namespace ui {

// Adds the World's input and event system, unless it has them.
void InstallUiSystems(World& world);

// A screen-space canvas that scales with the screen from the reference resolution.
Canvas* CreateCanvas(World& world, std::string name, Vec2 reference_resolution = {1280, 720},
                     float match_width_or_height = 0.5f);
// A screen-space canvas on which the whole reference layout fits every screen, of any shape: it
// scales by the screen's limiting side, and widgets anchored to its edges keep to the screen's.
Canvas* CreateFittedCanvas(World& world, std::string name, Vec2 reference_resolution);
RectTransform* CreateElement(World& world, std::string name, GameObject* parent, Vec2 position = {},
                             Vec2 size = {100, 100});
Image* CreateImage(World& world, std::string name, GameObject* parent, Vec2 position, Vec2 size,
                   Color color = Color::white());
// A label that does not catch pointers.
Text* CreateText(World& world, std::string name, GameObject* parent, std::string text,
                 Vec2 position, Vec2 size);
// A background image with a child label "Text".
Button* CreateButton(World& world, std::string name, GameObject* parent, std::string label,
                     Vec2 position, Vec2 size);
// A horizontal slider: background, "Fill Area"/"Fill" and "Handle Slide Area"/"Handle".
Slider* CreateSlider(World& world, std::string name, GameObject* parent, Vec2 position, Vec2 size,
                     float min_value = 0.0f, float max_value = 1.0f, float value = 0.0f);
// A check box "Background"/"Checkmark" with a "Label".
Toggle* CreateToggle(World& world, std::string name, GameObject* parent, std::string label,
                     Vec2 position, Vec2 size, bool is_on = false);
// A background with the children "Placeholder" and "Text".
InputField* CreateInputField(World& world, std::string name, GameObject* parent, Vec2 position,
                             Vec2 size, std::string placeholder = "");
// A background with the caption "Label".
Dropdown* CreateDropdown(World& world, std::string name, GameObject* parent,
                         const std::vector<std::string>& options, Vec2 position, Vec2 size);
// A background with a clipping "Viewport" holding a "Content" element anchored to its top
// and as wide as the view; size the content to what it holds.
ScrollRect* CreateScrollView(World& world, std::string name, GameObject* parent, Vec2 position,
                             Vec2 size);

}  // namespace ui
}  // namespace bs
