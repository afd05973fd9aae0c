/*
 * Keeps the player's yearly and monthly points on the backend's boards and fills the two top-ten
 * tables. SaveUserScore needs a display-name document and a session; when one is lacking it starts
 * that step and is called again from its callback. GetTop10 sends the requests a refresh needs,
 * their callbacks store results in GameData and LeaderboardState and set done flags, and one
 * WaitForBoard routine a board polls those flags and completes the table. FormBoardNames has to
 * run before all this, since its names address both the boards and the points stored on the
 * device.
 */
#include "game/accounts/leaderboard_client.h"

#include <array>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/accounts/account_keys.h"
#include "game/accounts/backend_client.h"
#include "game/accounts/backend_settings.h"
#include "game/accounts/bonus_draw.h"
#include "game/accounts/display_name_document.h"
#include "game/accounts/utc_clock.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/main_menu.h"
#include "platform/http/http_system.h"

namespace bs {

namespace {

constexpr int kTopRows = 10;         // rows "0" to "9"
constexpr int kPlayerRow = 10;       // row "10"
constexpr int kAheadOfTenth = 2000;  // cached top ten stays while the player is this far behind
constexpr float kWaitStep = 0.1f;

int WholePoints(double value) {
  const double rounded = std::nearbyint(value);
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(rounded);
}

// A stream prints six significant digits and no padding zeros: 12.5 stays "12.5", where
// std::to_string would give "12.500000".
std::string SecondsText(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// ShownTable takes off both the tag and the leading space again, so a change of this form needs
// one there.
std::string Highlighted(const std::string& name) {
  return "<color=darkblue> " + name + "</color>";
}

// Finds the text by its path under the table, such as "3/Score" for the fourth row. A table, cell
// or text that isn't there gives null, which the callers take as nothing to show.
Text* Cell(GameObject* table, int row, std::string_view column) {
  if (table == nullptr) return nullptr;
  Transform* cell = table->transform().Find(std::to_string(row) + "/" + std::string(column));
  return cell != nullptr ? cell->gameObject().GetComponent<Text>() : nullptr;
}

void SetCell(GameObject* table, int row, std::string_view column, std::string text) {
  if (Text* cell = Cell(table, row, column)) cell->SetText(std::move(text));
}

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// The table as the player sees it, one "rank name points" entry a row that shows a name, the
// player's own row last: the log keeps what the boards showed.
std::string ShownTable(GameObject* table) {
  // The result reads like "1 NAME 5200 | 2 NAME 4100 | 57 NAME 900".
  std::string shown;
  for (int row = 0; row <= kPlayerRow; ++row) {
    const Text* name = Cell(table, row, "Name");
    const Text* score = Cell(table, row, "Score");
    if (name == nullptr || name->text().empty()) continue;
    // Rows 0 to 9 are numbered by position, so row 0 is logged as 1; the player's row has a rank
    // text of its own, which can be "--".
    const Text* rank = row == kPlayerRow ? Cell(table, row, "Rank") : nullptr;
    // The player's own name is set off by a space inside its colour.
    std::string plain = StripRichTextTags(name->text());
    // For a name of spaces alone the search gives npos, and the erase then empties the whole
    // string.
    plain.erase(0, plain.find_first_not_of(' '));
    if (!shown.empty()) shown += " | ";
    shown += (rank != nullptr ? rank->text() : std::to_string(row + 1)) + " " + plain + " " +
             (score != nullptr ? score->text() : "");
  }
  return shown;
}

}  // namespace

// CreatePlayer draws new user names and passwords from this source.
LeaderboardClient::LeaderboardClient() : random_(DeviceSecureRandom()) {}

LeaderboardClient::~LeaderboardClient() = default;

// The state belongs to the world and not to this component, so FormBoardNames can compare with
// board names that an earlier client left there.
LeaderboardState& LeaderboardClient::State(World& world) {
  return world.Context<LeaderboardState>();
}

LeaderboardClient* LeaderboardClient::instance(World& world) {
  return State(world).instance;
}

void LeaderboardClient::Awake() {
  State(world()).instance = this;
}

void LeaderboardClient::OnDestroy() {
  LeaderboardState& state = State(world());
  // Another client may have registered in its Awake before this one is destroyed; clearing without
  // the check would remove that newer entry.
  if (state.instance == this) state.instance = nullptr;
}

void LeaderboardClient::Start() {
  backend_ = std::make_unique<BackendClient>(world().FindSystem<HttpSystem>(),
                                             world().Context<BackendSettings>());
  backend_->SetDebugLog(&world().log());
  // Board names come before the save, which sends to them and reads the points stored under them.
  // Migrate comes last, so that an account begun by the save has already set the migration marker.
  FormBoardNames();
  GameData& data = GameData::Of(world());
  if (data.IsSaveScore) {
    // Cleared before saving, so one finished game asks for one save even if the scene is loaded
    // again before the answer.
    data.IsSaveScore = false;
    SaveUserScore();
  }
  Migrate();
}

// Months count from 1, so 3 gives "MARCH"; 0 or 13 gives nothing, which FormBoardNames turns into
// an empty title.
std::optional<std::string> LeaderboardClient::getMonth(int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  if (month < 1 || month > 12) return std::nullopt;
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]);
}

