/*
 * Records pointer and selection events in three flags and works out the widget's state from them
 * on request, so no stored state has to be kept in step. Interactability is likewise checked at
 * each call, which lets a change in a canvas group above show without an event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace bs {

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

// Several flags can be set at once, so the order of the checks is the ranking: a selected widget
// under the mouse reports kSelected, and kPressed once it is pressed.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::kDisabled;
  if (pointer_down_) return State::kPressed;
  if (has_selection_) return State::kSelected;
  if (pointer_inside_) return State::kHighlighted;
  return State::kNormal;
}

Color Selectable::stateColor() const {
  switch (currentState()) {
    case State::kNormal:
      return colors_.normalColor;
    case State::kHighlighted:
      return colors_.highlightedColor;
    case State::kPressed:
      return colors_.pressedColor;
    case State::kSelected:
      return colors_.selectedColor;
    case State::kDisabled:
      return colors_.disabledColor;
  }
  return colors_.normalColor;
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
  if (IsInteractable()) pointer_down_ = true;
}

// Clears without asking IsInteractable(), unlike the press, so a widget switched off in mid-press
// does not come back still pressed.
void Selectable::OnPointerUp(PointerEventData& /*data*/) {
  pointer_down_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
  pointer_inside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
  pointer_inside_ = false;
}

void Selectable::OnSelect() {
  has_selection_ = true;
}

void Selectable::OnDeselect() {
  has_selection_ = false;
}

// Without this reset, flags set before disabling would still colour the widget when it is enabled
// again.
void Selectable::OnDisable() {
  pointer_down_ = false;
  pointer_inside_ = false;
  has_selection_ = false;
}

EventSystem* Selectable::eventSystem() const {
  return world().FindSystem<EventSystem>();
}

Graphic* Selectable::targetGraphic() const {
  return target_graphic_.get();
}
void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_graphic_ = Ref<Graphic>(graphic);
}

}  // namespace bs
