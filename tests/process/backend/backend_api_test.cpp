/*
 * Drives a real backend process over HTTP and checks what a game client would see: status codes,
 * error codes, JSON bodies and the state that later reads show after a write. A case first calls
 * StartServer, then makes accounts with CreateUser and passes the session ids it gets back to Call
 * or SaveScore. Random names for players and for most boards keep runs apart on a PostgreSQL
 * database that outlives them. The suite is instantiated once per storage kind, so an expectation
 * here has to hold for SQLite and PostgreSQL alike.
 */
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/process/backend/backend_fixture.h"

namespace bs::backend::test {
namespace {

using nlohmann::json;

// The comma before the closing brace makes this text invalid JSON, for example
// {"displayName":"ANNA",}. It travels as a string inside the request body and is compared
// character by character afterwards, so the tests would notice a backend that parsed or
// reformatted documents. The name is not escaped: pass none with quotes or backslashes.
std::string DisplayNameDocument(const std::string& name) {
  return "{\"displayName\":\"" + name + "\",}";
}

// Follows one player through the whole chain: insert a name, save a score, log in again, raise the
// score, rename, then read the board, the rank and the document list. Each step uses ids from an
// earlier one, so the order matters.
TEST_P(BackendTest, NewPlayerChainShowsTheDisplayNameOnBothBoardsWithRanks) {
  StartServer();
  std::string user = UniqueName("player-");
  std::string yearly = UniqueName("W");
  std::string session = CreateUser(user);
  // CreateUser only records a failure and may return an empty string; this assertion is what ends
  // the test when there is no usable session.
  ASSERT_EQ(session.size(), 64u);

  HttpAnswer inserted = Call("POST", "/v1/documents/USERDETAILS/UserName",
                             {{"document", DisplayNameDocument("ANNA")}}, session);
  ASSERT_EQ(inserted.status, 201) << inserted.body;
  // Kept for the rename below, which addresses the document by this id.
  std::string document_id = inserted.Json()["documents"][0]["id"];
  EXPECT_EQ(inserted.Json()["documents"][0]["document"], DisplayNameDocument("ANNA"));

  HttpAnswer saved = SaveScore(session, yearly, user, 4000);
  ASSERT_EQ(saved.status, 200) << saved.body;
  std::string score_id = saved.Json()["scores"][0]["score_id"];

  // A second login gets a fresh session that writes through the score id.
  HttpAnswer login =
      Call("POST", "/v1/sessions", {{"user_name", user}, {"password", "pw-1234567890"}});
  ASSERT_EQ(login.status, 200) << login.body;
  std::string second = login.Json()["session_id"];
  EXPECT_NE(second, session);
  // The path names neither board nor player, only the score id. The second session may write here
  // because it belongs to the same user as the first.
  HttpAnswer edited = Call("PUT", "/v1/scores/" + score_id, {{"score", 5500}}, second);
  ASSERT_EQ(edited.status, 200) << edited.body;
  EXPECT_EQ(edited.Json()["scores"][0]["score_id"], score_id);
  EXPECT_EQ(edited.Json()["scores"][0]["value"], 5500);

  // Read before the rename, so that the later check for BORIS proves a change and not just a first
  // appearance. The db and collection parameters select which documents are attached to each
  // score.
  HttpAnswer before =
      Call("GET", "/v1/boards/" + yearly + "/top?db=USERDETAILS&collection=UserName");
  EXPECT_EQ(before.Json()["scores"][0]["documents"][0]["document"], DisplayNameDocument("ANNA"));

  // Renaming appends nothing: the same document now holds the new name.
  HttpAnswer renamed = Call("PUT", "/v1/documents/USERDETAILS/UserName/" + document_id,
                            {{"document", DisplayNameDocument("BORIS")}}, second);
  ASSERT_EQ(renamed.status, 200) << renamed.body;

  HttpAnswer top =
      Call("GET", "/v1/boards/" + yearly + "/top?n=10&db=USERDETAILS&collection=UserName");
  ASSERT_EQ(top.status, 200) << top.body;
  json scores = top.Json()["scores"];
  // One entry although the player wrote 4000 and then 5500: the edit replaced the value and did
  // not add a second score.
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0]["user_name"], user);
  EXPECT_EQ(scores[0]["value"], 5500);
  EXPECT_EQ(scores[0]["rank"], 1);
  // An update that appended would give two documents here, and back() alone would not reveal it.
  ASSERT_EQ(scores[0]["documents"].size(), 1u);
  EXPECT_EQ(scores[0]["documents"].back()["document"], DisplayNameDocument("BORIS"));