void LeaderboardClient::FormBoardNames() {
  const UtcDate today = world().Context<UtcClock>().Today();
  const std::string year_digits = std::to_string(today.year);
  const std::string month_name = getMonth(today.month).value_or("");
  if (Text* title = Top10YearlyTitle.get()) title->SetText(year_digits);
  if (Text* title = Top10MonthlyTitle.get()) title->SetText(month_name);

  LeaderboardState& state = State(world());
  GameData& data = GameData::Of(world());
  // In March 2025 the boards are "W2025" and "WMARCH". On the first call the stored names are
  // still empty, so nothing is reset and the names are only filled in.
  const std::string year = "W" + year_digits;
  const std::string month = "W" + month_name;
  // Score ids, ranks and cached tables belong to the board they came from: after New Year or at
  // the turn of a month they would write to and show last period's board.
  if (!state.YEAR.empty() && state.YEAR != year) {
    data.YEARLY_SCORE_ID.reset();
    // -1 means not known; GetTop10 then asks the backend again whatever points the device has.
    data.YearlyLastPoints = -1;
    data.TempYearlyPoints = -1;
    data.YearPlayers.clear();
    data.YearScore.clear();
    state.YEARLY_RANK = 0;
  }
  if (!state.MONTH.empty() && state.MONTH != month) {
    data.MONTHLY_SCORE_ID.reset();
    data.MonthlyLastPoints = -1;
    data.TempMonthlyPoints = -1;
    data.MonthPlayers.clear();
    data.MonthScore.clear();
    state.MONTHLY_RANK = 0;
  }
  // Stored only after the comparisons above, which would otherwise find no change of period.
  state.YEAR = year;
  state.MONTH = month;
}

// Runs its work once, guarded by a stored marker. A guest gets the marker without an account, a
// player with an old account gets a new one, and a named player without any account is left
// unmarked.
void LeaderboardClient::Migrate() {
  Preferences& prefs = world().System<Preferences>();
  if (StoredName() == kGuestName) {
    prefs.SetString(pref_keys::kMigrate, pref_keys::kMigrateDone);
    return;
  }
  if (!prefs.HasKey(pref_keys::kMigrate) && !AccountUserName().empty()) {
    // The marker is set before the request goes out, so a failed account creation is not repeated
    // by the next start.
    prefs.SetString(pref_keys::kMigrate, pref_keys::kMigrateDone);
    CreatePlayer();
  }
}

// The board name is the storage key, so a new year reads a key not yet written and starts from the
// default points.
int LeaderboardClient::GodisnjiPoeni() const {
  return SecurePrefs::GetInt(world(), State(world()).YEAR, pref_keys::kPointsDefault);
}

void LeaderboardClient::SetGodisnjiPoeni(int points) {
  SecurePrefs::SetInt(world(), State(world()).YEAR, points);
}

