/*
 * Runs LeaderboardClient inside a MenuWorld, where a fake backend answers its web requests, and
 * checks what ends up in SecurePrefs, GameData, the backend, the table cells and the log. A test
 * usually sets the player name and raises IsSaveScore, visits the menu so that the client starts,
 * and calls Settle so that frames pass and answers arrive. GameData and the preferences outlive a
 * menu visit, so a test that needs a new sign-in has to clear SESIONID itself.
 */
#include "game/accounts/leaderboard_client.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>

#include "game/accounts/account_keys.h"
#include "game/accounts/display_name_document.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "tests/unit/accounts/menu_world.h"

namespace bs {
namespace {

using testing_support::MenuWorld;
namespace keys = pref_keys;

std::string AccountOf(World& world) {
  return SecurePrefs::GetString(world, keys::kVemraUserName);
}

// A named player whose account, display name and first scores are on the backend.
void Register(MenuWorld& device, const std::string& name = "CAPTAIN") {
  device.SetName(name);
  device.data().IsSaveScore = true;
  device.VisitMenu();
  device.Settle();
  // An ASSERT in a helper leaves only the helper, so after a failure here the calling test still
  // goes on.
  ASSERT_FALSE(SecurePrefs::GetString(device.world, keys::kUserNameId).empty());
}

// Ten other captains on a board, the tenth with `tenth` points.
void FillBoard(MenuWorld& device, const std::string& board, int tenth) {
  // With a tenth of 7000, RIVAL0 gets 7000 + 9 * 100 = 7900 points and RIVAL9 gets 7000, so the
  // index follows the rank.
  for (int i = 0; i < 10; ++i) {
    device.backend.AddPlayer(board, "other-" + std::to_string(i), "RIVAL" + std::to_string(i),
                             tenth + (9 - i) * 100);
  }
}

// No name is set, which makes the player a guest. Both the save at the menu start and the explicit
// SaveUserScore must end without a request, while the marker and the flag are still updated.
TEST(LeaderboardAccount, GuestNeverCreatesAnAccountButTheMigrationMarkerIsWritten) {
  MenuWorld device;
  device.data().IsSaveScore = true;
  LeaderboardClient& client = device.VisitMenu();
  client.SaveUserScore();
  device.Settle();
  EXPECT_TRUE(device.http->requests().empty());
  EXPECT_EQ(device.prefs.GetString("Migrate"), "done");
  EXPECT_EQ(AccountOf(device.world), "");
  EXPECT_FALSE(device.data().IsSaveScore) << "cleared even for a guest";
}

TEST(LeaderboardAccount, NamedPlayerGetsAnAccountADisplayNameAndBothScoresSaved) {
  MenuWorld device;
  device.SetName("CAPTAIN");
  SecurePrefs::SetInt(device.world, "W2026", 1200);
  // The device counts a month under the joined year and month names, while the backend board is
  // plain WMARCH. The keys match because MenuWorld's default date lies in March 2026.
  SecurePrefs::SetInt(device.world, "W2026WMARCH", 300);
  device.data().IsSaveScore = true;
  device.VisitMenu();
  device.Settle();

  const std::string account = AccountOf(device.world);
  EXPECT_TRUE(std::regex_match(
      account, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << account;
  ASSERT_TRUE(device.backend.HasUser(account));
  const std::string password = SecurePrefs::GetString(device.world, account_keys::kVemraPassword);
  EXPECT_EQ(password.size(), 24u);
  EXPECT_EQ(device.backend.PasswordOf(account), password);

  auto documents = device.backend.DocumentsOf(account);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].text, "{\"displayName\":\"CAPTAIN\",}");
  EXPECT_EQ(SecurePrefs::GetString(device.world, keys::kUserNameId), documents[0].id);
  EXPECT_EQ(device.backend.ScoreOf("W2026", account), 1200);
  EXPECT_EQ(device.backend.ScoreOf("WMARCH", account), 300);
  EXPECT_TRUE(device.data().YEARLY_SCORE_ID.has_value());
  EXPECT_TRUE(device.data().MONTHLY_SCORE_ID.has_value());

  const Log& log = device.world.log();
  for (const char* line : {"CreatePlayerCallBack", "createUserNameCallBack",
                           "SaveYearlyScoreCallBack", "SaveMonthlyScoreCallBack"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  EXPECT_TRUE(log.Contains("objectId is " + documents[0].id));
  EXPECT_TRUE(log.Contains("Created At "));
}

// Both worlds use the same name, date and preference setup, so nothing in the test itself makes
// the two accounts differ.
TEST(LeaderboardAccount, EveryAccountHasItsOwnPassword) {
  MenuWorld first;
  MenuWorld second;
  Register(first);
  Register(second);
  const std::string a = SecurePrefs::GetString(first.world, account_keys::kVemraPassword);
  const std::string b = SecurePrefs::GetString(second.world, account_keys::kVemraPassword);
  EXPECT_NE(a, b);
  EXPECT_NE(AccountOf(first.world), AccountOf(second.world));
}

TEST(LeaderboardAccount, NoSecretOrSessionIsEverWrittenToTheLog) {
  MenuWorld device;
  Register(device);
  device.data().IsSaveScore = true;
  device.VisitMenu();
  device.Settle();
  const BackendSettings& settings = device.world.Context<BackendSettings>();
  const std::string password = SecurePrefs::GetString(device.world, account_keys::kVemraPassword);
  const std::string session = device.data().SESIONID.value_or("");
  // An empty string is found at position 0 of any line, so without a session the loop below would
  // fail for the wrong reason.
  ASSERT_FALSE(session.empty());
  for (const LogLine& line : device.world.log().lines()) {
    EXPECT_EQ(line.text.find(settings.api_key), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(settings.api_secret), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(session), std::string::npos) << line.text;
  }
}

TEST(LeaderboardAccount, FailedAccountCreationStartsAgainWithANewUserNameAtTheNextSave) {
  MenuWorld device;
  device.SetName("CAPTAIN");
  // The failure hits the request that stores the display name, and the last argument limits it to
  // one request so that the next save can get through. UserNameId stays empty, and that save takes
  // a new user name instead of the stored one.
  device.http->Script("POST", "/v1/documents/*",
                      FakeHttpAnswer::Failure(HttpErrorKind::kConnect, "offline"), 1);
  device.data().IsSaveScore = true;
  LeaderboardClient& client = device.VisitMenu();
  device.Settle();
  const std::string first = AccountOf(device.world);
  EXPECT_TRUE(device.world.log().Contains("Exception : "));
  EXPECT_EQ(SecurePrefs::GetString(device.world, keys::kUserNameId), "");

  client.SaveUserScore();
  device.Settle();
  EXPECT_NE(AccountOf(device.world), first);
  EXPECT_FALSE(SecurePrefs::GetString(device.world, keys::kUserNameId).empty());
}

TEST(LeaderboardAccount, StoredAccountBeforeTheMigrationGetsAFreshAccountOnce) {
  MenuWorld device;
  device.SetName("CAPTAIN");
  // Credentials without the Migrate marker stand for a device before the migration. The test never
  // adds this user to the backend, so HasUser below proves a newly created account.
  SecurePrefs::SetString(device.world, "VemraUserName", "old-account");
  SecurePrefs::SetString(device.world, "UserNameId", "old-document");
  device.VisitMenu();
  device.Settle();
  EXPECT_EQ(device.prefs.GetString("Migrate"), "done");
  const std::string fresh = AccountOf(device.world);
  EXPECT_NE(fresh, "old-account");
  EXPECT_TRUE(device.backend.HasUser(fresh));

  device.VisitMenu();
  device.Settle();
  EXPECT_EQ(AccountOf(device.world), fresh) << "the migration runs only once";
}

TEST(LeaderboardSaving, LaterVisitSignsInWithTheStoredPasswordThenSaves) {
  MenuWorld device;
  Register(device);
  // Register leaves a session and score ids in GameData. Without the session the save has to sign
  // in first, and without the yearly id it can't address that score directly.
  device.data().SESIONID.reset();
  device.data().YEARLY_SCORE_ID.reset();
  SecurePrefs::SetInt(device.world, "W2026", 2500);
  device.data().IsSaveScore = true;
  device.VisitMenu();
  device.Settle();
  EXPECT_EQ(device.http->CountRequests("POST", "/v1/sessions"), 1);
  EXPECT_TRUE(device.data().SESIONID.has_value());
  EXPECT_EQ(device.backend.ScoreOf("W2026", AccountOf(device.world)), 2500);
  EXPECT_EQ(device.backend.UserCount(), 1u) << "one account for one player";
}

TEST(LeaderboardSaving, KnownScoreIdIsEditedInPlace) {
  MenuWorld device;
  Register(device);
  SecurePrefs::SetInt(device.world, "W2026", 900);
  device.client->SaveUserScore();
  device.Settle();
  // One PUT for the yearly score and one for the monthly score, since the registration left both
  // ids in GameData.
  EXPECT_EQ(device.http->CountRequests("PUT", "/v1/scores/"), 2);
  EXPECT_EQ(device.backend.ScoreOf("W2026", AccountOf(device.world)), 900);
}

// The client still holds a session that the backend now refuses. The first save clears SESIONID
// but doesn't retry, so the 700 points are not delivered; the second call finds no session, signs
// in and delivers them.
TEST(LeaderboardSaving, RefusedSessionIsDroppedSoTheNextSaveSignsInAgain) {
  MenuWorld device;
  Register(device);
  device.backend.ExpireSessions();
  SecurePrefs::SetInt(device.world, "W2026", 700);
  device.client->SaveUserScore();
  device.Settle();
  EXPECT_FALSE(device.data().SESIONID.has_value());
  EXPECT_NE(device.backend.ScoreOf("W2026", AccountOf(device.world)), 700);

  device.client->SaveUserScore();
  device.Settle();
  EXPECT_EQ(device.backend.ScoreOf("W2026", AccountOf(device.world)), 700);
}

TEST(LeaderboardSaving, AuthenticationResumesOnlyTheLatestContinuation) {
  MenuWorld device;
  Register(device);
  device.data().SESIONID.reset();
  int first = 0;
  int second = 0;
  // The continuation is a single slot: the second assignment replaces the first, so just the
  // second counter reaches 1.
  device.client->AuthenticationIsDone = [&] { ++first; };
  device.client->AuthenticationIsDone = [&] { ++second; };
  device.client->authenticatePlayer();
  device.Settle();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(LeaderboardRename, RewritesTheDocumentAfterSigningInAndAsksForACloudSave) {
  MenuWorld device;
  Register(device);
  // Without a session ChangeUserName has to sign in before it can write. The single document found
  // afterwards shows that the existing one was rewritten.
  device.data().SESIONID.reset();
  device.SetName("ADMIRAL");
  device.client->ChangeUserName("ADMIRAL");
  device.Settle();
  auto documents = device.backend.DocumentsOf(AccountOf(device.world));
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].text, "{\"displayName\":\"ADMIRAL\",}");
  const Log& log = device.world.log();
  EXPECT_TRUE(log.Contains("SaveDataToCloud"));
  EXPECT_TRUE(log.Contains("jsonDoc is {\"displayName\":\"ADMIRAL\",}"));
  EXPECT_TRUE(log.Contains("CreatedAt is : "));
  EXPECT_TRUE(log.Contains("UpdatedAt is : "));
}

// The device has 5000 points. A tenth of 6999 is 1999 ahead, so the second GetTop10 asks the
// backend again; 7000 is exactly 2000 ahead, so the cached list serves and the count stays at 1.
// Each case needs a new world because requests and log lines add up.
TEST(LeaderboardTopTen, CachedListIsKeptOnlyWhileTheTenthIsTwoThousandAhead) {
  struct Case {
    int tenth;
    int fetches;
  };
  for (Case c : {Case{6999, 2}, Case{7000, 1}}) {
    SCOPED_TRACE(c.tenth);
    MenuWorld device;
    Register(device);
    SecurePrefs::SetInt(device.world, "W2026", 5000);
    FillBoard(device, "W2026", c.tenth);
    device.client->GetTop10();
    device.Settle();
    EXPECT_EQ(device.data().YearlyLastPoints, c.tenth);
    device.client->GetTop10();
    device.Settle();
    EXPECT_EQ(device.TopRequests("W2026"), c.fetches);
    EXPECT_EQ(device.world.log().Contains("IsGetYearlyData=false"), c.fetches == 1);
    EXPECT_EQ(device.Cell(true, 0, "Name"), "RIVAL0") << "the cached list is shown again";
    EXPECT_EQ(device.Cell(true, 9, "Score"), std::to_string(c.tenth));
  }
}

TEST(LeaderboardTopTen, PlayerInTheTopTenIsHighlightedAndWinsOneYearlyBonusPerVisit) {
  MenuWorld device;
  Register(device);
  SecurePrefs::SetInt(device.world, "W2026", 99999);
  device.client->SaveUserScore();
  device.Settle();
  FillBoard(device, "W2026", 1000);
  device.client->GetTop10();
  device.Settle();
  EXPECT_EQ(device.Cell(true, 0, "Name"), "<color=darkblue> CAPTAIN</color>");
  EXPECT_EQ(device.Cell(true, 0, "Score"), "99999");
  EXPECT_TRUE(device.client->isInYearlyTopTen);
  const int bonus = device.data().BONUS_YEARLY;
  EXPECT_GE(bonus, 0);
  EXPECT_LE(bonus, 8);
  EXPECT_EQ(device.data().BONUS_MONTHLY, -1) << "the monthly award draws nothing";
  EXPECT_EQ(device.Cell(true, 10, "Rank"), "") << "no own row for a top-ten player";

  const int fetches = device.TopRequests("W2026");
  // The tenth is not 2000 points ahead of this player, yet no new request is sent: a list that
  // holds the player is kept too, and the bonus must stay as drawn.
  device.client->GetTop10();
  device.Settle();
  EXPECT_EQ(device.TopRequests("W2026"), fetches);
  EXPECT_EQ(device.data().BONUS_YEARLY, bonus);
}

TEST(LeaderboardTopTen, ScoreWithoutADocumentKeepsTheNameOfTheRowBefore) {
  MenuWorld device;
  Register(device);
  // The first row has no document and no row before it, so its name is empty. The second has two
  // documents and takes the later one, NEW. The third has none and repeats NEW, which gives
  // YearPlayers two entries for three rows.
  device.http->Script(
      "GET", "/v1/boards/W2026/top",
      FakeHttpAnswer::Text(
          200, R"({"scores":[)"
               R"({"score_id":"1","user_name":"a","value":900,"rank":1,"documents":[]},)"
               R"({"score_id":"2","user_name":"b","value":800.0,"rank":2,"documents":[)"
               R"({"id":"5","document":"{\"displayName\":\"OLD\",}"},)"
               R"({"id":"6","document":"{\"displayName\":\"NEW\",}"}]},)"
               R"({"score_id":"3","user_name":"c","value":700,"rank":3,"documents":[]}]})"));
  device.client->GetTop10();
  device.Settle();
  EXPECT_EQ(device.Cell(true, 0, "Name"), "");
  EXPECT_EQ(device.Cell(true, 1, "Name"), "NEW") << "the latest document names the player";
  EXPECT_EQ(device.Cell(true, 1, "Score"), "800");
  EXPECT_EQ(device.Cell(true, 2, "Name"), "NEW");
  EXPECT_EQ(device.data().YearPlayers, (std::vector<std::string>{"NEW", "NEW"}));
}

