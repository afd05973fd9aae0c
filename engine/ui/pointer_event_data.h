#pragma once

#include "engine/math/vec2.h"

namespace bs {

class GameObject;

// What a widget is told about a pointer (a finger or the mouse) when it gets an event.
// The object pointers are valid during the call only.
struct PointerEventData {
  // The finger id of a touch; EventSystem::kMousePointerId for the mouse.
  int pointerId = 0;
  // Screen pixels, origin lower-left.
  Vec2 position;
  // Movement since the previous frame.
  Vec2 delta;
  // Where the pointer went down.
  Vec2 pressPosition;
  Vec2 scrollDelta;
  // The top-most interface object under the pointer, or nothing.
  GameObject* hitObject = nullptr;
  // The object that took the press, and the one being dragged.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  // Drags start only after the pointer moved a few pixels; a slider turns this off to follow
  // the finger from the first pixel.
  bool useDragThreshold = true;
};

}  // namespace bs