int LeaderboardClient::MesecniPoeni() const {
  const LeaderboardState& state = State(world());
  // The key joins both names, as in "W2025WMARCH", which keeps the same month of two years apart
  // on the device.
  return SecurePrefs::GetInt(world(), state.YEAR + state.MONTH, pref_keys::kPointsDefault);
}

void LeaderboardClient::SetMesecniPoeni(int points) {
  const LeaderboardState& state = State(world());
  SecurePrefs::SetInt(world(), state.YEAR + state.MONTH, points);
}

std::string LeaderboardClient::StoredName() const {
  return world().System<Preferences>().GetString(pref_keys::kIME.name,
                                                 pref_keys::kIME.default_value);
}

std::string LeaderboardClient::AccountUserName() const {
  return SecurePrefs::GetString(world(), pref_keys::kVemraUserName);
}

std::string LeaderboardClient::AccountPassword() const {
  return SecurePrefs::GetString(world(), account_keys::kVemraPassword);
}

// Empty until CreateRealName has stored a document id; SaveUserScore and GetTop10 read that as a
// player not yet registered.
std::string LeaderboardClient::DisplayNameId() const {
  return SecurePrefs::GetString(world(), pref_keys::kUserNameId);
}

// May return null, so callers test the result; the call's name goes to the log to tell which
// action was left out.
MainMenu* LeaderboardClient::Menu(std::string_view call) {
  MainMenu* menu = world().Find<MainMenu>();
  if (menu == nullptr) world().log().Info(std::string(call) + ": no main menu in this scene");
  return menu;
}

// Start normally makes the client; this covers a call that arrives before Start has run.
BackendClient& LeaderboardClient::Backend() {
  if (!backend_) {
    backend_ = std::make_unique<BackendClient>(world().FindSystem<HttpSystem>(),
                                               world().Context<BackendSettings>());
  }
  return *backend_;
}

// Shared by the failure callbacks of the requests here. It retries nothing: a chain such as
// account, document, score stops at the failed step until some later call begins it again.
void LeaderboardClient::LogException(const BackendError& error) {
  world().log().Info("Exception : " + error.Describe());
  // A refused session is worthless: the next request that needs one signs in again.
  if (error.SessionRefused()) GameData::Of(world()).SESIONID.reset();
}

void LeaderboardClient::SaveUserScore() {
  if (StoredName() == kGuestName) return;
  if (DisplayNameId().empty()) {
    // Returning is enough, because the new account's chain ends in CreateRealName, whose callback
    // calls this method again with a session and a document id.
    CreatePlayer();
    return;
  }
  if (!GameData::Of(world()).SESIONID) {
    // There is room for one pending action: a later request that also waits for sign-in replaces
    // this one.
    AuthenticationIsDone = [this] { SaveUserScore(); };
    authenticatePlayer();
    return;
  }
  SaveBoardScore(Board::kYearly);
  SaveBoardScore(Board::kMonthly);
}

// Sends the device's points to one board. Without a known score id it adds a score, and the id
// from the answer is kept so that the next save edits that entry instead of adding a second.
void LeaderboardClient::SaveBoardScore(Board board) {
  GameData& data = GameData::Of(world());
  const bool yearly = board == Board::kYearly;
  const std::optional<std::string>& score_id =
      yearly ? data.YEARLY_SCORE_ID : data.MONTHLY_SCORE_ID;
  const int points = yearly ? GodisnjiPoeni() : MesecniPoeni();
  // Callers make sure of a session first; the empty fallback only avoids reading an unset
  // optional.
  const std::string session = data.SESIONID.value_or("");
  auto saved = [this, yearly](const std::vector<BackendScore>& scores) {
    world().log().Info(yearly ? "SaveYearlyScoreCallBack" : "SaveMonthlyScoreCallBack");
    if (scores.empty()) return;
    // GameData is looked up again because the answer arrives later, after the references taken
    // above have gone out of scope.
    GameData& game = GameData::Of(world());
    (yearly ? game.YEARLY_SCORE_ID : game.MONTHLY_SCORE_ID) = scores.front().score_id;
  };
  auto failed = [this](const BackendError& error) { LogException(error); };
  if (score_id) {
    Backend().EditScore(session, *score_id, points, saved, failed);
  } else {
    const LeaderboardState& state = State(world());
    Backend().SaveUserScore(session, yearly ? state.YEAR : state.MONTH, AccountUserName(), points,
                            saved, failed);
  }
}

