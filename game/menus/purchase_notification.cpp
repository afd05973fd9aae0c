/*
 * Keeps listeners in order of subscription, keyed by the owner's instance id.
 */
#include "game/menus/purchase_notification.h"

#include <algorithm>

#include "engine/core/component.h"

namespace bs {

void PurchaseNotification::Subscribe(const Component& owner, Listener listener) {
  // Dropping the old entry first also moves a component that subscribes again to the end of the
  // order.
  Unsubscribe(owner);
  listeners_.emplace_back(owner.instanceId(), std::move(listener));
}

void PurchaseNotification::Unsubscribe(const Component& owner) {
  std::erase_if(listeners_,
                [&owner](const auto& entry) { return entry.first == owner.instanceId(); });
}

void PurchaseNotification::Raise() {
  // A listener may subscribe or unsubscribe while it runs, which would invalidate a loop over
  // listeners_ itself.
  const auto now = listeners_;
  for (const auto& [owner, listener] : now) {
    const bool still =
        std::any_of(listeners_.begin(), listeners_.end(),
                    [owner = owner](const auto& entry) { return entry.first == owner; });
    if (still) listener();
  }
}

}  // namespace bs
