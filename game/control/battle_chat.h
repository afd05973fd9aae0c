#pragma once

namespace bs {

// The battle chat as the battle screen reaches it: opening the game info closes the chat's
// short text and hides the chat panel. A scene service that a scene without a chat (the
// tutorial) does not provide.
class BattleChat {
 public:
  virtual ~BattleChat() = default;
  virtual void CloseChat() = 0;
};

}  // namespace bs