TEST(LeaderboardTopTen, FailedTopTenShowsTheConnectionMessageForSevenSeconds) {
  MenuWorld device;
  Register(device);
  device.http->Script("GET", "/v1/boards/W2026/top",
                      FakeHttpAnswer::Failure(HttpErrorKind::kConnect, "offline"));
  device.client->GetTop10();
  // After one second the message is still up; 7.5 seconds in total lie past its seven, so it must
  // then be hidden and emptied. The monthly spinner goes off because that board was answered.
  device.Settle(1.0f);
  Text* info = device.client->InfoMessage.get();
  EXPECT_TRUE(info->gameObject().activeSelf());
  EXPECT_EQ(info->text(), "Can't connect to the server!\nCheck your internet and try again.");
  EXPECT_TRUE(device.client->SpinnerYearly->activeSelf()) << "still waiting for that board";
  EXPECT_FALSE(device.client->SpinnerMonthly->activeSelf());
  device.Settle(6.5f);
  EXPECT_FALSE(info->gameObject().activeSelf());
  EXPECT_EQ(info->text(), "");
  EXPECT_FALSE(device.world.log().Contains("Done yearly top 10 and ranks"));
}

// One comparison of yearly scores: server is saved to the backend first, then device is put into
// the preferences. The _after fields are the values expected on each side, and corrected tells
// whether CorrectYearlyScore must be logged.
struct RankCase {
  int server;
  int device;
  int device_after;
  int server_after;
  bool corrected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the case, so it has to
// stay in the namespace of RankCase.
void PrintTo(const RankCase& c, std::ostream* os) {
  *os << "server " << c.server << ", device " << c.device;
}

class LeaderboardRank : public testing::TestWithParam<RankCase> {};

TEST_P(LeaderboardRank, HigherOfDeviceAndServerWins) {
  const RankCase c = GetParam();
  MenuWorld device;
  Register(device);
  const std::string account = AccountOf(device.world);
  SecurePrefs::SetInt(device.world, "W2026", c.server);
  device.client->SaveUserScore();
  device.Settle();
  // This value is deliberately left unsaved: backend and device must disagree when GetTop10
  // compares them.
  SecurePrefs::SetInt(device.world, "W2026", c.device);
  device.client->GetTop10();
  device.Settle();
  EXPECT_EQ(device.client->GodisnjiPoeni(), c.device_after);
  EXPECT_EQ(device.backend.ScoreOf("W2026", account), c.server_after);
  EXPECT_EQ(device.world.log().Contains("CorrectYearlyScore"), c.corrected);
  EXPECT_TRUE(device.world.log().Contains("yearly server score=" + std::to_string(c.server) +
                                          "  yearly device score=" + std::to_string(c.device)));
}

// With 4000 on the server and 3000 on the device, the device is raised to 4000. The other way
// round the server is raised and the correction logged. Equal values change nothing.
INSTANTIATE_TEST_SUITE_P(Points, LeaderboardRank,
                         testing::Values(RankCase{4000, 3000, 4000, 4000, false},
                                         RankCase{3000, 4000, 4000, 4000, true},
                                         RankCase{2000, 2000, 2000, 2000, false}));

TEST(LeaderboardRankRow, PlayerOutsideTheTopTenSeesTheirRankInRowTen) {
  MenuWorld device;
  Register(device);
  // The scores run from 100000 down to 99965, so 36 players are ahead of 1234 and the player comes
  // 37th.
  for (int i = 0; i < 36; ++i) {
    device.backend.AddPlayer("W2026", "ahead-" + std::to_string(i), "AHEAD", 100000 - i);
  }
  SecurePrefs::SetInt(device.world, "W2026", 1234);
  device.client->SaveUserScore();
  device.Settle();
  device.client->GetTop10();
  device.Settle();
  EXPECT_EQ(device.state().YEARLY_RANK, 37);
  EXPECT_EQ(device.Cell(true, 10, "Name"), "<color=darkblue> CAPTAIN</color>");
  EXPECT_EQ(device.Cell(true, 10, "Score"), "1234");
  EXPECT_EQ(device.Cell(true, 10, "Rank"), "37");
  EXPECT_TRUE(device.world.log().Contains("Done yearly top 10 and ranks"));
  EXPECT_FALSE(device.client->SpinnerYearly->activeSelf());
}

TEST(LeaderboardRankRow, WithoutARankTheRowShowsZeroAndDashes) {
  MenuWorld device;
  Register(device);
  // Rivals with 5000 to 5900 points keep the player, who has no monthly points, out of the ten
  // rows, so the rank is requested. Its timeout leaves rank 0 and dashes, and the board still
  // counts as done.
  FillBoard(device, "WMARCH", 5000);
  device.http->Script("GET", "/v1/boards/WMARCH/ranks/*",
                      FakeHttpAnswer::Failure(HttpErrorKind::kTimeout, "slow"));
  device.client->GetTop10();
  device.Settle();
  EXPECT_EQ(device.state().MONTHLY_RANK, 0);
  EXPECT_EQ(device.Cell(false, 10, "Score"), "0");
  EXPECT_EQ(device.Cell(false, 10, "Rank"), "--");
  EXPECT_TRUE(device.world.log().Contains("Done monthly top 10 and ranks"));
}

TEST(LeaderboardBoards, NamesComeFromTheUtcDate) {
  MenuWorld device(UtcClock::UnixMsOf(2026, 3, 15));
  device.VisitMenu();
  EXPECT_EQ(device.state().YEAR, "W2026");
  EXPECT_EQ(device.state().MONTH, "WMARCH");
  EXPECT_EQ(device.client->Top10YearlyTitle->text(), "2026");
  EXPECT_EQ(device.client->Top10MonthlyTitle->text(), "MARCH");
}

TEST(LeaderboardBoards, FirstOfJanuaryStartsANewYearlyBoardAndCounter) {
  // The clock starts at 23:59:30. Registering and saving take about 4 seconds and so fall in 2026;
  // the 40 seconds below then lead to about 14 seconds past midnight.
  MenuWorld device(UtcClock::UnixMsOf(2026, 12, 31) + (24 * 3600 - 30) * 1000LL);
  Register(device);
  const std::string account = AccountOf(device.world);
  SecurePrefs::SetInt(device.world, "W2026", 800);
  device.client->SaveUserScore();
  device.Settle();
  EXPECT_EQ(device.state().MONTH, "WDECEMBER");

  device.Settle(40.0f);  // past midnight
  device.data().IsSaveScore = true;
  device.VisitMenu();
  device.Settle();
  EXPECT_EQ(device.state().YEAR, "W2027");
  EXPECT_EQ(device.state().MONTH, "WJANUARY");
  EXPECT_EQ(device.client->GodisnjiPoeni(), 0);
  EXPECT_EQ(device.backend.ScoreOf("W2027", account), 0) << "a new score on the new board";
  EXPECT_EQ(device.backend.ScoreOf("W2026", account), 800) << "last year's score is left alone";
  EXPECT_EQ(SecurePrefs::GetInt(device.world, "W2026", 0), 800);

  // A month board's name holds no year, so January 2026 and January 2027 both give WJANUARY.
  MenuWorld year_before(UtcClock::UnixMsOf(2026, 1, 10));
  year_before.VisitMenu();
  EXPECT_EQ(year_before.state().MONTH, device.state().MONTH);
}

TEST(LeaderboardBoards, MonthNamesInEnglishCapitals) {
  const char* names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                         "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(LeaderboardClient::getMonth(month), names[month - 1]);
  }
  EXPECT_FALSE(LeaderboardClient::getMonth(0).has_value());
  EXPECT_FALSE(LeaderboardClient::getMonth(13).has_value());
}

