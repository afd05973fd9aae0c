#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"

namespace bs {

class World;

// A finger of the command line's own: it taps a named widget of the World's interface where a
// player's finger would reach it, down in one frame and up in the next, so the widget sees a
// real tap (a covered or hidden button takes none).
class WidgetFinger {
 public:
  // A finger id of its own, clear of the mouse's and of a player's first fingers.
  static constexpr int kFingerId = 7;

  // Puts the finger down on the widget; false, with why(), when it cannot be reached now.
  bool TapDown(World& world, std::string_view name);
  // Lifts the finger put down in an earlier frame, if any.
  void Lift(World& world);
  bool down() const { return down_at_.has_value(); }
  const std::string& why() const { return why_; }

 private:
  std::optional<Vec2> down_at_;
  std::string why_;
};

}  // namespace bs
