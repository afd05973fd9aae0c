#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bs {

class Component;

// "A purchase has completed": raised after every gold purchase in the ship shop, the upgrade
// rows and the gun shop, one per World (world.Context<PurchaseNotification>()). Listeners are
// components that subscribe while they are active.
class PurchaseNotification {
 public:
  using Listener = std::function<void()>;

  // One listener per component; subscribing again replaces it.
  void Subscribe(const Component& owner, Listener listener);
  void Unsubscribe(const Component& owner);
  // Calls every listener subscribed now; one that unsubscribes meanwhile is not called.
  void Raise();

  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<std::uint64_t, Listener>> listeners_;
};

}  // namespace bs
