#pragma once

#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/ui/rect.h"

namespace bs {

class Canvas;
class GameObject;
class Graphic;
class World;

// One thing to draw: a text or image of an active object, in drawing order.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  // its root canvas
  // Screen pixels for a screen-space canvas; canvas units for a world-space one.
  Rect rect;
  // The colour with the canvas groups' transparency applied, and for the background of a
  // widget, tinted by the widget's state.
  Color color;
  // Drawing outside this screen rectangle is cut off (scroll views).
  std::optional<Rect> clip;
};

// The top-most object under a screen point.
struct UiRaycastHit {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
};

// The World's interface trees, in the order they are drawn: root canvases by sorting order
// (then creation), and within a canvas each object before its children, children in sibling
// order. Later items are drawn on top, so pointers look at them first.
namespace UiTree {

std::vector<Canvas*> RootCanvases(const World& world);
std::vector<UiDrawItem> CollectDrawItems(const World& world);
// Graphics of screen-space canvases under the point that catch pointers (raycast targets of
// active objects, with no canvas group above them that lets pointers through, inside their
// clip), top-most first.
std::vector<UiRaycastHit> RaycastAll(const World& world, Vec2 screen_point);
// The first of RaycastAll, if any.
std::optional<UiRaycastHit> Raycast(const World& world, Vec2 screen_point);

}  // namespace UiTree

}  // namespace bs
