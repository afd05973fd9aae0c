#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bs {

class Graphic;
class ToggleGroup;

// An on/off switch (check box); its graphic (the check mark) is shown while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return is_on_; }
  // Tells the listeners when the value changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  UiEvent<bool>& onValueChanged() { return on_value_changed_; }

  Graphic* graphic() const;
  void SetGraphic(Graphic* graphic);
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool is_on_ = false;
  UiEvent<bool> on_value_changed_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

}  // namespace bs
