/*
 * Keeps references to its member toggles and, when one reports that it went on, switches off the
 * others. References can become empty, so the scans check each one before use.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/toggle.h"

namespace bs {

// Registering a member again changes nothing, so each toggle is listed once.
void ToggleGroup::Register(Toggle* toggle) {
  Ref<Toggle> ref(toggle);
  if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  Ref<Toggle> ref(toggle);
  // Empty references are swept out along with the leaving toggle.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return t == ref || !t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  for (const Ref<Toggle>& ref : toggles_) {
    Toggle* other = ref.get();
    // This does not call back into the group, since a toggle reports only when it goes on.
    if (other != nullptr && other != toggle && other->isOn()) other->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& ref : toggles_) {
    if (Toggle* t = ref.get(); t != nullptr && t->isOn()) on.push_back(t);
  }
  return on;
}

}  // namespace bs