  HttpAnswer rank = Call("GET", "/v1/boards/" + yearly + "/ranks/" + user);
  ASSERT_EQ(rank.status, 200) << rank.body;
  EXPECT_EQ(rank.Json()["scores"][0]["rank"], 1);
  EXPECT_EQ(rank.Json()["scores"][0]["score_id"], score_id);

  // Asks the collection directly by owner, without going through a board, and again expects the
  // single document.
  HttpAnswer mine = Call("GET", "/v1/documents/USERDETAILS/UserName?owner=" + user);
  ASSERT_EQ(mine.status, 200);
  EXPECT_EQ(mine.Json()["documents"].size(), 1u);
}

// Twelve players are more than the default page of ten, so the test covers the order, the handling
// of ties and the cut at the same time.
TEST_P(BackendTest, TopTenOrdersByValueAndEqualValuesByWhoReachedThemFirst) {
  StartServer();
  std::string board = UniqueName("W");
  std::vector<std::string> users, sessions;
  for (int i = 0; i < 12; ++i) {
    users.push_back(UniqueName("p" + std::to_string(i) + "-"));
    sessions.push_back(CreateUser(users.back()));
    Call("POST", "/v1/documents/USERDETAILS/UserName",
         {{"document", DisplayNameDocument("CAPTAIN" + std::to_string(i))}}, sessions.back());
  }
  // Users 0, 1 and 2 tie at 700 in that order; the rest have 100 * i + 50.
  for (int i = 0; i < 12; ++i) {
    // Users 3 to 11 get 350 to 1150. Users 7 to 11, with 750 and more, therefore stand above the
    // tie at 700, and users 3 to 6, with 650 and less, below it.
    long long value = i < 3 ? 700 : 100 * i + 50;
    ASSERT_EQ(SaveScore(sessions[i], board, users[i], value).status, 200);
  }
  // Saving the same value again keeps user 0's earlier place; user 1 leaving and coming back to
  // 700 goes behind user 2.
  ASSERT_EQ(SaveScore(sessions[0], board, users[0], 700).status, 200);
  // A save replaces the value even when the new one is lower, so user 1 really drops to 10 and
  // reaches 700 anew with the next save.
  ASSERT_EQ(SaveScore(sessions[1], board, users[1], 10).status, 200);
  ASSERT_EQ(SaveScore(sessions[1], board, users[1], 700).status, 200);

  HttpAnswer top = Call("GET", "/v1/boards/" + board + "/top?db=USERDETAILS&collection=UserName");
  ASSERT_EQ(top.status, 200);
  json scores = top.Json()["scores"];
  // The request gives no n, so ten is the default length.
  ASSERT_EQ(scores.size(), 10u);
  // Places 1 to 5 go to users 11 down to 7, places 6 to 8 to the tie in the order 0, 2, 1, and the
  // last two to users 6 and 5 with 650 and 550. Users 4 and 3 are cut off.
  std::vector<std::string> expected = {users[11], users[10], users[9], users[8], users[7],
                                       users[0],  users[2],  users[1], users[6], users[5]};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(scores[i]["user_name"], expected[i]) << "place " << i + 1;
    // Ranks count on through the tie as 6, 7 and 8; equal values do not share a rank.
    EXPECT_EQ(scores[i]["rank"], static_cast<int>(i) + 1);
  }
  // Index 5 is user 0, the first of the tie, whose document was written as CAPTAIN0.
  EXPECT_EQ(scores[5]["documents"].back()["document"], DisplayNameDocument("CAPTAIN0"));

  // User 3 has the lowest value, 350, and is not on the page above; a rank can still be asked for
  // any player on the board.
  EXPECT_EQ(Call("GET", "/v1/boards/" + board + "/ranks/" + users[3]).Json()["scores"][0]["rank"],
            12);
  EXPECT_EQ(Call("GET", "/v1/boards/" + board + "/top?n=3").Json()["scores"].size(), 3u);
  // A player without a score is a 404, while a board nobody has written to is an empty list.
  EXPECT_EQ(Call("GET", "/v1/boards/" + board + "/ranks/" + UniqueName("nobody-")).status, 404);
  EXPECT_EQ(Call("GET", "/v1/boards/" + UniqueName("W") + "/top").Json()["scores"].size(), 0u);
}

