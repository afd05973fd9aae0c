/*
 * Turns a delivered pointer click into one call of the listeners, checking usability at click
 * time.
 */
#include "engine/ui/button.h"

namespace bs {

void Button::OnPointerClick(PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  on_click_.Invoke();
}

}  // namespace bs
