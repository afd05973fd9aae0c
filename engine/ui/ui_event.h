#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bs {

// A widget's event (a button's click, a slider's value change) with listeners that the scene
// builders and game code attach. Listeners added or removed while the event runs take effect
// from its next run.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a handle for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({next_id_, std::move(listener)});
    return next_id_++;
  }
  void RemoveListener(int handle) {
    std::erase_if(listeners_, [handle](const Entry& entry) { return entry.id == handle; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
      if (entry.listener) entry.listener(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int next_id_ = 1;
};

}  // namespace bs
