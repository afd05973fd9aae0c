#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process/client/log_lines.h"
#include "tests/process/client/rooms_and_clients.h"

namespace bs {
namespace {

// Real captains on autopilot in the online free-for-all, each a headless broadside of its own
// beside a real broadside-rooms, with short matches and pauses so that a whole match, its pause
// and the next match's start fit in a test.
class FreeForAll : public RoomsAndClients {
 protected:
  ClientProcess& Captain(int match_seconds, int pause_seconds,
                         const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--scene", "BattleMap", "--seconds", "86400", "--autopilot"};
    args.insert(args.end(), extra.begin(), extra.end());
    return StartClient(args, {"BROADSIDE_MATCH_SECONDS=" + std::to_string(match_seconds),
                              "BROADSIDE_PAUSE_SECONDS=" + std::to_string(pause_seconds),
                              "BROADSIDE_LOG_TURNS=1"});
  }
};

// The captain's actor id, once it is in the room.
int ActorOf(ClientProcess& captain) {
  return NumberAfter(captain.WaitForLine("battle: joined room ", 15.0), " as player ");
}

// The entries of a "match over" line's scoreboard, in name order (the board ranks equal points
// by each peer's own list).
std::vector<std::string> Scoreboard(const std::string& line) {
  const std::string mark = "scoreboard: ";
  std::vector<std::string> entries;
  const std::size_t at = line.find(mark);
  if (at == std::string::npos) return entries;
  std::string rest = line.substr(at + mark.size());
  for (std::size_t bar; (bar = rest.find(" | ")) != std::string::npos; rest.erase(0, bar + 3)) {
    entries.push_back(rest.substr(0, bar));
  }
  entries.push_back(rest);
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The first captain makes the room and fills it with four to eight AI ships; captains join until
// the registry is full, and the next one to join makes the master remove exactly one AI ship.
// Every captain ends the match with the same board, runs the pause and starts the next match on
// the spawn place of its actor id's rank.
TEST_F(FreeForAll, JoinersSeeTheMastersFleetAFullRoomMakesRoomAndTheNextMatchGoesByActorOrder) {
  ASSERT_TRUE(StartRooms());
  ClientProcess& master = Captain(30, 6);
  const std::string filled = master.WaitForLine("battle: the new room is filled with ", 20.0);
  ASSERT_NE(filled, "") << master.output();
  const int fleet = NumberAfter(filled, "filled with ");
  EXPECT_GE(fleet, 4);
  EXPECT_LE(fleet, 8);
  EXPECT_EQ(static_cast<int>(LinesAfter(master, "", "battle: AI ship \"").size()), fleet);
  std::vector<int> actors = {ActorOf(master)};

  bool removed_one = false;
  while (!removed_one && clientCount() < 9) {
    ClientProcess& joiner = Captain(30, 6);
    const int actor = ActorOf(joiner);
    ASSERT_GT(actor, 0) << joiner.output();
    actors.push_back(actor);
    const std::string joined = "battle: player " + std::to_string(actor) + " joined; ";
    const std::string seen = master.WaitForLine(joined, 5.0);
    ASSERT_NE(seen, "") << master.output();
    if (NumberAfter(seen, "joined; ") < 9) continue;
    // The removal follows in the same moment; nothing else removes an AI ship.
    master.WaitForLine("to make room", 2.0);
    EXPECT_EQ(LinesAfter(master, joined, "to make room").size(), 1u) << master.output();
    EXPECT_EQ(LinesAfter(master, "", "to make room").size(), 1u) << master.output();
    removed_one = true;
  }
  EXPECT_TRUE(removed_one) << master.output();

  ASSERT_TRUE(WaitForEveryClient("battle: match over", 40.0)) << master.output();
  const std::vector<std::string> board =
      Scoreboard(LinesAfter(master, "", "battle: match over").front());
  // Players and AI ships together are nine again after the removal, and stay so.
  EXPECT_EQ(board.size(), 9u) << master.output();
  for (std::size_t i = 0; i < clientCount(); ++i) {
    const std::string over = LinesAfter(client(i), "", "battle: match over").front();
    EXPECT_EQ(Scoreboard(over), board) << "captain " << i;
    const int pause = NumberAfter(over, "a pause of ");
    EXPECT_GE(pause, 4) << over;
    EXPECT_LE(pause, 6) << over;
  }

  ASSERT_TRUE(WaitForEveryClient("battle: the new match sets ", 15.0));
  std::vector<int> order = actors;
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < clientCount(); ++i) {
    EXPECT_EQ(LinesAfter(client(i), "", "battle: the next match starts with map index ").size(),
              1u);
    const std::string placed = LinesAfter(client(i), "", "battle: the new match sets ").front();
    const int rank =
        static_cast<int>(std::find(order.begin(), order.end(), actors[i]) - order.begin());
    EXPECT_EQ(NumberAfter(placed, " out on spawn place "), rank) << placed;
  }
  const std::vector<int> codes = StopClients(10.0);
  EXPECT_EQ(codes, std::vector<int>(clientCount(), 0));
}

// A chat line reaches every other captain, not its sender. When the master quits in the middle
// of a match, another captain takes up the AI captains, whose ships go on turning, and the match
// clock, which ends the match on time for everyone left; the next match follows.
TEST_F(FreeForAll, ChatReachesTheOthersAndWhenTheMasterQuitsAnotherRunsTheShipsAndTheClock) {
  ASSERT_TRUE(StartRooms());
  ClientProcess& master = Captain(16, 6);
  ASSERT_GT(ActorOf(master), 0) << master.output();
  ClientProcess& second = Captain(16, 6);
  ASSERT_GT(ActorOf(second), 0) << second.output();
  ClientProcess& talker = Captain(16, 6, {"--chat", "ahoy from the third"});
  ASSERT_GT(ActorOf(talker), 0) << talker.output();
  for (ClientProcess* listener : {&master, &second}) {
    EXPECT_NE(listener->WaitForLine("> ahoy from the third", 5.0), "") << listener->output();
  }
  EXPECT_EQ(LinesAfter(talker, "", "> ahoy from the third").size(), 0u) << talker.output();

  // The match is under way: the master's captains have begun to turn their ships.
  ASSERT_NE(master.WaitForLine("ship turn: view ", 15.0), "") << master.output();
  master.Signal(SIGTERM);
  EXPECT_EQ(master.Wait(10.0), 0) << master.output();
  ClientProcess* left[] = {&second, &talker};
  ClientProcess* heir = nullptr;
  for (ClientProcess* captain : left) {
    const std::string change = captain->WaitForLine("battle: the master is now player ", 10.0);
    EXPECT_NE(change, "") << captain->output();
    if (change.find("(this peer)") != std::string::npos) heir = captain;
  }
  ASSERT_NE(heir, nullptr) << second.output() << talker.output();
  const std::string takeover = heir->WaitForLine("battle: this peer takes over ", 2.0);
  ASSERT_NE(takeover, "") << heir->output();
  EXPECT_GT(NumberAfter(takeover, "clock, "), 0) << takeover;
  std::set<int> ai_views;
  std::istringstream views(takeover.substr(takeover.find("of views") + 8));
  for (int view; views >> view;) ai_views.insert(view);
  EXPECT_GE(ai_views.size(), 4u) << takeover;

  // The match ends on every captain still there, then the next one starts.
  for (ClientProcess* captain : left) {
    EXPECT_NE(captain->WaitForLine("battle: match over", 20.0), "") << captain->output();
  }
  for (ClientProcess* captain : left) {
    EXPECT_NE(captain->WaitForLine("battle: the new match sets ", 12.0), "") << captain->output();
  }
  // The heir's captains turned their ships between the takeover and the match's end.
  int turns = 0;
  bool after_takeover = false;
  for (const std::string& line : heir->lines()) {
    after_takeover = after_takeover || line == takeover;
    if (!after_takeover) continue;
    if (line.find("battle: match over") != std::string::npos) break;
    turns += ai_views.count(NumberAfter(line, "ship turn: view ")) > 0 ? 1 : 0;
  }
  EXPECT_GT(turns, 0) << heir->output();
  for (ClientProcess* captain : left) {
    captain->Signal(SIGTERM);
    EXPECT_EQ(captain->Wait(10.0), 0) << captain->output();
  }
}

}  // namespace
}  // namespace bs
