#pragma once

namespace bs {

class World;

// What the leaderboard client and the version check ask of the main menu and of the cloud save.
// The menu implements it and is handed to them by its scene; until it is, LoggingMenuHooks
// stands in.
class MenuHooks {
 public:
  virtual ~MenuHooks() = default;

  // Awards for being in the yearly or monthly top ten.
  virtual void GetYearlyBonus() = 0;
  virtual void GetMonthlyBonus() = 0;
  // The prompt that asks the player to update the game.
  virtual void CallUpdateYourGame() = 0;
  // Saves the player's data to the platform's cloud saves.
  virtual void SaveDataToCloud() = 0;
};

// The stand-in, one per World (world.Context<LoggingMenuHooks>()): logs every call; the yearly
// award draws its bonus into the yearly slot when that is empty, as the menu does.
class LoggingMenuHooks final : public MenuHooks {
 public:
  explicit LoggingMenuHooks(World& world) : world_(world) {}

  void GetYearlyBonus() override;
  void GetMonthlyBonus() override;
  void CallUpdateYourGame() override;
  void SaveDataToCloud() override;

 private:
  World& world_;
};

}  // namespace bs
