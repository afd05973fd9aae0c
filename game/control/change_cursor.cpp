/*
 * Places a marker image at the mouse position every frame and switches it with mouse button 0.
 */
#include "game/control/change_cursor.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace bs {

void ChangeCursor::Update() {
  Image* finger = Finger.get();
  const Input* input = world().FindSystem<Input>();
  if (finger == nullptr || input == nullptr) return;
  // Moving comes before the button checks, so a press shows the marker at this frame's position.
  if (RectTransform* rect = finger->rectTransform())
    rect->SetAnchoredPosition(input->mousePosition());
  if (input->GetMouseButtonDown(0)) finger->SetEnabled(true);
  if (input->GetMouseButtonUp(0)) finger->SetEnabled(false);
}

}  // namespace bs
