#pragma once

#include <functional>
#include <utility>

namespace bs {

class World;

// Called with true when the app goes to the background and false when it comes back.
using PauseHook = std::function<void(bool paused)>;

// A desktop app is in the background while its window is minimised, as a phone app is when
// another app covers it: the game then leaves its online battle. Losing the keyboard focus alone
// is no pause, since the battle is still on screen. Each change is told once: to the World's
// components, then to the hook (the services the app owns, such as the networking service).
class BackgroundPause {
 public:
  BackgroundPause(World& world, PauseHook hook) : world_(world), hook_(std::move(hook)) {}

  // The window was minimised (true) or restored (false).
  void SetMinimised(bool minimised);
  bool paused() const { return paused_; }

 private:
  World& world_;
  PauseHook hook_;
  bool paused_ = false;
};

}  // namespace bs
