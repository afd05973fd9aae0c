#pragma once

#include <functional>

namespace bs {

class Canvas;
class World;

// What the battle screen and the ship labels ask of the battle's other pieces, which fill it in
// when they start: the chat closes while the game info is open, and the campaign level's battle
// controller names the canvas its labels go on. One set per World; an empty entry is skipped.
struct BattleScreenLinks {
  static BattleScreenLinks& Of(World& world);

  // Closes the chat's short text and hides the chat panel.
  std::function<void()> CloseChat;
  // The campaign level's main canvas, for the labels over its ships.
  std::function<Canvas*()> maincanvas;
};

}  // namespace bs
