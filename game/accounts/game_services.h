#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/accounts/backend_records.h"

namespace bs {

class BackendClient;
class World;

// The platform's game services, one per World (world.Context<GameServices>()), on our backend:
// sign-in with the player's backend account (the leaderboard client's account, made on the
// device), the backend's saved games of that account, and the achievements screen of the menu.
// A player without an account, or a device that reaches no backend, cannot sign in. Answers
// arrive later on the main thread.
class GameServices {
 public:
  enum class Status { kSuccess, kFailure };

  // What a write changes beside the data.
  struct SavedGameMetadataUpdate {
    std::chrono::milliseconds played_time{0};
    std::string description;
  };

  explicit GameServices(World& world);
  ~GameServices();

  // Signs the local user in; the answer says whether it worked. A failure changes nothing.
  void Authenticate(std::function<void(bool)> done);
  bool IsAuthenticated() const { return session_.has_value(); }

  // Opens the signed-in player's saved game of that name (an empty one when there is none).
  void OpenSavedGame(std::string_view name,
                     std::function<void(Status, const BackendSavedGame&)> done);
  void ReadBinaryData(const BackendSavedGame& game,
                      std::function<void(Status, const std::string&)> done);
  void CommitUpdate(const BackendSavedGame& game, const SavedGameMetadataUpdate& update,
                    std::string_view data, std::function<void(Status)> done);

  // The menu's achievements panel: what the player has reached.
  void ShowAchievementsUI();

 private:
  BackendClient& Backend();
  void Refused(const BackendError& error, std::string_view what);

  World& world_;
  std::unique_ptr<BackendClient> backend_;
  std::optional<std::string> session_;
  std::string player_;
};

}  // namespace bs