// FIRST would hide at 1.0 seconds. SECOND comes at 0.8 and hides at 1.8: at 1.3 it must still be
// visible, which fails if the old timer survives, and at 2.0 it must be gone.
TEST(LeaderboardStatus, MessageHidesAfterItsTimeAndANewOneCancelsThePendingHide) {
  MenuWorld device;
  LeaderboardClient& client = device.VisitMenu();
  Text* info = client.InfoMessage.get();
  client.ShowInfoMsg("FIRST", 1.0f);
  device.Settle(0.8f);
  client.ShowInfoMsg("SECOND", 1.0f);
  device.Settle(0.5f);
  EXPECT_EQ(info->text(), "SECOND");
  EXPECT_TRUE(info->gameObject().activeSelf());
  device.Settle(0.7f);
  EXPECT_FALSE(info->gameObject().activeSelf());

  client.ShowInfoMsg("STAYS");
  device.Settle(10.0f);
  EXPECT_EQ(info->text(), "STAYS");

  client.InfoMessage = nullptr;
  client.ShowInfoMsg("NOWHERE", 1.0f);
  device.Settle(0.1f);
  EXPECT_EQ(info->text(), "STAYS");
}

TEST(DisplayNameDocument, KeepsTheCommaFormAndReadsItBack) {
  EXPECT_EQ(MakeDisplayNameDocument("CAPTAIN"), "{\"displayName\":\"CAPTAIN\",}");
  EXPECT_EQ(ReadDisplayName("{\"displayName\":\"CAPTAIN\",}"), "CAPTAIN");
  EXPECT_EQ(ReadDisplayName("{\"displayName\":\"CAPTAIN\"}"), "CAPTAIN");
  // The name holds a quote, a backslash and the same ,} that ends the stored form, so dropping the
  // extra comma must not touch a comma inside the name.
  const std::string tricky = "A\"B\\C,}";
  EXPECT_EQ(ReadDisplayName(MakeDisplayNameDocument(tricky)), tricky);
  EXPECT_FALSE(ReadDisplayName("not json").has_value());
  EXPECT_FALSE(ReadDisplayName("{\"displayName\":7}").has_value());
  EXPECT_FALSE(ReadDisplayName("[1,]").has_value());
}

}  // namespace
}  // namespace bs
