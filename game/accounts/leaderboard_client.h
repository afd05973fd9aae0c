#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/accounts/account_identity.h"

namespace bs {

class BackendClient;
class GameObject;
class MainMenu;
class Text;
class World;
struct BackendError;
struct BackendScore;

// The "static" state of the leaderboard client, one per World: it outlives menu visits.
struct LeaderboardState {
  class LeaderboardClient* instance = nullptr;
  std::string MONTH;    // the monthly board's name, "W" + month name
  std::string YEAR;     // the yearly board's name, "W" + year
  int YEARLY_RANK = 0;  // 0 = no rank received
  int MONTHLY_RANK = 0;
};

// The player's account on the backend, the yearly and monthly boards, the top ten tables of the
// main menu and the top-ten bonus. One lives on the main menu object.
//
// A guest (the default name) never gets an account. A named player gets an account with a
// random user name and its own random password, both made on the device; the display name lives
// in a document. Device and server points are kept in step: the higher one wins.
class LeaderboardClient : public Component {
 public:
  static constexpr std::string_view kGuestName = "Vavad786";
  static constexpr std::string_view kDatabase = "USERDETAILS";
  static constexpr std::string_view kCollection = "UserName";
  static constexpr std::string_view kConnectMessage =
      "Can't connect to the server!\nCheck your internet and try again.";

  // The client of the menu that is loaded now, or nullptr.
  static LeaderboardClient* instance(World& world);
  static LeaderboardState& State(World& world);

  // Widgets of the menu (scene contents). Each table has rows "0" to "10" with texts "Name" and
  // "Score"; row "10", the player's own, also has "Rank".
  Ref<Text> InfoMessage;
  Ref<GameObject> Top10YearlyTable;
  Ref<GameObject> Top10MonthlyTable;
  Ref<Text> Top10YearlyTitle;
  Ref<Text> Top10MonthlyTitle;
  Ref<GameObject> SpinnerYearly;
  Ref<GameObject> SpinnerMonthly;
  // What to resume once a session has been received; a later request replaces it.
  std::function<void()> AuthenticationIsDone;

  bool isInYearlyTopTen = false;
  bool isInMonthlyTopTen = false;
  bool isGetYearlyData = false;
  bool isGetMonthlyData = false;
  bool yearlyRankDone = false;
  bool monthlyRankDone = false;
  bool yearlyTopTenDone = false;
  bool montlyTopTenDone = false;

  LeaderboardClient();
  ~LeaderboardClient() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SaveUserScore();
  void CreatePlayer();
  void CreateRealName();
  // Rewrites the display-name document with the given name (the name entry calls this after the
  // name has been stored).
  void ChangeUserName(std::string_view name);
  void authenticatePlayer();
  void CorrectYearlyScore();
  void CorrectMonthlyScore();
  // Refreshes both top-ten tables and the player's ranks (the menu, before a battle).
  void GetTop10();

  void ShowInfoMsg(std::string text, float seconds);
  void ShowInfoMsg(std::string text);
  void DeleteMsg();

  // Month name in English capitals for 1 to 12, nothing otherwise.
  static std::optional<std::string> getMonth(int month);

  // The device's yearly and monthly points of the current boards.
  int GodisnjiPoeni() const;
  void SetGodisnjiPoeni(int points);
  int MesecniPoeni() const;
  void SetMesecniPoeni(int points);

  // Where account names and passwords get their randomness (the device's source by default).
  void SetSecureRandom(SecureRandomFill random) { random_ = std::move(random); }

 private:
  enum class Board { kYearly, kMonthly };

  void FormBoardNames();
  void Migrate();
  void SaveBoardScore(Board board);
  void Correct(Board board);
  void RequestTopTen(Board board);
  void RequestRank(Board board);
  void OnTopTen(Board board, const std::vector<BackendScore>& scores);
  void OnRank(Board board, const std::vector<BackendScore>& scores);
  Routine WaitForBoard(Board board);
  void ClearTable(GameObject* table);
  void LogException(const BackendError& error);
  // The scene's main menu; nullptr (with a logged line naming the call) in a scene without one.
  MainMenu* Menu(std::string_view call);
  BackendClient& Backend();

  std::string StoredName() const;
  std::string AccountUserName() const;
  std::string AccountPassword() const;
  std::string DisplayNameId() const;

  std::unique_ptr<BackendClient> backend_;
  SecureRandomFill random_;
};

}  // namespace bs
