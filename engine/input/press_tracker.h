#pragma once

#include <unordered_map>
#include <vector>

namespace bs {

// Down / held / up state of a set of buttons (mouse buttons, keys), advanced once per frame
// from the presses and releases reported since the previous frame. A press and its release
// that arrive between two frames still show as a press in one frame and a release in the next,
// so a quick tap is never lost.
class PressTracker {
 public:
  void Report(int code, bool down) { pending_.push_back({code, down}); }

  // Starts a frame: applies the reports, deferring to the next frame those that would make a
  // button go down and up (or up and down) within this one.
  void Advance();
  // Releases every held button (the app lost focus).
  void ReleaseAll();

  bool Down(int code) const { return Flag(code, &State::down); }
  bool Held(int code) const { return Flag(code, &State::held); }
  bool Up(int code) const { return Flag(code, &State::up); }
  bool AnyHeld() const;
  bool AnyDown() const;

 private:
  struct Report_ {
    int code;
    bool down;
  };
  struct State {
    bool held = false;
    bool down = false;
    bool up = false;
  };

  bool Flag(int code, bool State::*flag) const {
    auto it = states_.find(code);
    return it != states_.end() && it->second.*flag;
  }

  std::unordered_map<int, State> states_;
  std::vector<Report_> pending_;
};

}  // namespace bs
