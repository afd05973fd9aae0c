/*
 * Keeps a progress record in step between the device and one saved game of the game services.
 * Sign-in and saving both go through openSavedGame, and two flags decide what happens once it is
 * open: isSaving makes the answer write the device's record, read_after_open_ makes it read the
 * stored one. The read compares the two records and either merges the stored one into the device
 * or starts a save. Each answer arrives in a callback that holds a Ref to the component, so it is
 * dropped if the component has gone by then.
 */
#include "game/menus/cloud_save.h"

#include <ctime>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/accounts/utc_clock.h"
#include "game/data/pref_keys.h"
#include "game/menus/main_menu.h"
#include "game/menus/purchase_notification.h"
#include "game/menus/ship_stats.h"

namespace bs {

bool CloudSave::IsLoggedIn() const {
  return Preferences::Of(world()).GetString(pref_keys::kIsLoggedIn.name,
                                            pref_keys::kIsLoggedIn.default_value) == "true";
}

void CloudSave::SetIsLoggedIn(bool logged_in) {
  Preferences::Of(world()).SetString(pref_keys::kIsLoggedIn.name, logged_in ? "true" : "false");
}

void CloudSave::SetLabel(std::string_view text) {
  if (Text* label = LogInTxt.get()) label->SetText(std::string(text));
}

// The handler captures this directly, so OnDisable has to unsubscribe for as long as this
// subscribes.
void CloudSave::OnEnable() {
  world().Context<PurchaseNotification>().Subscribe(*this, [this] { SaveDataToCloud(); });
}

void CloudSave::OnDisable() {
  world().Context<PurchaseNotification>().Unsubscribe(*this);
}

void CloudSave::Start() {
  if (!IsLoggedIn()) {
    SetLabel(kLogIn);
    return;
  }
  SetLabel(kLogOut);
  SignIn();
}

void CloudSave::SignIn() {
  // This snapshot is the device's side of the comparison in OnSavedGameDataRead, so it has to be
  // filled before the read is asked for.
  myDataToSave = DataToSave::FromDevice(world());
  const Ref<CloudSave> self(this);
  world().Context<GameServices>().Authenticate([self](bool success) {
    CloudSave* cloud = self.get();
    if (cloud == nullptr || !success) return;
    cloud->SetIsLoggedIn(true);
    cloud->SetLabel(kLogOut);
    // With isSaving still true, OnSavedGameOpened would write the device's record over the stored
    // one before the two had been compared.
    cloud->isSaving = false;
    cloud->read_after_open_ = true;
    cloud->openSavedGame(kSavedGameName);
  });
}

void CloudSave::ClickLogIn() {
  if (IsLoggedIn()) {
    SetLabel(kLogIn);
    SetIsLoggedIn(false);
    return;
  }
  // The label is left alone until the Authenticate callback reports success, so a sign-in that
  // fails changes neither the label nor the stored flag.
  SignIn();
}

void CloudSave::ClickNameChanged() {
  if (!world().Context<GameServices>().IsAuthenticated()) SignIn();
}

void CloudSave::ClickShowAchi() {
  world().Context<GameServices>().ShowAchievementsUI();
}

void CloudSave::SaveDataToCloud() {
  if (!world().Context<GameServices>().IsAuthenticated()) return;
  isSaving = true;
  openSavedGame(kSavedGameName);
}

void CloudSave::LoadDataFromCloud() {
  isSaving = false;
}

void CloudSave::openSavedGame(std::string_view name) {
  const Ref<CloudSave> self(this);
  world().Context<GameServices>().OpenSavedGame(
      name, [self](GameServices::Status status, const BackendSavedGame& game) {
        CloudSave* cloud = self.get();
        if (cloud == nullptr) return;
        cloud->OnSavedGameOpened(status, game);
        // The flag is used up only by an open that succeeds; after a failed one the read stays due
        // and happens at the next successful open.
        if (cloud->read_after_open_ && status == GameServices::Status::kSuccess) {
          cloud->read_after_open_ = false;
          cloud->LoadGameData(game);
        }
      });
}

void CloudSave::LoadGameData(const BackendSavedGame& game) {
  const Ref<CloudSave> self(this);
  world().Context<GameServices>().ReadBinaryData(
      game, [self](GameServices::Status status, const std::string& bytes) {
        if (CloudSave* cloud = self.get()) cloud->OnSavedGameDataRead(status, bytes);
      });
}

std::string CloudSave::Description() const {
  // The clock counts milliseconds and time_t seconds. The text is in the device's local time and
  // takes 19 characters with a four-digit year, well within the buffer.
  const std::time_t now = static_cast<std::time_t>(world().Context<UtcClock>().NowUnixMs() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return "Saved game at " + std::string(text);
}

void CloudSave::OnSavedGameOpened(GameServices::Status status, const BackendSavedGame& game) {
  if (status != GameServices::Status::kSuccess || !isSaving) return;
  // The record is taken again at the moment of writing, so the save holds what the device has now
  // and not what it had at sign-in.
  myDataToSave = DataToSave::FromDevice(world());
  const std::string bytes = myDataToSave.ToJson();
  GameServices::SavedGameMetadataUpdate update;
  update.played_time = kPlayedTime;
  update.description = Description();
  const Ref<CloudSave> self(this);
  world().Context<GameServices>().CommitUpdate(game, update, bytes,
                                               [self](GameServices::Status written) {
                                                 if (CloudSave* cloud = self.get()) {
                                                   cloud->OnSavedGameWritten(written);
                                                 }
                                               });
}

void CloudSave::OnSavedGameWritten(GameServices::Status status) {
  world().log().Info(status == GameServices::Status::kSuccess ? "OnSavedGameWritten"
                                                              : "OnSavedGameWritten: failed");
}

void CloudSave::OnSavedGameDataRead(GameServices::Status status, std::string_view bytes) {
  if (status != GameServices::Status::kSuccess) return;
  const std::string text = DecodeAscii(bytes);
  // Text no longer than kNoRecordLength counts as no record at all, and control falls through to
  // the save at the end.
  if (text.size() > DataToSave::kNoRecordLength) {
    std::string problem;
    const std::optional<DataToSave> cloud = DataToSave::Parse(text, problem);
    if (!cloud) {
      world().log().Warn("CloudSave: the saved game is refused: " + problem);
      // Returning here leaves the stored record as it is; falling through would save over it.
      return;
    }
    const std::int64_t device_total = calculateTotalGoldEarned(myDataToSave);
    const std::int64_t cloud_total = calculateTotalGoldEarned(*cloud);
    world().log().Info("CloudSave: the device's progress is worth " + std::to_string(device_total) +
                       " gold, the saved game's " + std::to_string(cloud_total));
    // Only a strictly larger cloud total is merged. With 500 on the device and 800 in the cloud
    // the cloud is merged; with 800 on both, the device's record is saved.
    if (device_total < cloud_total) {
      cloud->MergeInto(world());
      world().log().Info("CloudSave: the saved game was loaded into the device");
      if (ShipStats* shop = world().Find<ShipStats>()) shop->UpdateLoadedData();
      if (MainMenu* menu = world().Find<MainMenu>()) menu->UpdateName();
      return;
    }
  }
  SaveDataToCloud();
}

std::int64_t CloudSave::calculateTotalGoldEarned(const DataToSave& record) {
  return record.calculateTotalGoldEarned();
}

}  // namespace bs
