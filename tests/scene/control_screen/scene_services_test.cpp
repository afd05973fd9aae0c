/*
 * Builds whole scenes and checks which ship services each World then holds and which object stands
 * behind them. The parameterised test calls a case's builder, passes the World to
 * MissingShipServices and compares the result with the list the case expects. The other tests look
 * up a service by its interface and compare the pointer with the controller or screen found by its
 * concrete type. A BuiltScene owns its World, so it must stay in scope while pointers taken from
 * that World are in use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/control/battle_chat.h"
#include "game/control/ui_battle.h"
#include "game/offline/tutorial.h"
#include "game/online/battle_controller.h"
#include "game/online/chat.h"
#include "game/online/match_control.h"
#include "game/online/team_battle_controller.h"
#include "game/online/tutorial_lessons.h"
#include "game/ships/battle_control.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/ship_services.h"
#include "game/ships/ship_throttle.h"
#include "game/ships/team_records.h"
#include "net/network_view.h"
#include "tests/scene/control_screen/screen_scene.h"

namespace bs::screentest {
namespace {

// A scene as a test builds it, held for as long as the check runs.
struct BuiltScene {
  // A builder fills exactly one of the two owners. Both hold their World on the heap, so returning
  // a BuiltScene moves the owner and leaves the World where it is.
  std::unique_ptr<World> own_world;
  std::unique_ptr<ScreenScene> screen_scene;
  // With own_world null this dereferences screen_scene, so at least one of them must be set.
  World& world() { return own_world ? *own_world : screen_scene->world; }
};

struct SceneCase {
  const char* what;
  // A function and not a ready scene, so the World is made inside the running test and not when
  // the suite is registered.
  std::function<BuiltScene()> build;
  // Compared as a whole vector, so the names must stand in the order in which MissingShipServices
  // reports them.
  std::vector<std::string> missing;
};

// GoogleTest finds this through the type's namespace and prints it for a failing case. The suite
// gives its cases only index names, so this text is what tells them apart.
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.what;
}

BuiltScene Sandbox() {
  BuiltScene built{std::make_unique<World>(), nullptr};
  RegisterGame(built.world());
  // No frame is stepped here, unlike in the online and tutorial builders, so the Sandbox's
  // services have to be in place once the scene has loaded.
  built.world().scenes().LoadScene("Sandbox");
  return built;
}

// The online free-for-all, with no room server to go to.
BuiltScene FreeForAll() {
  BuiltScene built{std::make_unique<World>(), nullptr};
  RegisterGame(built.world());
  built.world().scenes().LoadScene("BattleMap");
  built.world().Step(kFrame);
  return built;
}

// A World that brings its own networking service and loads the Sandbox's waters under another
// name gets the sea alone, with no battle.
BuiltScene SandboxSeaAlone() {
  BuiltScene built{std::make_unique<World>(), nullptr};
  World& world = built.world();
  RegisterGame(world);
  // Added before the load, so the networking service is already there when BuildSandboxScene runs.
  world.AddSystem<net::NetworkService>();
  world.scenes().Register("Waters", SceneManager::kNoBuildIndex, BuildSandboxScene);
  world.scenes().LoadScene("Waters");
  return built;
}

// The online team battle, with no room server to go to.
BuiltScene TeamBattle() {
  BuiltScene built{std::make_unique<World>(), nullptr};
  RegisterGame(built.world());
  built.world().scenes().LoadScene("TeamBattle");
  built.world().Step(kFrame);
  return built;
}

// The tutorial, which runs offline.
BuiltScene Tutorial() {
  BuiltScene built{std::make_unique<World>(), nullptr};
  RegisterGame(built.world());
  built.world().scenes().LoadScene("Tutorial");
  built.world().Step(kFrame);
  return built;
}

// Wraps the shared screen fixture, which loads its own scene, spawns the player's ship by default
// and steps its own frames.
BuiltScene Screen(bool level) {
  ScreenSetup setup;
  setup.level_screen = level;
  return {nullptr, std::make_unique<ScreenScene>(setup)};
}

class ShipServices : public testing::TestWithParam<SceneCase> {};

TEST_P(ShipServices, EveryServiceAShipNeedsIsThere) {
  BuiltScene scene = GetParam().build();
  EXPECT_EQ(MissingShipServices(scene.world(), GameType::FreeForAll), GetParam().missing);
}

// The last row is the counterexample: the same sea builder without a battle lacks six services,
// which shows that the check does report gaps.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ShipServices,
    testing::Values(SceneCase{"the Sandbox battle", Sandbox, {}},
                    SceneCase{"the online free-for-all", FreeForAll, {}},
                    SceneCase{"the tutorial", Tutorial, {}},
                    SceneCase{"the online battle screen's scene", [] { return Screen(false); }, {}},
                    SceneCase{"the campaign level screen's scene", [] { return Screen(true); }, {}},
                    SceneCase{"the Sandbox's sea alone",
                              SandboxSeaAlone,
                              {"bs::BattleControl", "bs::ShipThrottle", "bs::ShipCameraInput",
                               "bs::AiCaptain", "bs::ShipLabels", "bs::ReloadIndicators"}}));

// Kept apart from the table because the parameterised test asks for the free-for-all's needs,
// while a team battle also needs TeamRecords.
TEST(ShipServices, EveryServiceATeamBattleShipNeedsIsThere) {
  BuiltScene scene = TeamBattle();
  EXPECT_EQ(MissingShipServices(scene.world(), GameType::TeamBattle), std::vector<std::string>{});
}

TEST(ShipServices, TheTeamBattleControllerKeepsTheTeamTableAndItsChatClosesForTheGameInfo) {
  BuiltScene scene = TeamBattle();
  World& world = scene.world();
  auto* controller = world.FindObjectOfType<TeamBattleController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(world.Find<BattleControl>(), controller);
  // One controller answers for both interfaces, so the battle and the team table share one
  // object's state.
  EXPECT_EQ(world.Find<TeamRecords>(), controller);
  EXPECT_EQ(world.Find<MatchControl>(), nullptr) << "a team battle has no match timer";
  EXPECT_EQ(world.Find<BattleChat>(), world.FindObjectOfType<Chat>());
  EXPECT_EQ(world.Find<ShipThrottle>(), UI_Battle::instance(world));
  EXPECT_EQ(world.Find<BattleScoreboard>(), UI_Battle::instance(world));
  EXPECT_EQ(world.FindWithTag("_Scripts")->GetComponent<net::NetworkView>()->viewID(), 1);
}

TEST(ShipServices, ATeamBattleAlsoNeedsTheTeamTable) {
  World world;
  // Nothing is registered in this World, so the list is not empty and back() is valid. The team
  // table is expected as its last entry.
  EXPECT_EQ(MissingShipServices(world, GameType::TeamBattle).back(), "bs::TeamRecords");
}

TEST(ShipServices, TheSandboxBattleIsItsOwnControllerAndItsScreenTheThrottleAndScoreboard) {
  BuiltScene scene = Sandbox();
  World& world = scene.world();
  UI_Battle* screen = UI_Battle::instance(world);
  // Stops the test on a null screen, since two null pointers would satisfy the comparisons below.
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(world.Find<ShipThrottle>(), screen);
  EXPECT_EQ(world.Find<BattleScoreboard>(), screen);
  EXPECT_FALSE(world.Get<BattleControl>().IsTutorial());
}

TEST(ShipServices, TheFreeForAllControllerRunsTheMatchAndItsChatClosesForTheGameInfo) {
  BuiltScene scene = FreeForAll();
  World& world = scene.world();
  auto* controller = world.FindObjectOfType<BattleController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(world.Find<BattleControl>(), controller);
  // The same controller type serves the tutorial, but there no MatchControl is registered.
  EXPECT_EQ(world.Find<MatchControl>(), controller);
  EXPECT_EQ(world.Find<BattleChat>(), world.FindObjectOfType<Chat>());
  EXPECT_EQ(world.Find<ShipThrottle>(), UI_Battle::instance(world));
  EXPECT_EQ(world.FindWithTag("_Scripts")->GetComponent<net::NetworkView>()->viewID(), 1);
}

TEST(ShipServices, TheTutorialRunsOfflineHearsOfSunkEnemiesAndHasNoChatOrMatchTimer) {
  BuiltScene scene = Tutorial();
  World& world = scene.world();
  auto* controller = world.FindObjectOfType<BattleController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(world.Find<BattleControl>(), controller);
  EXPECT_TRUE(world.Get<BattleControl>().IsTutorial());
  // The bs:: qualifier is needed because the builder function Tutorial in this namespace hides the
  // class of that name.
  EXPECT_EQ(world.Find<TutorialLessons>(), world.FindObjectOfType<bs::Tutorial>());
  EXPECT_EQ(world.Find<BattleChat>(), nullptr);
  EXPECT_EQ(world.Find<MatchControl>(), nullptr);
  EXPECT_EQ(world.Find<ShipThrottle>(), UI_Battle::instance(world));
  EXPECT_NE(world.Find("Skip"), nullptr);
}

}  // namespace
}  // namespace bs::screentest
