/*
 * Signs the player in to the backend and works on saved games under that session. Authenticate
 * keeps the session id and user name together; open, read and write send both, and answer kFailure
 * at once while no session is held. Failed requests pass through Refused, which may drop the
 * session, so later calls fail until a new sign-in succeeds.
 */
#include "game/accounts/game_services.h"

#include "engine/core/world.h"
#include "game/accounts/account_keys.h"
#include "game/accounts/backend_client.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/achievements_panel.h"
#include "platform/http/http_system.h"

namespace bs {

GameServices::GameServices(World& world) : world_(world) {}

// Defined here because the header only declares BackendClient, and unique_ptr needs the full type
// to delete it.
GameServices::~GameServices() = default;

// The client takes its own copy of the settings on first use; changes to the world's settings
// after that don't reach it.
BackendClient& GameServices::Backend() {
  if (!backend_) {
    backend_ = std::make_unique<BackendClient>(world_.FindSystem<HttpSystem>(),
                                               world_.Context<BackendSettings>());
    backend_->SetDebugLog(&world_.log());
  }
  return *backend_;
}

void GameServices::Refused(const BackendError& error, std::string_view what) {
  world_.log().Info("game services: " + std::string(what) + " failed: " + error.Describe());
  // A refused session signs the player out of the game services; the next sign-in makes one.
  if (error.SessionRefused()) session_.reset();
}

void GameServices::Authenticate(std::function<void(bool)> done) {
  const std::string user = SecurePrefs::GetString(world_, pref_keys::kVemraUserName);
  const std::string password = SecurePrefs::GetString(world_, account_keys::kVemraPassword);
  if (user.empty() || password.empty()) {
    // With no stored account the answer comes before this call returns, so the caller must be
    // ready for that.
    world_.log().Info("game services: sign-in failed: the player has no backend account");
    if (done) done(false);
    return;
  }
  Backend().Authenticate(
      user, password,
      [this, user, done](const BackendUser& signed_in) {
        // Session and player are set before done runs, so done may open a saved game right away.
        session_ = signed_in.session_id;
        player_ = user;
        if (done) done(true);
      },
      [this, done](const BackendError& error) {
        Refused(error, "sign-in");
        if (done) done(false);
      });
}

void GameServices::OpenSavedGame(std::string_view name,
                                 std::function<void(Status, const BackendSavedGame&)> done) {
  if (!session_) {
    if (done) done(Status::kFailure, {});
    return;
  }
  // The record reaches done by reference and is only lent for the call; done must copy what it
  // wants to keep.
  Backend().OpenSavedGame(
      *session_, player_, name,
      [done](const BackendSavedGame& game) {
        if (done) done(Status::kSuccess, game);
      },
      [this, done](const BackendError& error) {
        Refused(error, "opening the saved game");
        if (done) done(Status::kFailure, {});
      });
}

void GameServices::ReadBinaryData(const BackendSavedGame& game,
                                  std::function<void(Status, const std::string&)> done) {
  if (!session_) {
    if (done) done(Status::kFailure, {});
    return;
  }
  // Only the name of the given record is used; the data comes fresh from the backend.
  Backend().ReadSavedGame(
      *session_, player_, game.name,
      [done](const BackendSavedGame& read) {
        if (done) done(Status::kSuccess, read.data);
      },
      [this, done](const BackendError& error) {
        Refused(error, "reading the saved game");
        if (done) done(Status::kFailure, {});
      });
}

void GameServices::CommitUpdate(const BackendSavedGame& game, const SavedGameMetadataUpdate& update,
                                std::string_view data, std::function<void(Status)> done) {
  if (!session_) {
    if (done) done(Status::kFailure);
    return;
  }
  Backend().WriteSavedGame(
      *session_, player_, game.name, data, update.played_time.count(), update.description,
      [done](const BackendSavedGame&) {
        if (done) done(Status::kSuccess);
      },
      [this, done](const BackendError& error) {
        Refused(error, "writing the saved game");
        if (done) done(Status::kFailure);
      });
}

void GameServices::ShowAchievementsUI() {
  AchievementsPanel* panel = world_.Find<AchievementsPanel>();
  if (panel == nullptr) {
    world_.log().Info("game services: this scene has no achievements panel");
    return;
  }
  panel->Show();
}

}  // namespace bs
