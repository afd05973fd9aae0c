#include "platform/app/background_pause.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/broadside/network_pause.h"
#include "engine/core/world.h"
#include "net/network_service.h"
#include "net/offline_session.h"

namespace bs {
namespace {

using Heard = std::vector<std::string>;

// The online half of a networking service with no server behind it: it writes down what the
// app tells it about the background.
class OnlineSessionStandIn : public net::OfflineSession {
 public:
  // Keeps a reference to the test's list, so the entries of both recorders land in one sequence.
  explicit OnlineSessionStandIn(Heard& heard) : heard_(heard) {}
  void ApplicationPaused(bool paused) override {
    heard_.push_back(paused ? "network paused" : "network resumed");
  }

 private:
  Heard& heard_;
};

// Stands for a battle controller, which leaves its online battle when the app is paused.
class PauseListener : public Component {
 public:
  explicit PauseListener(Heard& heard) : heard_(heard) {}
  void OnApplicationPause(bool paused) override {
    heard_.push_back(paused ? "scene paused" : "scene resumed");
  }

 private:
  Heard& heard_;
};

TEST(BackgroundPauseTest, MinimisingReachesTheScenesAndTheNetworkingServiceOncePerChange) {
  World world;
  Heard heard;
  world.AddSystem<net::NetworkService>(std::make_unique<OnlineSessionStandIn>(heard));
  world.CreateObject("_Scripts")->AddComponent<PauseListener>(heard);
  BackgroundPause background(world, [&world](bool paused) { PauseNetwork(world, paused); });

  background.SetMinimised(true);
  EXPECT_TRUE(background.paused());
  // Repeating the current state must tell nobody: the four calls here leave two entries for
  // pausing and two for resuming.
  background.SetMinimised(true);
  background.SetMinimised(false);
  background.SetMinimised(false);
  EXPECT_FALSE(background.paused());
  EXPECT_EQ(heard, (Heard{"scene paused", "network paused", "scene resumed", "network resumed"}));
}

TEST(BackgroundPauseTest, WorldWithoutNetworkingOrHookStillPausesItsScene) {
  World world;
  Heard heard;
  world.CreateObject("Menu")->AddComponent<PauseListener>(heard);
  // This world has no networking service, so PauseNetwork has to cope with finding none.
  BackgroundPause hooked(world, [&world](bool paused) { PauseNetwork(world, paused); });
  hooked.SetMinimised(true);
  // A second BackgroundPause keeps its own state, so it pauses the same scene again and adds the
  // second entry, even with a null hook.
  BackgroundPause unhooked(world, nullptr);
  unhooked.SetMinimised(true);
  EXPECT_EQ(heard, (Heard{"scene paused", "scene paused"}));
}

TEST(BackgroundPauseTest, OfflineScenesKeepTheirLocalSessionInTheBackground) {
  World world;
  auto& network = world.AddSystem<net::NetworkService>();
  ASSERT_TRUE(network.CreateRoom(net::RoomOptions{}));
  // The room is checked only after a frame has run, which gives the session a step to enter it.
  world.Step(World::kDefaultFrameTime);
  ASSERT_TRUE(network.inRoom());
  BackgroundPause background(world, [&world](bool paused) { PauseNetwork(world, paused); });
  background.SetMinimised(true);
  // Five seconds of frames pass while minimised, time enough for a session that gives up in the
  // background to show it.
  world.StepSeconds(5.0f);
  background.SetMinimised(false);
  // One more frame after resuming lets a delayed departure take effect before the check.
  world.Step(World::kDefaultFrameTime);
  EXPECT_TRUE(network.inRoom());
}

}  // namespace
}  // namespace bs