TEST_P(BackendTest, MonthlyBoardIsKeptUnderTheCurrentUtcYear) {
  StartServer();
  std::string user = UniqueName("m-");
  std::string session = CreateUser(user);
  // The board name is fixed, so a shared PostgreSQL database may hold other runs' players on it.
  // The test therefore asks only for its own user's rank, never for a place on the whole board.
  HttpAnswer saved = SaveScore(session, "WDECEMBER", user, 321);
  ASSERT_EQ(saved.status, 200);
  // The year comes from the server's answer and is reused below to name the year before; the lower
  // bound merely shows that period holds a plausible year.
  int year = saved.Json()["scores"][0]["period"];
  EXPECT_GE(year, 2024);
  // Period 0 marks a board that is not divided by year, even though this name contains one.
  EXPECT_EQ(SaveScore(session, "W2026", user, 5).Json()["scores"][0]["period"], 0);
  HttpAnswer this_year = Call("GET", "/v1/boards/WDECEMBER/ranks/" + user);
  EXPECT_EQ(this_year.status, 200);
  // The score saved above must not show under another year. Without the year parameter the same
  // request was answered with 200.
  HttpAnswer last_year =
      Call("GET", "/v1/boards/WDECEMBER/ranks/" + user + "?year=" + std::to_string(year - 1));
  EXPECT_EQ(last_year.status, 404);
}

// Bob's session is valid, so the expected refusal is 403 and not 401. The test then reads Alice's
// data again, because a status code alone would not show that nothing was written.
TEST_P(BackendTest, SessionWritesNothingOfAnotherUser) {
  StartServer();
  std::string alice = UniqueName("alice-");
  std::string bob = UniqueName("bob-");
  std::string alice_session = CreateUser(alice);
  std::string bob_session = CreateUser(bob);
  std::string board = UniqueName("W");
  std::string alice_score =
      SaveScore(alice_session, board, alice, 100).Json()["scores"][0]["score_id"];
  std::string alice_document = Call("POST", "/v1/documents/USERDETAILS/UserName",
                                    {{"document", DisplayNameDocument("ALICE")}}, alice_session)
                                   .Json()["documents"][0]["id"];
  // Creates the save slot first. Otherwise Bob's requests for it could fail because the slot is
  // missing and say nothing about ownership.
  ASSERT_EQ(Call("POST", "/v1/saves/" + alice + "/game/open", nullptr, alice_session).status, 200);

  struct Case {
    std::string method, target;
    json body;
  };
  // Each request is well formed and aims at something that exists, so that ownership is the one
  // thing left to refuse it for. A nullptr body becomes a null json, which Call sends as an empty
  // body.
  std::vector<Case> refused = {
      {"POST", "/v1/boards/" + board + "/scores", {{"user_name", alice}, {"score", 999999}}},
      {"PUT", "/v1/scores/" + alice_score, {{"score", 0}}},
      {"PUT",
       "/v1/documents/USERDETAILS/UserName/" + alice_document,
       {{"document", DisplayNameDocument("BOB")}}},
      {"GET", "/v1/saves/" + alice + "/game", nullptr},
      {"PUT",
       "/v1/saves/" + alice + "/game",
       {{"data", "x"}, {"played_time_ms", 1}, {"description", "d"}}},
      {"POST", "/v1/saves/" + alice + "/game/open", nullptr},
  };
  for (const Case& c : refused) {
    HttpAnswer answer = Call(c.method, c.target, c.body, bob_session);
    EXPECT_EQ(answer.status, 403) << c.method << " " << c.target << ": " << answer.body;
    EXPECT_EQ(answer.ErrorCode(), "forbidden");
  }
  // If one of the refused writes had gone through, the value would be 999999 or 0 instead of 100.
  json alice_top = Call("GET", "/v1/boards/" + board + "/top").Json()["scores"];
  ASSERT_EQ(alice_top.size(), 1u);
  EXPECT_EQ(alice_top[0]["value"], 100);
  EXPECT_EQ(Call("GET", "/v1/documents/USERDETAILS/UserName?owner=" + alice)
                .Json()["documents"][0]["document"],
            DisplayNameDocument("ALICE"));
}

