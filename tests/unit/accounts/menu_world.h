/*
 * Sets up one simulated device for the leaderboard tests and lets them replay menu visits on it.
 * The constructor wires preferences, web requests, backend keys and the date once; VisitMenu then
 * replaces the menu object and its client, while the World and what it stores carry over. Before
 * the first visit menu and client are null, so Cell needs a visit first.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/accounts/backend_settings.h"
#include "game/accounts/leaderboard_client.h"
#include "game/accounts/utc_clock.h"
#include "game/core/game_data.h"
#include "game/menus/main_menu.h"
#include "platform/http/fake_http_transport.h"
#include "platform/http/http_system.h"
#include "tests/unit/accounts/fake_backend.h"

namespace bs::testing_support {

// A device whose World has preferences, a fake backend behind the web requests, a UTC date, and
// a main menu object with the leaderboard client and its tables.
class MenuWorld {
 public:
  // The default is noon on 15 March 2026, which selects the boards W2026 and WMARCH and stays
  // hours away from a change of date.
  explicit MenuWorld(std::int64_t utc_ms = UtcClock::UnixMsOf(2026, 3, 15) + 12 * 3600 * 1000)
      : prefs(world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>("device-7"),
                                           world.log())) {
    auto transport = std::make_unique<FakeHttpTransport>();
    // The pointer has to be taken before the move, since HttpSystem owns the transport afterwards.
    http = transport.get();
    world.AddSystem<HttpSystem>(std::move(transport));
    const BackendSettings& settings = world.Context<BackendSettings>();
    backend.api_key = settings.api_key;
    backend.api_secret = settings.api_secret;
    backend.AttachTo(*http);
    world.Context<UtcClock>().Set(utc_ms);
  }

  // A main-menu start: a new menu object with the menu and its leaderboard client, which start in
  // the next frame; the menu's own start empties the bonus slots.
  LeaderboardClient& VisitMenu() {
    // Pointers and references from an earlier visit, including the returned client, must not be
    // used after this.
    if (menu != nullptr) world.Destroy(menu);
    world.Step(kFrame);
    menu = world.CreateObject("MainMenu");
    world.services().Provide<MainMenu>(*menu->AddComponent<MainMenu>());
    client = menu->AddComponent<LeaderboardClient>();
    // These fields have to be filled before the Step at the end, because the client starts in that
    // frame.
    client->InfoMessage = Label("InfoMessage");
    client->Top10YearlyTable = Table("Top10Yearly");
    client->Top10MonthlyTable = Table("Top10Monthly");
    client->Top10YearlyTitle = Label("YearlyTitle");
    client->Top10MonthlyTitle = Label("MonthlyTitle");
    client->SpinnerYearly = world.CreateObject("SpinnerYearly", menu);
    client->SpinnerMonthly = world.CreateObject("SpinnerMonthly", menu);
    client->SpinnerYearly->SetActive(false);
    client->SpinnerMonthly->SetActive(false);
    client->InfoMessage->gameObject().SetActive(false);
    world.Step(kFrame);
    return *client;
  }

  void Settle(float seconds = 2.0f) { world.StepSeconds(seconds, kFrame); }

  std::string Cell(bool yearly, int row, const std::string& column) {
    // The path has the form "0/Name". Neither lookup is checked, so row must be 0 to 10, and
    // "Rank" exists in row 10 alone.
    GameObject* table = yearly ? client->Top10YearlyTable.get() : client->Top10MonthlyTable.get();
    Transform* cell = table->transform().Find(std::to_string(row) + "/" + column);
    return cell->gameObject().GetComponent<Text>()->text();
  }

  void SetName(const std::string& name) { prefs.SetString("IME", name); }
  GameData& data() { return GameData::Of(world); }
  LeaderboardState& state() { return LeaderboardClient::State(world); }
  int TopRequests(const std::string& board) {
    return http->CountRequests("GET", "/v1/boards/" + board + "/top");
  }

  static constexpr float kFrame = 1.0f / 30.0f;

  // Has to stand before prefs: members are initialised in declaration order, and prefs refers to a
  // system inside world.
  World world;
  Preferences& prefs;
  FakeHttpTransport* http = nullptr;
  FakeBackend backend;
  GameObject* menu = nullptr;
  LeaderboardClient* client = nullptr;

 private:
  Text* Label(const std::string& name) {
    return world.CreateObject(name, menu)->AddComponent<Text>();
  }
  GameObject* Table(const std::string& name) {
    GameObject* table = world.CreateObject(name, menu);
    // Rows 0 to 9 take the top ten; row 10 is the player's own and so has the extra Rank cell.
    for (int row = 0; row <= 10; ++row) {
      GameObject* line = world.CreateObject(std::to_string(row), table);
      world.CreateObject("Name", line)->AddComponent<Text>();
      world.CreateObject("Score", line)->AddComponent<Text>();
      if (row == 10) world.CreateObject("Rank", line)->AddComponent<Text>();
    }
    return table;
  }
};

}  // namespace bs::testing_support
