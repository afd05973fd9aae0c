#pragma once

#include "apps/broadside/widget_finger.h"
#include "engine/core/component.h"

namespace bs {

class World;

// The command line's --leave-after-gold: in every battle scene (one with the battle screen's
// leave button), that many seconds after the captain's first gold of the battle came in, the
// leave button is tapped and then the dialog's YES, as a player leaves; the battle's own leave
// takes the client back to the main menu with its points. A captain who earns nothing stays.
class BattleLeave : public Component {
 public:
  // Adds the leave on an object that outlives scene loads.
  static void Add(World& world, float seconds);

  float seconds = 0.0f;

  void Update() override;

 private:
  enum class Step { kUnpaid, kPaid, kDialog, kYes, kDone };

  // The next tap of the leave; false while its button cannot be reached.
  bool TapNext(float age);

  WidgetFinger finger_;
  Step step_ = Step::kUnpaid;
  // The gold when the scene loaded, and the scene's age when the first gold came in.
  int gold_at_start_ = 0;
  float paid_at_ = 0.0f;
  // The scene's age at the last frame: a younger one is a new scene, and the wait starts again.
  float last_age_ = -1.0f;
  float failing_since_ = -1.0f;
  bool logged_ = false;
};

}  // namespace bs
