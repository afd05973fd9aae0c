#include "game/online/chat_line_on_join.h"

#include "engine/core/world.h"

namespace bs {

ChatLineOnJoin& ChatLineOnJoin::Of(World& world) {
  return world.Context<ChatLineOnJoin>();
}

}  // namespace bs
