/*
 * Drops repeated states and updates paused_ first, so callbacks already see the new state.
 */
#include "platform/app/background_pause.h"

#include "engine/core/world.h"

namespace bs {

void BackgroundPause::SetMinimised(bool minimised) {
  if (minimised == paused_) return;
  paused_ = minimised;
  world_.ApplicationPause(paused_);
  if (hook_) hook_(paused_);
}

}  // namespace bs
