#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"

namespace bs {

class Animator;
class Text;

// A gold figure earned in battle: it shows the amount and, when it arrives at the gold counter,
// credits the amount to the player's gold and to both leaderboard point counters and marks the
// scores for saving at the next menu visit. The flight takes about 2 s.
class EarnedGold : public Component {
 public:
  Ref<Text> GoldTxt;
  // Where the gold counter is.
  Vec3 endPos;
  Ref<Animator> MyGoldAnim;

  void StartAnimation(Vec3 startingPos, int amount);
  bool flying() const { return flying_; }

 private:
  Routine Fly(Vec3 start, int amount);
  void Credit(int amount);

  bool flying_ = false;
};

}  // namespace bs
