/*
 * Holds an on/off value, shows a graphic to match, and reports to its group when it goes on so
 * that the others go off.
 */
#include "engine/ui/toggle.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace bs {

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = Ref<Graphic>(graphic);
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = Ref<ToggleGroup>(group);
  if (group != nullptr) {
    group->Register(this);
    // A toggle that is already on when it joins takes over from the member that was on.
    if (is_on_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  ToggleGroup* group = group_.get();
  // Only clicks are refused here; SetIsOn(false) still works, which the group relies on to switch
  // members off.
  if (is_on_ && group != nullptr && !group->allowSwitchOff()) return;
  SetIsOn(!is_on_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* group = group_.get()) group->Unregister(this);
}

// The value is stored before the group hears of it, and the group acts before this toggle's
// listeners run. Without notify only this toggle's listeners are skipped: those of the members
// switched off are still told.
void Toggle::Set(bool on, bool notify) {
  if (on == is_on_) return;
  is_on_ = on;
  ShowGraphic();
  if (on) {
    if (ToggleGroup* group = group_.get()) group->NotifyToggleOn(this);
  }
  if (notify) on_value_changed_.Invoke(is_on_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(is_on_);
}

Graphic* Toggle::graphic() const {
  return graphic_.get();
}
ToggleGroup* Toggle::group() const {
  return group_.get();
}

}  // namespace bs