TEST_P(BackendTest, BadRequestsGetJsonErrorsAndTheServerKeepsServing) {
  // A small limit, so that a body of about 5000 bytes is enough to exceed it further down.
  StartServer({"--body-limit", "4096"});
  std::string user = UniqueName("v-");
  std::string session = CreateUser(user);
  std::string board = UniqueName("W");
  // The body is raw text here and not a json value, since some cases must send what a JSON library
  // would not produce.
  struct Case {
    std::string method, target, body;
    bool credentials;
    int status;
    std::string code;
  };
  // A body that does not parse, or is an array where an object is needed, is malformed_json. A
  // parsed object with a missing or unsuitable field is invalid_field: 12.5 is not whole and 1e300
  // is far beyond 64 bits. The id 12abc must be not found instead of being read as 12, and the %20
  // in the board name stands for a space.
  std::vector<Case> cases = {
      {"POST", "/v1/boards/" + board + "/scores", "{not json", true, 400, "malformed_json"},
      {"POST", "/v1/boards/" + board + "/scores", "[1,2]", true, 400, "malformed_json"},
      {"POST", "/v1/boards/" + board + "/scores", R"({"user_name":")" + user + R"("})", true, 400,
       "invalid_field"},
      {"POST", "/v1/boards/" + board + "/scores",
       R"({"user_name":")" + user + R"(","score":"lots"})", true, 400, "invalid_field"},
      {"POST", "/v1/boards/" + board + "/scores", R"({"user_name":")" + user + R"(","score":12.5})",
       true, 400, "invalid_field"},
      {"POST", "/v1/boards/" + board + "/scores",
       R"({"user_name":")" + user + R"(","score":1e300})", true, 400, "invalid_field"},
      {"POST", "/v1/boards/bad%20board/scores", R"({"user_name":"x","score":1})", true, 400,
       "bad_path"},
      {"POST", "/v1/users", R"({"user_name":"has space","password":"p"})", true, 400,
       "invalid_field"},
      {"POST", "/v1/users", R"({"user_name":")" + user + R"(","password":"p"})", true, 409,
       "user_exists"},
      {"GET", "/v1/boards/" + board + "/top?n=1000", "", true, 400, "invalid_field"},
      {"GET", "/v1/boards/" + board + "/top", "", false, 401, "bad_api_key"},
      {"GET", "/v1/nothing-here", "", true, 404, "not_found"},
      {"DELETE", "/v1/users", "", true, 405, "method_not_allowed"},
      {"PUT", "/v1/scores/12abc", R"({"score":1})", true, 404, "not_found"},
      {"POST", "/v1/events", R"({"name":"1. Ship","parameters":{"ShipsName":[1]}})", true, 400,
       "invalid_field"},
  };
  for (const Case& c : cases) {
    // Without credentials even the API key headers are left out, which is what the bad_api_key
    // case needs.
    HttpTestClient::Headers headers = c.credentials ? Headers(session) : HttpTestClient::Headers{};
    HttpAnswer answer = Client().Send(c.method, c.target, c.body, headers);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target << " " << c.body;
    EXPECT_EQ(answer.ErrorCode(), c.code) << answer.body;
    // value() falls back to an empty string, so a missing message fails here just like an empty
    // one.
    EXPECT_FALSE(answer.Json()["error"].value("message", "").empty());
  }

  // 5000 characters plus the JSON around them exceed the 4096 bytes set at the start.
  std::string big(5000, 'x');
  HttpAnswer too_large =
      Call("POST", "/v1/documents/USERDETAILS/UserName", {{"document", big}}, session);
  EXPECT_EQ(too_large.status, 413);
  EXPECT_EQ(too_large.ErrorCode(), "body_too_large");

  // A client of its own, so that the broken request does not touch the connection the other calls
  // share.
  HttpTestClient raw(server_->Port());
  HttpAnswer garbage = raw.SendRaw("THIS IS NOT HTTP\r\n\r\n");
  EXPECT_EQ(garbage.status, 400);
  EXPECT_EQ(garbage.ErrorCode(), "bad_request");

  // The API key is right but the server never handed out this session id. The code differs from
  // session_expired, which the next test expects for an id that was once good.
  HttpAnswer no_session =
      Call("POST", "/v1/boards/" + board + "/scores", {{"user_name", user}, {"score", 1}}, "f00d");
  EXPECT_EQ(no_session.ErrorCode(), "no_session");
  // An ordinary write at the end shows that none of the bad requests above has harmed the server
  // or the session.
  EXPECT_EQ(SaveScore(session, board, user, 77).status, 200);
}

