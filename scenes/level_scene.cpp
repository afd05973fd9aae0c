#include "scenes/level_scene.h"

#include <string>

#include "content/effects/particle_efects_object.h"
#include "content/levels/campaign_levels.h"
#include "engine/core/world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/physics/plane_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/level_canvas.h"
#include "game/control/new_ui_controller.h"
#include "game/effects/show_flag.h"
#include "game/offline/level_complete.h"
#include "game/offline/level_manager.h"
#include "game/offline/level_sea.h"
#include "game/offline/new_level_fail_manager.h"
#include "game/online/battle_controller.h"
#include "game/online/match_control.h"
#include "game/ships/battle_control.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/reload_indicators.h"
#include "net/network_service.h"
#include "net/network_view.h"
#include "scenes/battle_camera.h"
#include "scenes/prefab_catalog.h"
#include "scenes/ship_part_services.h"

namespace bs {
namespace {

constexpr std::int32_t kScriptsViewId = 1;
constexpr float kSeaSize = 3000.0f;
const Color kPanelColor{0.05f, 0.08f, 0.14f, 0.9f};
const Color kCoverColor{0.0f, 0.0f, 0.0f, 0.85f};
const Color kFlagColors[5] = {Color::FromBytes(170, 120, 60), Color::FromBytes(190, 190, 200),
                              Color::FromBytes(230, 190, 40), Color::FromBytes(120, 60, 190),
                              Color::FromBytes(200, 40, 50)};

// The labels of the level's ships go on the level screen's canvas.
class LevelScreenCanvas final : public LevelCanvas {
 public:
  explicit LevelScreenCanvas(Canvas* canvas) : canvas_(canvas) {}
  Canvas* maincanvas() const override { return canvas_; }

 private:
  Canvas* canvas_;
};

void BuildSea(World& world) {
  GameObject* sea = world.CreateObject("Sea");
  sea->SetTag("Water");
  sea->SetLayer(world.layers().NameToLayer("Water"));
  sea->AddComponent<MeshFilter>(
      MeshShapes::PlaneGrid(kSeaSize, kSeaSize, 1, 1, Color::FromBytes(30, 80, 120)));
  sea->AddComponent<MeshRenderer>();
  sea->AddComponent<PlaneCollider>();
}

GameObject* Cover(World& world, const char* name, GameObject& panel) {
  GameObject* cover =
      &ui::CreateImage(world, name, &panel, {0, 0}, {1280, 720}, kCoverColor)->gameObject();
  ui::CreateText(world, "Text", cover, "LOADING", {}, {400, 80});
  cover->SetActive(false);
  return cover;
}

GameObject* BuildCompletePanel(World& world, GameObject& canvas, int last_level) {
  Image* panel = ui::CreateImage(world, "LevelComplete", &canvas, {0, 0}, {720, 480}, kPanelColor);
  GameObject& root = panel->gameObject();
  ui::CreateText(world, "Heading", &root, "LEVEL COMPLETE", {0, 180}, {600, 70});
  GameObject* flags = &ui::CreateElement(world, "Flags", &root, {0, 70}, {600, 120})->gameObject();
  auto* rank = flags->AddComponent<ShowFlag>();
  for (int i = 0; i < 5; ++i) {
    Image* flag = ui::CreateImage(world, "Flag " + std::to_string(i + 1), flags, {-120, 0},
                                  {90, 60}, kFlagColors[i]);
    rank->flags.emplace_back(&flag->gameObject());
  }
  rank->Title = ui::CreateText(world, "Title", flags, "", {60, 0}, {300, 60});
  ui::CreateText(world, "GoldCaption", &root, "GOLD", {-80, -40}, {160, 50});
  auto* complete = root.AddComponent<LevelComplete>();
  complete->flags = flags;
  complete->winPrize = ui::CreateText(world, "winPrize", &root, "0", {80, -40}, {200, 50});
  complete->lastLevel = last_level;
  ui::CreateButton(world, "Home", &root, "HOME", {-150, -170}, {220, 70})
      ->onClick()
      .AddListener([complete] { complete->Home(); });
  ui::CreateButton(world, "Next", &root, "NEXT", {150, -170}, {220, 70})
      ->onClick()
      .AddListener([complete] { complete->Next(); });
  complete->loadingAdImage = Cover(world, "LoadingAdImage", root);
  root.SetActive(false);
  return &root;
}

GameObject* BuildFailPanel(World& world, GameObject& canvas, NewUi_Controller& screen) {
  Image* panel = ui::CreateImage(world, "LevelFailed", &canvas, {0, 0}, {720, 400}, kPanelColor);
  GameObject& root = panel->gameObject();
  ui::CreateText(world, "Heading", &root, "LEVEL FAILED", {0, 120}, {600, 70});
  auto* fail = root.AddComponent<newlevelfailManager>();
  ui::CreateButton(world, "FailRestart", &root, "RESTART", {-150, -100}, {220, 70})
      ->onClick()
      .AddListener([&screen] { screen.Restart(); });
  ui::CreateButton(world, "FailHome", &root, "HOME", {150, -100}, {220, 70})
      ->onClick()
      .AddListener([&screen] { screen.Home(); });
  fail->loadingAdImage = Cover(world, "LoadingAdImage", root);
  root.SetActive(false);
  return &root;
}

}  // namespace

void BuildLevelScene(World& world) {
  ui::InstallUiSystems(world);
  if (!world.prefabs().Has("Etruscan")) RegisterPrefabs(world);
  if (world.FindSystem<net::NetworkService>() == nullptr) world.AddSystem<net::NetworkService>();
  BuildParticleEfects(world);

  BuildSea(world);
  world.CreateObject("Sun")->AddComponent<Light>(Light::Type::kDirectional);
  world.Find("Sun")->transform().SetEulerAngles({50, -30, 0});
  BuildBattleCamera(world);
  const content::CampaignLevels campaign = content::BuildCampaignLevels(world);

  GameObject* scripts = world.CreateObject("_Scripts");
  scripts->SetTag("_Scripts");
  scripts->AddComponent<net::NetworkView>()->SetSceneViewId(kScriptsViewId);
  NewUi_Controller* screen = BuildLevelScreen(world, *scripts);
  GameObject& canvas = *world.Find("Battle Canvas");
  ui::CreateText(world, "MyName", &canvas, "", {-500, 330}, {260, 40});
  GameObject* complete = BuildCompletePanel(world, canvas, content::kCampaignLevelCount - 1);
  GameObject* failed = BuildFailPanel(world, canvas, *screen);

  auto* controller = scripts->AddComponent<BattleController>();
  controller->IsTutorialScene = true;
  controller->IsLevel = true;
  controller->levelfail = failed;

  auto* manager = scripts->AddComponent<Level_Manager>();
  manager->levels = campaign.levels;
  manager->routes = campaign.routes;
  manager->levelComplete = complete;
  // After the manager, which chooses the level as it wakes.
  auto* sea = scripts->AddComponent<LevelSea>();
  sea->manager = manager;
  sea->controller = controller;
  sea->starts = campaign.starts;
  sea->enemies = campaign.enemies;

  SceneServices& services = world.services();
  services.Provide<BattleControl>(*controller);
  services.Provide<MatchControl>(*controller);
  services.Provide<ShipThrottle>(*screen);
  services.Provide<ReloadIndicators>(*screen);
  services.Emplace<LevelCanvas, LevelScreenCanvas>(canvas.GetComponent<Canvas>());
  ProvideShipPartServices(world);
}

}  // namespace bs