// Replaces the device's account: new credentials are stored, the old account's session and score
// ids are dropped, and the user is created on the backend. The answer leads on to CreateRealName
// and from there to SaveUserScore.
void LeaderboardClient::CreatePlayer() {
  const std::string user_name = NewAccountUserName(random_);
  const std::string password = NewAccountPassword(random_);
  // Stored before the request because the callback compares its user name with the stored one to
  // recognise an outdated answer.
  SecurePrefs::SetString(world(), pref_keys::kVemraUserName.name, user_name);
  SecurePrefs::SetString(world(), account_keys::kVemraPassword.name, password);
  // An account made by this build needs no migration; without the marker the start-up
  // migration step would replace the account that a pending score save has just begun.
  world().System<Preferences>().SetString(pref_keys::kMigrate, pref_keys::kMigrateDone);
  // Whatever the old account had is not this one's.
  GameData& data = GameData::Of(world());
  data.SESIONID.reset();
  data.YEARLY_SCORE_ID.reset();
  data.MONTHLY_SCORE_ID.reset();
  // -1 makes the next GetTop10 ask for the rank of the new account.
  data.TempYearlyPoints = -1;
  data.TempMonthlyPoints = -1;

  const std::string email = user_name + "@" + Backend().settings().mail_domain;
  Backend().CreateUser(
      user_name, password, email,
      [this, user_name](const BackendUser& user) {
        // A later account creation has replaced this account on the device meanwhile.
        if (AccountUserName() != user_name) return;
        // Has to be set before CreateRealName, which reads the session from there.
        GameData::Of(world()).SESIONID = user.session_id;
        CreateRealName();
        world().log().Info("CreatePlayerCallBack");
      },
      [this](const BackendError& error) { LogException(error); });
}

// Stores the player's display name on the backend under the session CreatePlayer has just
// received, and keeps the document's id for later renames.
void LeaderboardClient::CreateRealName() {
  const std::string user_name = AccountUserName();
  const std::string session = GameData::Of(world()).SESIONID.value_or("");
  Backend().InsertDocument(
      session, kDatabase, kCollection, MakeDisplayNameDocument(StoredName()),
      [this, user_name](const std::vector<BackendDocument>& documents) {
        // Without this check the document id of a replaced account would be stored for the new
        // one.
        if (AccountUserName() != user_name) return;
        world().log().Info("createUserNameCallBack");
        for (const BackendDocument& document : documents) {
          // Each pass overwrites the same key, so the last document's id is the one kept.
          SecurePrefs::SetString(world(), pref_keys::kUserNameId.name, document.id);
          world().log().Info("objectId is " + document.id);
          world().log().Info("Created At " + document.created_at);
        }
        // With the id stored, SaveUserScore gets past its registration check and sends the points.
        SaveUserScore();
      },
      [this](const BackendError& error) { LogException(error); });
}

void LeaderboardClient::ChangeUserName(std::string_view name) {
  const std::string document_id = DisplayNameId();
  // With no document yet there is nothing to rename; CreateRealName will write the stored name
  // when it makes one.
  if (document_id.empty()) return;
  GameData& data = GameData::Of(world());
  // A copy is needed because the sign-in answer comes later, when the text behind the caller's
  // view may be gone.
  const std::string new_name(name);
  // Documents are written under a session; get one first when there is none yet.
  if (!data.SESIONID) {
    AuthenticationIsDone = [this, new_name] { ChangeUserName(new_name); };
    authenticatePlayer();
    return;
  }
  Backend().UpdateDocument(
      *data.SESIONID, kDatabase, kCollection, document_id, MakeDisplayNameDocument(new_name),
      [this](const std::vector<BackendDocument>& documents) {
        // The menu's save runs only once the backend has accepted the new name; a failed update
        // just gets logged.
        if (MainMenu* menu = Menu("SaveDataToCloud")) menu->SaveDataToCloud();
        for (const BackendDocument& document : documents) {
          world().log().Info("objectId is " + document.id);
          world().log().Info("jsonDoc is " + document.document);
          world().log().Info("CreatedAt is : " + document.created_at);
          world().log().Info("UpdatedAt is : " + document.updated_at);
        }
      },
      [this](const BackendError& error) { LogException(error); });
}

