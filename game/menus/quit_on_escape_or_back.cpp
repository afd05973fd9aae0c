/*
 * Asks the world to quit in the frame Escape goes down; without an Input system nothing happens.
 */
#include "game/menus/quit_on_escape_or_back.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace bs {

void QuitOnEscapeOrBack::Update() {
  const Input* input = world().FindSystem<Input>();
  if (input != nullptr && input->GetKeyDown(KeyCode::kEscape)) world().RequestQuit();
}

}  // namespace bs
