#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bs {

// A push button: a click (press and release over it) runs its onClick listeners, unless it
// is unusable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<>& onClick() { return on_click_; }

  void OnPointerClick(PointerEventData& data) override;

 private:
  UiEvent<> on_click_;
};

}  // namespace bs