// Signs in with the stored account and then runs AuthenticationIsDone. On failure the pending
// action is not run.
void LeaderboardClient::authenticatePlayer() {
  const std::string user_name = AccountUserName();
  const std::string password = AccountPassword();
  if (password.empty()) {
    // Made before accounts had their own passwords: it cannot sign in, so it is replaced.
    world().log().Info("account without a password: making a new account");
    CreatePlayer();
    // This path continues through the new account's own chain to SaveUserScore and doesn't run
    // AuthenticationIsDone.
    return;
  }
  Backend().Authenticate(
      user_name, password,
      [this, user_name](const BackendUser& user) {
        // An account created meanwhile has other credentials, and this session would not belong to
        // it.
        if (AccountUserName() != user_name) return;
        GameData::Of(world()).SESIONID = user.session_id;
        if (AuthenticationIsDone) {
          // A copy is run because the action may assign AuthenticationIsDone again, which would
          // destroy the function while it is still running.
          std::function<void()> resume = AuthenticationIsDone;
          resume();
        }
      },
      [this](const BackendError& error) { LogException(error); });
}

void LeaderboardClient::CorrectYearlyScore() {
  world().log().Info("CorrectYearlyScore");
  Correct(Board::kYearly);
}

void LeaderboardClient::CorrectMonthlyScore() {
  Correct(Board::kMonthly);
}

// Sends the device's points when OnRank finds the server behind. OnRank has stored the score id by
// then, so with a session at hand the existing entry is edited.
void LeaderboardClient::Correct(Board board) {
  const bool yearly = board == Board::kYearly;
  GameData& data = GameData::Of(world());
  if (!data.SESIONID) {
    if (yearly) world().log().Info("authenticatePlayer");
    // Goes back through the public methods after sign-in; the session is set then, so the second
    // pass reaches the save.
    AuthenticationIsDone = [this, yearly] {
      if (yearly) {
        CorrectYearlyScore();
      } else {
        CorrectMonthlyScore();
      }
    };
    authenticatePlayer();
    return;
  }
  if (yearly && data.YEARLY_SCORE_ID) world().log().Info("save yearly correction");
  SaveBoardScore(board);
}

// Covers rows 0 to 10; only the player's row has a rank cell to clear, the others are ranked by
// position.
void LeaderboardClient::ClearTable(GameObject* table) {
  for (int row = 0; row <= kPlayerRow; ++row) {
    SetCell(table, row, "Name", "");
    SetCell(table, row, "Score", "");
  }
  SetCell(table, kPlayerRow, "Rank", "");
}

