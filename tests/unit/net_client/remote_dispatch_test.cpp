/*
 * Checks how NetworkView finds handlers by name and passes them the arguments of a remote call.
 * The fixture puts one view and two recording components on a ship and registers the components'
 * methods. Tests then send through RPC, or hand raw wire values to Receive, and read what the
 * components recorded. Checks made straight after RPC rely on a kAll call having already run
 * locally when RPC returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs::net {
namespace {

class Gunner : public Component {
 public:
  void ShootSR(Vec3 from, Quat from_rot, float angle, float speed, int damage) {
    shots.push_back({from, from_rot, angle, speed, damage});
  }
  void sincMyName(const std::string& name, const MessageInfo& info) {
    names.push_back(name);
    senders.push_back(info.sender.actor_id);
    stamps.push_back(info.timestamp);
  }
  // Packs both sizes into one number, so swapped or merged arrays show up: three red and two blue
  // give 3 * 100 + 2 = 302.
  void sincTeams(std::vector<int> red, std::vector<int> blue) {
    teams.push_back(red.size() * 100 + blue.size());
  }
  void resetStats() { ++resets; }
  void Explode(bool) { throw std::runtime_error("powder room on fire"); }

  struct Shot {
    Vec3 from;
    Quat rot;
    float angle;
    float speed;
    int damage;
  };
  std::vector<Shot> shots;
  std::vector<std::string> names;
  std::vector<int> senders;
  std::vector<double> stamps;
  std::vector<std::size_t> teams;
  int resets = 0;
};

class Stats : public Component {
 public:
  void resetStats() { ++resets; }
  int resets = 0;
};

class RemoteDispatchTest : public ::testing::Test {
 protected:
  // Registers resetStats twice under one name, once for each component, so the tests can tell
  // whether a call reaches both. The view, gunner and stats pointers are borrowed from objects
  // created through world.
  RemoteDispatchTest() {
    net = &world.AddSystem<NetworkService>();
    GameObject* ship = world.CreateObject("Ship");
    view = ship->AddComponent<NetworkView>();
    gunner = ship->AddComponent<Gunner>();
    stats = ship->AddComponent<Stats>();
    view->RegisterRemote("ShootSR", gunner, &Gunner::ShootSR);
    view->RegisterRemote("sincMyName", gunner, &Gunner::sincMyName);
    view->RegisterRemote("sincTeams", gunner, &Gunner::sincTeams);
    view->RegisterRemote("resetStats", gunner, &Gunner::resetStats);
    view->RegisterRemote("resetStats", stats, &Stats::resetStats);
    view->RegisterRemote("Explode", gunner, &Gunner::Explode);
  }

  World world;
  NetworkService* net = nullptr;
  NetworkView* view = nullptr;
  Gunner* gunner = nullptr;
  Stats* stats = nullptr;
};

TEST_F(RemoteDispatchTest, TypedArgumentsReachTheHandlerInOrder) {
  Quat rot = Quat::Euler(0, 90, 0);
  view->RPC("ShootSR", RpcTarget::kAll, true, Vec3{1, 2, 3}, rot, 12.5f, 80.0f, 35);
  ASSERT_EQ(gunner->shots.size(), 1u);
  const Gunner::Shot& s = gunner->shots[0];
  EXPECT_EQ(s.from.x, 1);
  EXPECT_EQ(s.from.z, 3);
  EXPECT_TRUE(s.rot == rot);
  EXPECT_FLOAT_EQ(s.angle, 12.5f);
  EXPECT_FLOAT_EQ(s.speed, 80.0f);
  EXPECT_EQ(s.damage, 35);
}

// The caller sends only the name. The view supplies MessageInfo as the handler's trailing
// parameter, which is why an argument count reported for sincMyName is 1 and not 2.
TEST_F(RemoteDispatchTest, MessageInfoFollowsTheSentArguments) {
  ASSERT_TRUE(net->CreateRoom({}));
  world.Step(0.5f);
  view->RPC("sincMyName", RpcTarget::kAll, true, "Captain Hook");
  ASSERT_EQ(gunner->names, std::vector<std::string>{"Captain Hook"});
  EXPECT_EQ(gunner->senders[0], net->player().actor_id);
  EXPECT_DOUBLE_EQ(gunner->stamps[0], net->time());
}

TEST_F(RemoteDispatchTest, IntArraysArrive) {
  view->RPC("sincTeams", RpcTarget::kAll, true, std::vector<int>{1, 2, -3},
            std::vector<int>{4, -5});
  EXPECT_EQ(gunner->teams, std::vector<std::size_t>{302});
}

TEST_F(RemoteDispatchTest, EveryComponentWithTheMethodRunsIt) {
  view->RPC("resetStats", RpcTarget::kAll, true);
  EXPECT_EQ(gunner->resets, 1);
  EXPECT_EQ(stats->resets, 1);
}

// One call that must be refused; logged is a fragment that the log has to contain, not the full
// line.
struct BadCall {
  const char* what;
  std::string method;
  std::vector<wire::Value> args;
  const char* logged;
};

// Uses Receive because RPC takes typed C++ arguments, while these cases need exact wire types.
// Nothing is converted: an int32 1 in the third place of ShootSR is refused although a float would
// hold it, and the message counts arguments from 1.
TEST_F(RemoteDispatchTest, CallsThatDoNotFitAreLoggedAndDropped) {
  const std::vector<BadCall> cases = {
      {"unknown method", "sinkEverything", {}, "no handler for call \"sinkEverything\""},
      {"too few arguments",
       "ShootSR",
       {wire::Vec3{}, wire::Quat{}, 1.0f},
       "got 3 arguments, the handler takes 5"},
      {"too many arguments",
       "sincMyName",
       {std::string("a"), std::string("b")},
       "got 2 arguments, the handler takes 1"},
      {"int where a float belongs",
       "ShootSR",
       {wire::Vec3{}, wire::Quat{}, std::int32_t{1}, 2.0f, std::int32_t{3}},
       "argument 3 is"},
      {"string where a vector belongs",
       "ShootSR",
       {std::string("x"), wire::Quat{}, 1.0f, 2.0f, std::int32_t{3}},
       "argument 1 is"},
      {"double where an int array belongs",
       "sincTeams",
       {3.0, std::vector<std::int32_t>{}},
       "argument 1 is"},
  };
  for (const BadCall& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing first keeps a line logged by an earlier case from satisfying this one.
    world.log().Clear();
    EXPECT_FALSE(view->Receive(c.method, c.args, MessageInfo{}));
    EXPECT_TRUE(world.log().Contains(c.logged)) << world.log().lines().back().text;
  }
  // Checked after the whole table: no refused call may have run its handler, not even with the
  // arguments that did fit.
  EXPECT_TRUE(gunner->shots.empty());
  EXPECT_TRUE(gunner->names.empty());
  EXPECT_TRUE(gunner->teams.empty());
}

// The exception must stop at the dispatcher. If it escaped RPC the test would end here, and the
// second call shows that the view still delivers afterwards.
TEST_F(RemoteDispatchTest, AHandlerThatThrowsIsLoggedAndTheGameGoesOn) {
  view->RPC("Explode", RpcTarget::kAll, true, true);
  EXPECT_TRUE(world.log().Contains("powder room on fire"));
  view->RPC("resetStats", RpcTarget::kAll, true);
  EXPECT_EQ(gunner->resets, 1);
}

TEST_F(RemoteDispatchTest, ADestroyedComponentTakesNoMoreCalls) {
  // stats is not read after this line, since the object may be gone. The check goes through
  // gunner, whose handler of the same name must still run.
  world.Destroy(stats);
  world.Step(0.02f);
  view->RPC("resetStats", RpcTarget::kAll, true);
  EXPECT_EQ(gunner->resets, 1);
}

}  // namespace
}  // namespace bs::net