TEST_P(BackendTest, ExpiredSessionIsRefusedUntilTheUserAuthenticatesAgain) {
  StartServer({"--session-ttl", "1s"});
  std::string user = UniqueName("e-");
  std::string session = CreateUser(user);
  std::string board = UniqueName("W");
  // Real time has to pass for a session in another process to run out.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // The session ran for 1 s and the sleep took 1.1 s. The answer is 401 with a code of its own, so
  // a client can tell that logging in again will help.
  HttpAnswer expired = SaveScore(session, board, user, 5);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.ErrorCode(), "session_expired");
  HttpAnswer login =
      Call("POST", "/v1/sessions", {{"user_name", user}, {"password", "pw-1234567890"}});
  ASSERT_EQ(login.status, 200);
  EXPECT_EQ(SaveScore(login.Json()["session_id"], board, user, 5).status, 200);
}

TEST_P(BackendTest, FailedLoginsAreThrottledPerUserName) {
  // The window of an hour is far longer than the test runs, so no failure can drop out of the
  // count midway.
  StartServer({"--login-failures-per-user", "3", "--login-window", "1h"});
  std::string user = UniqueName("t-");
  CreateUser(user, "right-password");
  // Three wrong passwords use up the limit, and each is still answered as bad_credentials. Only
  // the fourth attempt is blocked, although its password is right.
  for (int i = 0; i < 3; ++i) {
    HttpAnswer wrong = Call("POST", "/v1/sessions",
                            {{"user_name", user}, {"password", "wrong-" + std::to_string(i)}});
    EXPECT_EQ(wrong.ErrorCode(), "bad_credentials");
  }
  HttpAnswer blocked =
      Call("POST", "/v1/sessions", {{"user_name", user}, {"password", "right-password"}});
  EXPECT_EQ(blocked.status, 429);
  EXPECT_EQ(blocked.ErrorCode(), "too_many_attempts");
  // at() throws when the header is missing, which fails the test too.
  EXPECT_GT(std::stoll(blocked.headers.at("retry-after")), 0);
  // Another player is not held up by the first one's failures.
  std::string other = UniqueName("t-");
  CreateUser(other, "pw");
  EXPECT_EQ(Call("POST", "/v1/sessions", {{"user_name", other}, {"password", "pw"}}).status, 200);
}