// Refreshes both boards while asking the backend only for what the cached values can't answer. The
// routines started at the end wait for those answers and complete the tables.
void LeaderboardClient::GetTop10() {
  GameData& data = GameData::Of(world());
  // Both bonuses are handled before the shared return below, so a player who has won both gets
  // both menu calls.
  if (data.BONUS_MONTHLY != kNoBonus) {
    if (MainMenu* menu = Menu("GetMonthlyBonus")) menu->GetMonthlyBonus();
  }
  if (data.BONUS_YEARLY != kNoBonus) {
    if (MainMenu* menu = Menu("GetYearlyBonus")) menu->GetYearlyBonus();
  }
  // A top-ten bonus already won in this menu visit: no new refresh.
  if (data.BONUS_MONTHLY != kNoBonus || data.BONUS_YEARLY != kNoBonus) return;

  SetShown(SpinnerYearly.get(), true);
  SetShown(SpinnerMonthly.get(), true);
  // The flags begin as done, and each request clears its own. A board that needs no request is
  // therefore complete at the routine's first check.
  yearlyRankDone = monthlyRankDone = yearlyTopTenDone = montlyTopTenDone = true;
  isInYearlyTopTen = isInMonthlyTopTen = false;
  // Left false, these tell WaitForBoard to fill the table from the cached rows.
  isGetYearlyData = isGetMonthlyData = false;
  ClearTable(Top10YearlyTable.get());
  ClearTable(Top10MonthlyTable.get());

  const int yearly_points = GodisnjiPoeni();
  const int monthly_points = MesecniPoeni();
  // With a cached tenth place of 10000, a player at 8000 keeps the cache, while one at 8001 could
  // be close enough to enter and triggers a request.
  if (data.YearlyLastPoints < 0 || data.YearlyLastPoints < yearly_points + kAheadOfTenth) {
    RequestTopTen(Board::kYearly);
  }
  if (data.MonthlyLastPoints < 0 || data.MonthlyLastPoints < monthly_points + kAheadOfTenth) {
    RequestTopTen(Board::kMonthly);
  }
  if (DisplayNameId().empty()) return;

  world().log().Info("TempYearlyPoints=" + std::to_string(data.TempYearlyPoints) +
                     "  GodisnjiPoeni=" + std::to_string(yearly_points));
  // The rank is asked for again only when the device's points differ from those the server last
  // reported: 500 against 700 asks, 700 against 700 keeps the known rank.
  if (data.TempYearlyPoints < 0 || data.TempYearlyPoints != yearly_points) {
    RequestRank(Board::kYearly);
  }
  if (data.TempMonthlyPoints < 0 || data.TempMonthlyPoints != monthly_points) {
    RequestRank(Board::kMonthly);
  }
  // A new refresh takes over from a routine still waiting on a failed top ten.
  StopRoutine("WaitYearly");
  StopRoutine("WaitMonthly");
  // Started after the requests, since a routine that checked the flags earlier would find them all
  // done and finish with empty rows.
  StartRoutine("WaitYearly", WaitForBoard(Board::kYearly));
  StartRoutine("WaitMonthly", WaitForBoard(Board::kMonthly));
}

void LeaderboardClient::RequestTopTen(Board board) {
  const bool yearly = board == Board::kYearly;
  (yearly ? isGetYearlyData : isGetMonthlyData) = true;
  (yearly ? yearlyTopTenDone : montlyTopTenDone) = false;
  const LeaderboardState& state = State(world());
  // Database and collection are passed so that scores arrive with their users' display-name
  // documents, which OnTopTen needs for the names.
  Backend().GetTopRankers(
      yearly ? state.YEAR : state.MONTH, kTopRows, kDatabase, kCollection,
      [this, board](const std::vector<BackendScore>& scores) { OnTopTen(board, scores); },
      [this](const BackendError& error) {
        LogException(error);
        // The done flag stays clear: this board's waiting goes on until the next refresh.
        ShowInfoMsg(std::string(kConnectMessage), 7.0f);
      });
}

// Clears the known rank first, so that a failed or empty answer shows as "--" and not as an old
// rank.
void LeaderboardClient::RequestRank(Board board) {
  const bool yearly = board == Board::kYearly;
  LeaderboardState& state = State(world());
  (yearly ? state.YEARLY_RANK : state.MONTHLY_RANK) = 0;
  (yearly ? yearlyRankDone : monthlyRankDone) = false;
  Backend().GetUserRanking(
      yearly ? state.YEAR : state.MONTH, AccountUserName(),
      [this, board](const std::vector<BackendScore>& scores) { OnRank(board, scores); },
      [this, yearly](const BackendError& error) {
        // Unlike a failed top ten, a failed rank counts as done, and the table still appears.
        LogException(error);
        (yearly ? yearlyRankDone : monthlyRankDone) = true;
      });
}

