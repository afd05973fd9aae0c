#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/accounts/game_services.h"
#include "game/data/data_to_save.h"

namespace bs {

class Text;

// The player's progress in the saved games of the game services: the sign-in switch ("LOG IN"
// / "LOG OUT"), a save after every purchase and rename while signed in, and at each sign-in the
// cloud's record read back: merged into the device when it is worth more gold in total, else
// the device's progress is saved over it. A record that does not read (not JSON, wrong types,
// numbers out of range, missing fields, too long) is refused with a log line and changes
// nothing.
class CloudSave : public Component {
 public:
  static constexpr std::string_view kSavedGameName = "broadside";
  static constexpr std::string_view kLogIn = "LOG IN";
  static constexpr std::string_view kLogOut = "LOG OUT";
  static constexpr std::chrono::hours kPlayedTime{1};

  Ref<Text> LogInTxt;
  DataToSave myDataToSave;
  bool isSaving = false;

  // Plain "isLoggedIn" is "true".
  bool IsLoggedIn() const;
  void SetIsLoggedIn(bool logged_in);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void ClickLogIn();
  void ClickNameChanged();
  void ClickShowAchi();
  void SaveDataToCloud();
  void LoadDataFromCloud();
  void OnSavedGameOpened(GameServices::Status status, const BackendSavedGame& game);
  void OnSavedGameDataRead(GameServices::Status status, std::string_view bytes);
  void OnSavedGameWritten(GameServices::Status status);
  static std::int64_t calculateTotalGoldEarned(const DataToSave& record);
  // Opens the saved game; the first open after a sign-in also reads it.
  void openSavedGame(std::string_view name);
  void LoadGameData(const BackendSavedGame& game);

 private:
  void SignIn();
  void SetLabel(std::string_view text);
  std::string Description() const;

  bool read_after_open_ = false;
};

}  // namespace bs
