#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Toggle;

// Toggles of which at most one is on (radio buttons). Without allowSwitchOff, the one that is
// on cannot be switched off by clicking it.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool on) { allow_switch_off_ = on; }

  // Called by the toggles.
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // A member was switched on: every other member goes off.
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;

 private:
  std::vector<Ref<Toggle>> toggles_;
  bool allow_switch_off_ = false;
};

}  // namespace bs
