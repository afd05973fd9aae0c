/*
 * Checks that the network service works without a server, acting as a room of one in which the
 * local player is master. The fixture adds the service, registers a networked prefab and sets up a
 * scene object that records room callbacks and remote calls. Remote calls run inside RPC itself,
 * but room callbacks are queued until the next world.Step(), so tests step before reading them.
 * Refused requests return null or false and are usually checked through the world's log too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "net/network_callbacks.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs::net {
namespace {

// Records what reaches it in order of arrival. Room callbacks and remote calls go to separate
// lists because they arrive by different routes: overridden methods for the first, a name
// registered on the view for the second.
class Controller : public Component, public NetworkCallbacks {
 public:
  void OnJoinedLobby() override { events.push_back("lobby"); }
  void OnCreatedRoom() override { events.push_back("created"); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnLeftRoom() override { events.push_back("left"); }
  void OnDisconnected() override { events.push_back("disconnected"); }
  void mapEnd(int seconds) { calls.push_back("mapEnd " + std::to_string(seconds)); }
  std::vector<std::string> events;
  std::vector<std::string> calls;
};

class Ship : public Component {
 public:
  // Copies the view's state at the moment of waking. Reading it later from the view could not show
  // whether the id and owner were assigned in time.
  void Awake() override {
    view = GetComponent<NetworkView>();
    mine_at_awake = view->isMine();
    id_at_awake = view->viewID();
  }
  NetworkView* view = nullptr;
  bool mine_at_awake = false;
  // Differs from 0, the id of a view that has none, so it also reveals an Awake that never ran.
  int id_at_awake = -1;
};

class OfflineNetworkTest : public ::testing::Test {
 protected:
  OfflineNetworkTest() {
    net = &world.AddSystem<NetworkService>();
    world.prefabs().Register("Etruscan", [](World& w) {
      GameObject* root = w.CreateObject("Etruscan");
      // Added before Ship, whose Awake looks the view up with GetComponent and uses it without a
      // null check.
      root->AddComponent<NetworkView>();
      root->AddComponent<Ship>();
      return root;
    });
    GameObject* scripts = world.CreateObject("Scripts");
    scene_view = scripts->AddComponent<NetworkView>();
    scene_view->SetSceneViewId(1);
    controller = scripts->AddComponent<Controller>();
    // RPC finds the method by this string, so it must match the name that the tests send.
    scene_view->RegisterRemote("mapEnd", controller, &Controller::mapEnd);
  }

  World world;
  NetworkService* net = nullptr;
  NetworkView* scene_view = nullptr;
  Controller* controller = nullptr;
};

TEST_F(OfflineNetworkTest, ARoomOfOneNeedsNoServerAndTheLocalPlayerIsMaster) {
  EXPECT_TRUE(net->offlineMode());
  EXPECT_TRUE(net->connected());
  EXPECT_TRUE(net->ConnectUsingSettings("RezuDid2.2"));
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  EXPECT_TRUE(net->inRoom());
  EXPECT_TRUE(net->isMasterClient());
  EXPECT_EQ(net->masterClient()->actor_id, net->player().actor_id);
  ASSERT_EQ(net->playerList().size(), 1u);
  EXPECT_TRUE(net->playerList()[0].isLocal);
  EXPECT_TRUE(net->otherPlayers().empty());
  EXPECT_EQ(net->GetPing(), 0);
  // Callbacks wait for the next frame's start.
  EXPECT_TRUE(controller->events.empty());
  world.Step(0.02f);
  EXPECT_EQ(controller->events, (std::vector<std::string>{"lobby", "created", "joined"}));
}

TEST_F(OfflineNetworkTest, ARandomJoinEntersARoomOfItsOwn) {
  ASSERT_TRUE(net->JoinRandomRoom());
  world.Step(0.02f);
  EXPECT_TRUE(net->inRoom());
  // No created event comes here, unlike after CreateRoom, although the player ends up in a new
  // room.
  EXPECT_EQ(controller->events, std::vector<std::string>{"joined"});
}

TEST_F(OfflineNetworkTest, CallsRunHereAtOnceExceptToOthers) {
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  // No step is needed: each call runs before RPC returns. The one for kOthers has nobody to go to
  // and is dropped, so 30 is missing from the list, while kAllViaServer and a call addressed to
  // the local player both run here.
  scene_view->RPC("mapEnd", RpcTarget::kAll, true, 10);
  scene_view->RPC("mapEnd", RpcTarget::kAllViaServer, true, 20);
  scene_view->RPC("mapEnd", RpcTarget::kOthers, true, 30);
  scene_view->RPC("mapEnd", net->player(), true, 40);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"mapEnd 10", "mapEnd 20", "mapEnd 40"}));
}

TEST_F(OfflineNetworkTest, NetworkedObjectsAreMadeFromPrefabsWithViewIdsBeforeTheyWake) {
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  GameObject* mine = net->Instantiate("Etruscan", Vec3{0, -100, 0}, Quat::Identity(), 0);
  GameObject* room =
      net->InstantiateRoomObject("Etruscan", Vec3{100, -100, 0}, Quat::Identity(), 0);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(room, nullptr);
  Ship* a = mine->GetComponent<Ship>();
  Ship* b = room->GetComponent<Ship>();
  EXPECT_GE(a->id_at_awake, wire::kFirstCreatedViewId);
  // Ids are handed out in rising order, so the object made second has the larger one.
  EXPECT_GT(b->id_at_awake, a->id_at_awake);
  EXPECT_TRUE(a->mine_at_awake);
  // The local player is master and therefore also controls the room's object. Only isRoomObject()
  // tells the two apart.
  EXPECT_TRUE(b->mine_at_awake);
  EXPECT_FALSE(a->view->isRoomObject());
  EXPECT_TRUE(b->view->isRoomObject());
  EXPECT_EQ(mine->transform().position().y, -100);
  EXPECT_EQ(net->FindView(a->view->viewID()), a->view);
  EXPECT_EQ(net->networkObjects(), (std::vector<GameObject*>{mine, room}));

  // The view id stops resolving at once, while the object itself lasts until the next step. The
  // following line relies on that when it reads a->view, so a must not be used after world.Step().
  EXPECT_TRUE(net->Destroy(mine));
  EXPECT_EQ(net->FindView(a->view->viewID()), nullptr);
  world.Step(0.02f);
  // Both objects have the same name, so finding the room's one shows that the other is gone.
  EXPECT_EQ(world.Find("Etruscan"), room);
  EXPECT_EQ(net->networkObjects(), std::vector<GameObject*>{room});
}

TEST_F(OfflineNetworkTest, CreationOutsideARoomIsRefused) {
  // The fixture is connected but has not entered a room.
  EXPECT_EQ(net->Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0), nullptr);
  EXPECT_TRUE(world.log().Contains("needs a room"));
}

TEST_F(OfflineNetworkTest, AnUnknownResourceIsLoggedAndNothingIsMade) {
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  // No prefab was registered under this name. The log must repeat it, so that a misspelt resource
  // can be traced.
  EXPECT_EQ(net->Instantiate("Kraken", Vec3{}, Quat::Identity(), 0), nullptr);
  EXPECT_TRUE(world.log().Contains("Kraken"));
  EXPECT_TRUE(net->networkObjects().empty());
}

TEST_F(OfflineNetworkTest, LeavingTheRoomRemovesItsObjects) {
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  net->Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  ASSERT_TRUE(net->LeaveRoom());
  world.Step(0.02f);
  EXPECT_EQ(world.Find("Etruscan"), nullptr);
  EXPECT_FALSE(net->inRoom());
  // Leaving leads back to the lobby rather than to a disconnected state.
  EXPECT_TRUE(net->insideLobby());
}

TEST_F(OfflineNetworkTest, TheMasterRoleStaysWithTheOnlyPlayer) {
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  EXPECT_TRUE(net->SetMasterClient(net->player()));
  // No player with this id is in the room, so the role cannot pass to it.
  EXPECT_FALSE(net->SetMasterClient(NetPlayer{42, "ghost", false}));
  EXPECT_TRUE(net->CloseRoom());
}

TEST_F(OfflineNetworkTest, ASceneViewIdOutsideTheSceneRangeIsRefused) {
  GameObject* other = world.CreateObject("Other");
  NetworkView* view = other->AddComponent<NetworkView>();
  // This is the first id reserved for objects created at run time, just past the scene range. The
  // view refuses it and keeps 0.
  view->SetSceneViewId(wire::kFirstCreatedViewId);
  EXPECT_EQ(view->viewID(), 0);
  EXPECT_TRUE(world.log().Contains("outside"));
}

// Does not use the fixture, which adds the service before any view exists. Here the service
// arrives last and has to pick up the view already in the world.
TEST(OfflineNetworkLateTest, ASceneViewMadeBeforeTheServiceStillTakesCalls) {
  World world;
  GameObject* scripts = world.CreateObject("Scripts");
  auto* view = scripts->AddComponent<NetworkView>();
  view->SetSceneViewId(1);
  auto* controller = scripts->AddComponent<Controller>();
  view->RegisterRemote("mapEnd", controller, &Controller::mapEnd);
  auto& net = world.AddSystem<NetworkService>();
  EXPECT_EQ(net.FindView(1), view);
  view->RPC("mapEnd", RpcTarget::kAll, true, 3);
  EXPECT_EQ(controller->calls, std::vector<std::string>{"mapEnd 3"});
}

TEST(OfflineNetworkSceneTest, TheNextScenesScriptsObjectTakesOverTheSceneViewId) {
  World world;
  world.AddSystem<NetworkService>();
  for (const char* scene : {"BattleMap", "TeamBattle"}) {
    world.scenes().Register(scene, scene[0] == 'B' ? 2 : 5, [](World& w) {
      GameObject* scripts = w.CreateObject("Scripts");
      auto* view = scripts->AddComponent<NetworkView>();
      // Both scenes claim id 1, so the old scene's view must give it up before the new one
      // registers.
      view->SetSceneViewId(1);
      auto* controller = scripts->AddComponent<Controller>();
      view->RegisterRemote("mapEnd", controller, &Controller::mapEnd);
    });
  }
  world.scenes().LoadScene("BattleMap");
  world.Step(0.02f);
  world.scenes().LoadScene("TeamBattle");
  world.Step(0.02f);
  auto& net = world.System<NetworkService>();
  ASSERT_NE(net.FindView(1), nullptr);
  // The call must reach the new scene's controller, and the empty error log below shows that the
  // two views did not clash over the id.
  net.FindView(1)->RPC("mapEnd", RpcTarget::kAll, true, 9);
  EXPECT_EQ(world.Find("Scripts")->GetComponent<Controller>()->calls,
            std::vector<std::string>{"mapEnd 9"});
  EXPECT_EQ(world.log().Count(LogLevel::kError), 0u);
}

TEST_F(OfflineNetworkTest, NetworkTimeFollowsTheWorldsClock) {
  double before = net->time();
  world.StepSeconds(1.0f);
  EXPECT_NEAR(net->time() - before, 1.0, 0.02);
}

TEST_F(OfflineNetworkTest, WithoutARoomServerOfflineModeStaysOn) {
  ASSERT_TRUE(net->CreateRoom({1, false, true}));
  // Refusing the switch must leave everything as it was: still offline and still in the room.
  EXPECT_FALSE(net->SetOfflineMode(false));
  EXPECT_TRUE(world.log().Contains("no server to connect to"));
  EXPECT_TRUE(net->offlineMode());
  EXPECT_TRUE(net->inRoom());
}

}  // namespace
}  // namespace bs::net