TEST_P(BackendTest, EveryAccountKeepsItsOwnPassword) {
  StartServer();
  std::string first = UniqueName("a-");
  std::string second = UniqueName("b-");
  CreateUser(first, "first-secret");
  CreateUser(second, "second-secret");
  // Both passwords exist, but each for one account only: the second account's password must not
  // open the first.
  EXPECT_EQ(
      Call("POST", "/v1/sessions", {{"user_name", first}, {"password", "second-secret"}}).status,
      401);
  EXPECT_EQ(
      Call("POST", "/v1/sessions", {{"user_name", second}, {"password", "second-secret"}}).status,
      200);
}

TEST_P(BackendTest, SavedGameIsOpenedWrittenAndReadBackWithItsMetadata) {
  StartServer();
  std::string user = UniqueName("s-");
  std::string session = CreateUser(user);
  std::string target = "/v1/saves/" + user + "/broadside";
  // A slot does not exist until it is opened. Opening creates it with empty data, as the read
  // after it shows.
  EXPECT_EQ(Call("GET", target, nullptr, session).status, 404);
  HttpAnswer opened = Call("POST", target + "/open", nullptr, session);
  ASSERT_EQ(opened.status, 200) << opened.body;
  EXPECT_EQ(Call("GET", target, nullptr, session).Json()["save"]["data"], "");
  // The record is itself JSON, but it is sent as a string and must come back unchanged to the
  // character.
  std::string record = R"({"Name":"ANNA","Gold":1000,"NinaCost":25000})";
  HttpAnswer written = Call("PUT", target,
                            {{"data", record},
                             {"played_time_ms", 3600000},
                             {"description", "Saved game at 12/23/2026 02:00:00"}},
                            session);
  ASSERT_EQ(written.status, 200) << written.body;
  json read = Call("GET", target, nullptr, session).Json()["save"];
  EXPECT_EQ(read["data"], record);
  EXPECT_EQ(read["played_time_ms"], 3600000);
  EXPECT_EQ(read["description"], "Saved game at 12/23/2026 02:00:00");
  // Opening again keeps what was written.
  Call("POST", target + "/open", nullptr, session);
  EXPECT_EQ(Call("GET", target, nullptr, session).Json()["save"]["data"], record);
}

TEST_P(BackendTest, UsageEventsAreAcceptedWithAndWithoutSession) {
  StartServer();
  std::string session = CreateUser(UniqueName("u-"));
  EXPECT_EQ(Call("POST", "/v1/events",
                 {{"name", "1. Ship"}, {"parameters", {{"ShipsName", "nina"}}}}, session)
                .status,
            202);
  // No session is given, yet Call still sends the API key, so the event is anonymous but not
  // without credentials.
  EXPECT_EQ(Call("POST", "/v1/events", {{"name", "TutorialOver"}}).status, 202);
}

TEST_P(BackendTest, HouseAdvertsComeInTurnWithTitlePictureAndTargetAndStartAgainAfterTheLast) {
  StartServer();
  json first = Call("GET", "/v1/adverts/house").Json()["advert"];
  ASSERT_TRUE(first.is_object());
  // Holds the ids in the order they were served; the last one is the position to ask from next.
  std::vector<std::int64_t> seen{first["id"].get<std::int64_t>()};
  // Walks the ring once. With ids 1, 2 and 3 the requests are after=1, after=2 and after=3, and
  // the last of them brings back 1 and ends the loop.
  for (json advert = first;;) {
    EXPECT_FALSE(advert["title"].get<std::string>().empty());
    EXPECT_FALSE(advert["picture"].get<std::string>().empty());
    EXPECT_EQ(advert["target"].get<std::string>().rfind("https://", 0), 0u) << advert.dump();
    advert = Call("GET", "/v1/adverts/house?after=" + std::to_string(seen.back())).Json()["advert"];
    if (advert["id"] == first["id"]) break;
    ASSERT_GT(advert["id"].get<std::int64_t>(), seen.back()) << "in the order of their ids";
    seen.push_back(advert["id"].get<std::int64_t>());
    // Ends the test if the adverts never come round to the first one again.
    ASSERT_LT(seen.size(), 100u);
  }
  EXPECT_GE(seen.size(), 3u) << "the game's own adverts are there from the start";
  EXPECT_EQ(Call("GET", "/v1/adverts/house?after=x").status, 400);
  // Without API key headers the adverts are refused, unlike the version text in the next test.
  EXPECT_EQ(Client().Send("GET", "/v1/adverts/house", "", {}).status, 401);
}

