/*
 * Runs two complete copies of the game against a real backend process and checks that progress
 * saved from one arrives on the other. Each Phone has its own World and preference folder, so the
 * account on the server is the only link between them. The order matters: the account is created
 * first, the first phone logs in and saves, then buys a ship and saves again, and only then does
 * the second phone log in. Answers come over real HTTP, so every wait keeps stepping the phone's
 * world until a condition holds or the deadline passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_factory.h"
#include "game/accounts/account_keys.h"
#include "game/accounts/backend_client.h"
#include "game/accounts/backend_settings.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "game/menus/cloud_save.h"
#include "game/menus/ship_stats.h"
#include "platform/http/beast_http_transport.h"
#include "platform/http/http_system.h"
#include "platform/prefs/file_preference_backend.h"
#include "scenes/scene_catalog.h"
#include "tests/process/backend/backend_process.h"

namespace bs {
namespace {

namespace fs = std::filesystem;
using backend::test::BackendProcess;

// A phone with its own preference folder, the game's main menu and native web requests to the
// real backend on loopback.
struct Phone {
  Phone(const fs::path& folder, int port) {
    world.AddSystem<Preferences>(std::make_unique<FilePreferenceBackend>(folder), world.log());
    world.AddSystem<HttpSystem>(std::make_unique<BeastHttpTransport>());
    // The port is known only once the server runs, so both addresses are built here from the one
    // passed in.
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    world.Context<BackendSettings>().base_url = base;
    world.Context<BackendSettings>().version_url = base + "/version.txt";
    RegisterGame(world);
    ui::InstallUiSystems(world);
    world.FindSystem<Input>()->SetScreenSize(1280, 720);
  }

  // The one account of the player, made by this build (no migration to run).
  void GiveAccount(const std::string& user, const std::string& password) {
    SecurePrefs::SetString(world, "VemraUserName", user);
    SecurePrefs::SetString(world, account_keys::kVemraPassword.name, password);
    Preferences::Of(world).SetString("Migrate", "done");
  }

  void OpenMenu() {
    world.scenes().LoadScene("MainMenu");
    world.StepFrames(3, 1.0f / 60.0f);
  }
  std::string LogText() {
    std::string text;
    for (const LogLine& line : world.log().lines()) text += line.text + "\n";
    return text;
  }
  // The result is dereferenced unchecked, so OpenMenu has to come first.
  CloudSave& cloud() { return *world.FindObjectOfType<CloudSave>(); }

  // Real answers need real time, so this is bounded by a deadline rather than a frame count.
  bool RunUntil(const std::function<bool()>& done) {
    // The steady clock does not jump when the system time is changed, so the 20 s limit holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Each pass advances the game by about 16.7 ms but sleeps for only 2 ms, so game time can
      // run several times faster than real time. The sleep leaves the server time to answer.
      world.Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  World world;
};

TEST(CloudSaveAgainstBackend, ProgressSavedOnOnePhoneIsRestoredOnASecondOneOfTheSameAccount) {
  // The random suffix keeps a run away from the database and preferences that another run may have
  // left or still be using.
  const fs::path dir =
      fs::path(testing::TempDir()) / ("cloud-save-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  // The server is started with the key and secret of default settings. The phones change only the
  // addresses in theirs, so both sides agree.
  const BackendSettings settings;
  BackendProcess server({"--db", "sqlite:" + (dir / "backend.db").string(), "--api-key",
                         settings.api_key, "--api-secret", settings.api_secret,
                         "--password-hash-limits", "minimum", "--version-text", "2.0"});
  const std::string account = "5b0c1e52-7d7e-4b8e-9a57-c0ffee000001";
  const std::string password = "PhonesShareThisAccount24";

  Phone first(dir / "first-phone", server.Port());
  {
    // The account is made directly through the first phone's web requests, since the menu only
    // logs in to one that exists.
    BackendClient client(first.world.FindSystem<HttpSystem>(),
                         first.world.Context<BackendSettings>());
    bool made = false;
    client.CreateUser(
        account, password, account + "@players.example", [&](const BackendUser&) { made = true; },
        nullptr);
    // The callback arrives while frames run, so the wait belongs inside this block, where the
    // client is still alive.
    ASSERT_TRUE(first.RunUntil([&] { return made; })) << "the account is made";
  }
  first.GiveAccount(account, password);
  PlayerStats::SetIME(first.world, "voyager");
  PlayerStats::SetZLATO(first.world, 40000);
  first.OpenMenu();
  first.cloud().ClickLogIn();
  ASSERT_TRUE(first.RunUntil([&] { return first.world.log().Contains("OnSavedGameWritten"); }))
      << "an empty cloud is overwritten with the phone's progress";
  // The purchase is recognised by the same log line as the first save. Without clearing the log,
  // the next wait would end at once on the old line.
  first.world.log().Clear();
  ShipStats& shop = *first.world.Find<ShipStats>();
  shop.ShowLockedShips();
  // The nina is three steps on from the first locked ship, so a change in the order of ships
  // changes this count.
  for (int i = 0; i < 3; ++i) shop.ClickNextLockedShip();
  ASSERT_TRUE(shop.ClickBuyShip()) << "the nina";
  ASSERT_TRUE(first.RunUntil([&] { return first.world.log().Contains("OnSavedGameWritten"); }))
      << "the purchase is saved";

  // Started only after the purchase was written, so the cloud already holds the newer progress
  // when this phone logs in.
  Phone second(dir / "second-phone", server.Port());
  second.GiveAccount(account, password);
  second.OpenMenu();
  // The new folder holds nothing yet, so whatever is found after the login must have come from the
  // cloud.
  EXPECT_EQ(PlayerStats::ZLATO(second.world), 0);
  second.cloud().ClickLogIn();
  ASSERT_TRUE(second.RunUntil([&] { return ShipCatalogue::IsNinaUnlocked(second.world); }))
      << "the second phone takes the cloud's progress; its log:\n"
      << second.LogText();
  // The first phone had 40000 and paid 25000 for the ship. This phone receives the remainder
  // without paying again.
  EXPECT_EQ(PlayerStats::ZLATO(second.world), 15000);
  // The name was set in small letters on the first phone and is expected in capitals here.
  EXPECT_EQ(PlayerStats::IME(second.world), "VOYAGER");
  // The result of the wait is not used, because the comparison below reports the actual ship if
  // the time runs out.
  second.RunUntil([&] { return ShipCatalogue::TrenutniBrod(second.world) == "nina"; });
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(second.world), "nina");
  // Different identifiers confirm that the progress crossed between two devices and was not read
  // from a shared store.
  EXPECT_NE(Preferences::Of(first.world).DeviceUniqueIdentifier(),
            Preferences::Of(second.world).DeviceUniqueIdentifier());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bs