void LeaderboardClient::OnTopTen(Board board, const std::vector<BackendScore>& scores) {
  const bool yearly = board == Board::kYearly;
  world().log().Info(
      std::string(yearly ? "GetTop10YearlyCallBack: " : "GetTop10MonthlyCallBack: ") +
      SecondsText(world().time().timeSinceLevelLoad()));
  (yearly ? yearlyTopTenDone : montlyTopTenDone) = true;
  GameData& data = GameData::Of(world());
  std::vector<std::string>& players = yearly ? data.YearPlayers : data.MonthPlayers;
  std::vector<std::string>& values = yearly ? data.YearScore : data.MonthScore;
  // The cache is emptied before refilling, so a shorter answer leaves no rows of the previous one
  // behind.
  players.clear();
  values.clear();
  GameObject* table = (yearly ? Top10YearlyTable : Top10MonthlyTable).get();
  const std::string account = AccountUserName();

  // A score without a readable document keeps the name of the row before it.
  std::optional<std::string> name;
  // Limited to ten rows because the next index, 10, is the player's own row.
  const int rows = std::min(static_cast<int>(scores.size()), kTopRows);
  for (int i = 0; i < rows; ++i) {
    const BackendScore& score = scores[static_cast<std::size_t>(i)];
    if (!score.documents.empty()) {
      if (auto read = ReadDisplayName(score.documents.back().document)) name = std::move(read);
    }
    // Rows before the first readable name have nothing to repeat and stay blank.
    if (!name) continue;
    const int value = WholePoints(score.value);
    const std::string value_text = std::to_string(value);
    players.push_back(*name);
    values.push_back(value_text);
    // The match goes by account user name, not by the displayed name. A hit makes WaitForBoard
    // call the bonus and leave the separate player's row empty.
    if (!account.empty() && score.user_name == account) {
      SetCell(table, i, "Name", Highlighted(*name));
      (yearly ? isInYearlyTopTen : isInMonthlyTopTen) = true;
    } else {
      SetCell(table, i, "Name", *name);
    }
    SetCell(table, i, "Score", value_text);
    // The tenth score is what GetTop10 measures the player's distance against; a board with fewer
    // rows leaves the earlier value as it was.
    if (i == kTopRows - 1) (yearly ? data.YearlyLastPoints : data.MonthlyLastPoints) = value;
  }
}

// Takes over the server's rank, points and score id, then brings device and server to the higher
// of the two point counts.
void LeaderboardClient::OnRank(Board board, const std::vector<BackendScore>& scores) {
  const bool yearly = board == Board::kYearly;
  world().log().Info(std::string(yearly ? "GetYearlyRankCallBack: " : "GetMonthlyRankCallBack: ") +
                     SecondsText(world().time().timeSinceLevelLoad()));
  (yearly ? yearlyRankDone : monthlyRankDone) = true;
  // An empty answer means no ranked score came back; the rank stays at the 0 that RequestRank set.
  if (scores.empty()) return;
  const BackendScore& score = scores.front();
  GameData& data = GameData::Of(world());
  LeaderboardState& state = State(world());
  const int server_points = WholePoints(score.value);
  (yearly ? state.YEARLY_RANK : state.MONTHLY_RANK) =
      static_cast<int>(std::clamp<std::int64_t>(score.rank, 0, std::numeric_limits<int>::max()));
  (yearly ? data.TempYearlyPoints : data.TempMonthlyPoints) = server_points;
  (yearly ? data.YEARLY_SCORE_ID : data.MONTHLY_SCORE_ID) = score.score_id;

  const int device_points = yearly ? GodisnjiPoeni() : MesecniPoeni();
  world().log().Info(std::string(yearly ? "yearly server score=" : "monthly server score=") +
                     std::to_string(server_points) +
                     (yearly ? "  yearly device score=" : "  monthly device score=") +
                     std::to_string(device_points));
  // With 900 on the server and 700 here, the device takes 900. With 700 there and 900 here, 900 is
  // sent, and the remembered 700 makes the next GetTop10 ask for the rank again. Equal points need
  // nothing.
  if (device_points < server_points) {
    if (yearly) {
      SetGodisnjiPoeni(server_points);
    } else {
      SetMesecniPoeni(server_points);
    }
  } else if (server_points < device_points) {
    if (yearly) {
      CorrectYearlyScore();
    } else {
      CorrectMonthlyScore();
    }
  }
}