TEST_P(BackendTest, VersionTextIsServedExactlyAsStored) {
  StartServer({"--version-text", "2.0"});
  HttpAnswer plain = Client().Send("GET", "/version.txt", "", {});
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.body, "2.0");
  // The remaining checks need dir_, which the fixture creates for SQLite only.
  if (GetParam() != "sqlite") return;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server starts. Its newline has to come back as well: the text is not trimmed.
  std::ofstream(dir_ / "version.txt", std::ios::binary) << "2.1\n";
  StartServer({"--version-file", (dir_ / "version.txt").string()});
  EXPECT_EQ(Client().Send("GET", "/version.txt", "", {}).body, "2.1\n");
  EXPECT_EQ(Client().Send("GET", "/healthz", "", {}).Json()["status"], "ok");
  EXPECT_NE(Client().Send("GET", "/metrics", "", {}).body.find("broadside_requests_total"),
            std::string::npos);
}

// Checks that parallel writes neither fail nor overwrite another player's score, and that a
// restart gives the same board.
TEST_P(BackendTest, ConcurrentScoreWritesFromManyClientsAreAllKept) {
  StartServer();
  std::string board = UniqueName("W");
  constexpr int kClients = 16;
  constexpr int kWrites = 40;
  std::vector<std::string> users, sessions;
  for (int i = 0; i < kClients; ++i) {
    users.push_back(UniqueName("c-"));
    sessions.push_back(CreateUser(users.back()));
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      // Each thread has its own client; the fixture's Client() is one shared object, created on
      // first use and without a lock.
      HttpTestClient client(server_->Port());
      for (int w = 1; w <= kWrites; ++w) {
        // Client i ends at i * 1000 + 40. Since 40 is less than 1000 the players' ranges never
        // overlap, and the final order is the same however the threads interleave.
        json body = {{"user_name", users[i]}, {"score", i * 1000 + w}};
        HttpAnswer answer = client.Send("POST", "/v1/boards/" + board + "/scores", body.dump(),
                                        Headers(sessions[i]));
        if (answer.status != 200) ++failures;
        // Mixes reads of the board into the writes. Their answers are not checked; they are there
        // for the load.
        if (w % 10 == 0) {
          client.Send("GET", "/v1/boards/" + board + "/top", "", Headers());
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The threads only count failures, and the result is judged here, after they have been joined.
  EXPECT_EQ(failures, 0);
  json top = Call("GET", "/v1/boards/" + board + "/top?n=100").Json()["scores"];
  ASSERT_EQ(top.size(), static_cast<std::size_t>(kClients));
  for (int i = 0; i < kClients; ++i) {
    // The highest index comes first: place 1 is user 15 with 15040, the last place user 0 with 40.
    EXPECT_EQ(top[i]["user_name"], users[kClients - 1 - i]);
    EXPECT_EQ(top[i]["value"], (kClients - 1 - i) * 1000 + kWrites);
  }
  // The same after a restart: the boards are rebuilt from the database.
  StartServer();
  json again = Call("GET", "/v1/boards/" + board + "/top?n=100").Json()["scores"];
  // Compares the complete JSON, so ranks, score ids and order must match as well as the values.
  EXPECT_EQ(again, top);
}

TEST_P(BackendTest, TermSignalStopsTheServerCleanly) {
  StartServer();
  int status = server_->Stop(SIGTERM);
  // True only if the process ended by itself. A server that did not handle SIGTERM would be
  // reported as killed by the signal instead.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The parameter becomes the suffix of the test name, so a new value may contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Storage, BackendTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace bs::backend::test
