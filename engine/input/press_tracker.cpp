/*
 * Replays queued presses and releases against the state of each code, letting a code change at
 * most once per frame. A second change goes back into the queue with all later reports of that
 * code, so their order holds.
 */
#include "engine/input/press_tracker.h"

#include <algorithm>
#include <unordered_set>

namespace bs {

void PressTracker::Advance() {
  for (auto& [code, state] : states_) {
    state.down = false;
    state.up = false;
  }
  std::vector<Report_> deferred;
  std::unordered_set<int> blocked;
  for (const Report_& report : pending_) {
    if (blocked.count(report.code) != 0) {
      deferred.push_back(report);
      continue;
    }
    State& state = states_[report.code];
    if (report.down) {
      // Repeated presses of a held button are dropped and give no second down.
      if (state.held) continue;
      if (state.up) {
        blocked.insert(report.code);
        deferred.push_back(report);
        continue;
      }
      state.held = true;
      state.down = true;
    } else {
      if (!state.held) continue;
      // For a quick tap, down shows in this frame and up in the next.
      if (state.down) {
        blocked.insert(report.code);
        deferred.push_back(report);
        continue;
      }
      state.held = false;
      state.up = true;
    }
  }
  pending_ = std::move(deferred);
}

void PressTracker::ReleaseAll() {
  // Held buttons go up in the next frame; presses not yet seen are dropped.
  pending_.clear();
  for (const auto& [code, state] : states_) {
    // A release that was still waiting was cleared above, but its code is still held and so gets a
    // new one here.
    if (state.held) pending_.push_back({code, false});
  }
}

bool PressTracker::AnyHeld() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.second.held; });
}

bool PressTracker::AnyDown() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.second.down; });
}

}  // namespace bs
