#pragma once

namespace bs {

class GameObject;

// The scoreboard of the battle screen's game-info panel, which the ships' statistics fill: rows
// "0".."9", each with the texts "Name", "Score", "Kills" and "Deaths". A scene service that a
// scene without a game-info panel (the campaign level) does not provide.
class BattleScoreboard {
 public:
  virtual ~BattleScoreboard() = default;
  virtual GameObject* ScoreboardRows() const = 0;
};

}  // namespace bs
