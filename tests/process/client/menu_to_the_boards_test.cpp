#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/accounts/backend_settings.h"
#include "game/accounts/display_name_document.h"
#include "game/accounts/leaderboard_client.h"
#include "game/data/pref_keys.h"
#include "platform/prefs/file_preference_backend.h"
#include "tests/process/backend/backend_process.h"
#include "tests/process/backend/http_test_client.h"
#include "tests/process/client/rooms_and_clients.h"

namespace bs {
namespace {

using backend::test::BackendProcess;
using backend::test::HttpTestClient;

constexpr const char* kCaptain = "KAPETAN ŠIME";
// An autopilot's first paying hit takes half a minute to a few minutes of real battle; the whole
// test stays within its limit of 600 s.
constexpr double kFirstGoldSeconds = 420.0;

// The number after the text in the line, or -1.
int NumberAfter(const std::string& line, const std::string& text) {
  const std::size_t at = line.find(text);
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + text.size());
}

// The boards' names for today, as the game names them: "W" and the year, "W" and the month.
struct Boards {
  std::string yearly;
  std::string monthly;
};

Boards TodaysBoards() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return {"W" + std::to_string(utc.tm_year + 1900),
          "W" + LeaderboardClient::getMonth(utc.tm_mon + 1).value_or("")};
}

// A returning player's phone, the real client, a real room server and a real backend on
// loopback: the player has a name and has played the tutorial, so the menu's battle button goes
// straight into the online free-for-all.
class MenuToTheBoards : public RoomsAndClients {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("menu-boards-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "phone");
    backend_ = std::make_unique<BackendProcess>(
        std::vector<std::string>{"--db", "sqlite:" + (dir_ / "backend.db").string(), "--api-key",
                                 settings_.api_key, "--api-secret", settings_.api_secret,
                                 "--password-hash-limits", "minimum", "--version-text", "2.0"});
    World world;
    Preferences& prefs = world.AddSystem<Preferences>(
        std::make_unique<FilePreferenceBackend>(dir_ / "phone"), world.log());
    prefs.SetString(pref_keys::kIME.name, kCaptain);
    prefs.SetInt(pref_keys::kTutorial.name, 1);
  }
  void TearDown() override {
    RoomsAndClients::TearDown();
    backend_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The client on the player's preference folder, starting at the main menu.
  ClientProcess& Phone(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--seconds", "86400", "--prefs", (dir_ / "phone").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string backend = "http://127.0.0.1:" + std::to_string(backend_->Port());
    return StartClient(
        args, {"BROADSIDE_BACKEND_URL=" + backend,
               "BROADSIDE_VERSION_URL=" + backend + "/version.txt", "BROADSIDE_MATCH_SECONDS=900"});
  }

  // The board's top ten with each player's display-name documents, straight from the backend.
  nlohmann::json TopTen(const std::string& board) {
    HttpTestClient http(backend_->Port());
    return http
        .Send("GET", "/v1/boards/" + board + "/top?n=10&db=USERDETAILS&collection=UserName", "",
              {{"X-Api-Key", settings_.api_key}, {"X-Api-Secret", settings_.api_secret}})
        .Json();
  }

  const BackendSettings settings_;
  std::filesystem::path dir_;
  std::unique_ptr<BackendProcess> backend_;
};

// The player taps BATTLE on the menu and fights on autopilot until its hits have paid, leaves
// through the battle's leave button, and the menu it comes back to saves the points. The next
// start of the game finds them on both boards, and its top ten, opened by the battle button,
// shows the player's name at the top.
TEST_F(MenuToTheBoards, PointsEarnedInBattleAreOnBothBoardsAndTheNextMenuShowsTheNameInTheTopTen) {
  ASSERT_TRUE(StartRooms());
  const Boards boards = TodaysBoards();
  int points = -1;
  {
    ClientProcess& phone =
        Phone({"--autopilot", "--menu-press", "ClickBattle", "--leave-after-gold", "3"});
    ASSERT_NE(phone.WaitForLine("menu press: ClickBattle", 15.0), "") << phone.output();
    ASSERT_NE(phone.WaitForLine("battle: joined room ", 15.0), "") << phone.output();
    ASSERT_NE(phone.WaitForLine("gold earned: ", kFirstGoldSeconds), "") << phone.output();
    ASSERT_NE(phone.WaitForLine("leave: the battle is left", 10.0), "") << phone.output();
    ASSERT_NE(phone.WaitForLine("SaveYearlyScoreCallBack", 20.0), "") << phone.output();
    ASSERT_NE(phone.WaitForLine("SaveMonthlyScoreCallBack", 20.0), "") << phone.output();
    for (const std::string& line : phone.lines()) {
      if (line.find("gold earned: ") != std::string::npos) {
        points = NumberAfter(line, boards.yearly + " points ");
      }
    }
    EXPECT_GT(points, 0) << phone.output();
    EXPECT_EQ(phone.output().find("Exception : "), std::string::npos) << phone.output();
    phone.Signal(SIGTERM);
    EXPECT_EQ(phone.Wait(10.0), 0) << phone.output();
  }

  for (const std::string& board : {boards.yearly, boards.monthly}) {
    const nlohmann::json top = TopTen(board);
    ASSERT_TRUE(top.contains("scores")) << board << ": " << top.dump();
    ASSERT_EQ(top["scores"].size(), 1u) << board << ": " << top.dump();
    const nlohmann::json& first = top["scores"][0];
    EXPECT_EQ(first["value"].get<int>(), points) << board;
    EXPECT_EQ(first["rank"].get<int>(), 1) << board;
    ASSERT_FALSE(first["documents"].empty()) << board << ": " << top.dump();
    EXPECT_EQ(ReadDisplayName(first["documents"].back()["document"].get<std::string>()),
              std::optional<std::string>(kCaptain))
        << board;
  }

  ClientProcess& again = Phone({"--menu-press", "ClickBattle"});
  const std::string top_of = "1 " + std::string(kCaptain) + " " + std::to_string(points);
  const std::string yearly = again.WaitForLine("the yearly top ten shows: ", 20.0);
  const std::string monthly = again.WaitForLine("the monthly top ten shows: ", 20.0);
  EXPECT_NE(yearly.find(top_of), std::string::npos) << again.output();
  EXPECT_NE(monthly.find(top_of), std::string::npos) << again.output();
  const std::string same = std::to_string(points);
  EXPECT_NE(again.output().find("yearly server score=" + same + "  yearly device score=" + same),
            std::string::npos)
      << again.output();
  again.Signal(SIGTERM);
  EXPECT_EQ(again.Wait(10.0), 0) << again.output();
}

}  // namespace
}  // namespace bs