Routine LeaderboardClient::WaitForBoard(Board board) {
  const bool yearly = board == Board::kYearly;
  // References and not copies: the callbacks change these members between waits, and copied values
  // would keep the loop from ever ending.
  const bool& top_ten_done = yearly ? yearlyTopTenDone : montlyTopTenDone;
  const bool& rank_done = yearly ? yearlyRankDone : monthlyRankDone;
  while (!(top_ten_done && rank_done)) co_await WaitSeconds{kWaitStep};

  world().log().Info(yearly ? "Done yearly top 10 and ranks" : "Done monthly top 10 and ranks");
  SetShown((yearly ? SpinnerYearly : SpinnerMonthly).get(), false);
  GameObject* table = (yearly ? Top10YearlyTable : Top10MonthlyTable).get();
  if (yearly ? isInYearlyTopTen : isInMonthlyTopTen) {
    if (yearly) {
      // The player already stands in one of the ten rows, so the extra row stays as ClearTable
      // left it.
      if (MainMenu* menu = Menu("GetYearlyBonus")) menu->GetYearlyBonus();
    } else {
      if (MainMenu* menu = Menu("GetMonthlyBonus")) menu->GetMonthlyBonus();
    }
  } else {
    const LeaderboardState& state = State(world());
    const int rank = yearly ? state.YEARLY_RANK : state.MONTHLY_RANK;
    SetCell(table, kPlayerRow, "Name", Highlighted(StoredName()));
    if (rank != 0) {
      // These are the device's points, which OnRank may just have raised to the server's.
      SetCell(table, kPlayerRow, "Score",
              std::to_string(yearly ? GodisnjiPoeni() : MesecniPoeni()));
      SetCell(table, kPlayerRow, "Rank", std::to_string(rank));
    } else {
      // Rank 0 stands for no known rank, so the row shows no points either.
      SetCell(table, kPlayerRow, "Score", "0");
      SetCell(table, kPlayerRow, "Rank", "--");
    }
  }
  if (!(yearly ? isGetYearlyData : isGetMonthlyData)) {
    world().log().Info(yearly ? "IsGetYearlyData=false" : "IsGetMonthlyData=false");
    const GameData& data = GameData::Of(world());
    const std::vector<std::string>& players = yearly ? data.YearPlayers : data.MonthPlayers;
    const std::vector<std::string>& values = yearly ? data.YearScore : data.MonthScore;
    // A requested table was written by OnTopTen already; only a skipped request needs the cache.
    // Both lists bound the loop because they are read side by side.
    for (std::size_t i = 0; i < players.size() && i < values.size(); ++i) {
      SetCell(table, static_cast<int>(i), "Name", players[i]);
      SetCell(table, static_cast<int>(i), "Score", values[i]);
    }
  }
  // Logged last, when rows from an answer or from the cache and the player's row are in place.
  world().log().Info(
      std::string(yearly ? "the yearly top ten shows: " : "the monthly top ten shows: ") +
      ShownTable(table));
}

void LeaderboardClient::ShowInfoMsg(std::string text, float seconds) {
  Text* label = InfoMessage.get();
  if (label == nullptr) return;
  // The order matters: the inner call cancels a pending DeleteMsg, so setting the timer first
  // would cancel it too. A message shown 5 seconds into another's 7 thus gets its own full time.
  ShowInfoMsg(std::move(text));
  Invoke("DeleteMsg", seconds, [this] { DeleteMsg(); });
}

// Without a duration the text stays until another message replaces it or DeleteMsg runs.
void LeaderboardClient::ShowInfoMsg(std::string text) {
  Text* label = InfoMessage.get();
  if (label == nullptr) return;
  label->gameObject().SetActive(true);
  label->SetText(std::move(text));
  // Drops the timer of an earlier message, which would otherwise wipe this one too soon.
  CancelInvoke("DeleteMsg");
}

void LeaderboardClient::DeleteMsg() {
  Text* label = InfoMessage.get();
  if (label == nullptr) return;
  // Emptied as well as hidden, so the old text can't reappear if the label is switched on again.
  label->SetText("");
  label->gameObject().SetActive(false);
}

}  // namespace bs
