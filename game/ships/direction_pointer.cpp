/*
 * Replays the marker's animation on enabling and starts the countdown that hides it.
 */
#include "game/ships/direction_pointer.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"

namespace bs {

void DirectionPointer::OnEnable() {
  if (auto* animator = GetComponent<Animator>();
      animator != nullptr && animator->HasState(kShowState)) {
    animator->Play(kShowState);
  }
  // A countdown left from an earlier showing would hide the marker too soon.
  CancelInvoke("disableGo");
  Invoke("disableGo", kShowSeconds, [this] { disableGo(); });
}

void DirectionPointer::disableGo() {
  gameObject().SetActive(false);
}

}  // namespace bs
