#pragma once
// One World with preferences, a recording device, a fake web behind the version check and the
// backend, and the game's scenes; the battle scenes the menu enters are empty stand-ins that
// only note that they were loaded ("TeamBattle" is left out unless asked for). The menu loads on
// construction and runs its first frames.

#include <functional>
#include <memory>
#include <string>

#include "content/sounds/game_sounds.h"
#include "engine/core/world.h"
#include "engine/device/recording_device_backend.h"
#include "engine/input/input.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/accounts/backend_settings.h"
#include "game/core/scene_index.h"
#include "game/menus/main_menu.h"
#include "platform/http/fake_http_transport.h"
#include "platform/http/http_system.h"
#include "scenes/main_menu_scene.h"
#include "scenes/prefab_catalog.h"
#include "scenes/scene_catalog.h"

namespace bs::menutest {

inline constexpr float kFrame = World::kDefaultFrameTime;

struct MenuSetup {
  bool team_battle_scene = true;
  bool tutorial_scene = true;
  // Run before the menu loads: preferences the menu reads at its start.
  std::function<void(World&)> before_load;
};

class MenuScene {
 public:
  explicit MenuScene(MenuSetup setup = {}) : driver(Prepare(setup)) {
    if (setup.before_load) setup.before_load(world);
    world.scenes().LoadScene("MainMenu");
    world.StepFrames(3, kFrame);
  }

  MainMenu& menu() { return *MainMenu::instance(world); }
  bool Shown(std::string_view name) {
    GameObject* object = world.Find(name);
    return object != nullptr && object->activeInHierarchy();
  }
  std::string TextOf(std::string_view name) {
    GameObject* object = world.Find(name);
    Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->text() : "<no text " + std::string(name) + ">";
  }
  const std::string& scene() { return world.scenes().activeSceneName(); }

  World world;
  Preferences* prefs = nullptr;
  RecordingDeviceBackend* device = nullptr;
  FakeHttpTransport* http = nullptr;
  UiTestDriver driver;

 private:
  World& Prepare(const MenuSetup& setup) {
    prefs = &world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>("device-9"),
                                          world.log());
    device = &RecordingDeviceBackend::Install(world);
    auto transport = std::make_unique<FakeHttpTransport>();
    http = transport.get();
    world.AddSystem<HttpSystem>(std::move(transport));
    world.Context<BackendSettings>().version_url = "https://updates.example/version.txt";
    if (setup.tutorial_scene) {
      RegisterGame(world);
    } else {
      // The game without its tutorial: the menu alone of its scenes.
      RegisterGameLayers(world);
      RegisterPrefabs(world);
      RegisterGameSounds(world);
      world.scenes().Register("MainMenu", scene_index::kMainMenu, BuildMainMenuScene);
    }
    world.scenes().Register("BattleMap", 2, [](World& w) { w.log().Info("entered BattleMap"); });
    world.scenes().Register("BattleMap 1", 3,
                            [](World& w) { w.log().Info("entered BattleMap 1"); });
    if (setup.team_battle_scene) {
      world.scenes().Register("TeamBattle", SceneManager::kNoBuildIndex,
                              [](World& w) { w.log().Info("entered TeamBattle"); });
    }
    if (setup.tutorial_scene) {
      world.scenes().Register("Tutorial", SceneManager::kNoBuildIndex,
                              [](World& w) { w.log().Info("entered Tutorial"); });
    }
    ui::InstallUiSystems(world);
    world.FindSystem<Input>()->SetScreenSize(1280, 720);
    return world;
  }
};

}  // namespace bs::menutest
