/*
 * Puts together the campaign level scene and leaves the play to the components it joins up.
 * BuildLevelScene sets up systems and prefabs first, then the sea, light, camera and levels, then
 * the battle screen with its two result panels, which start hidden. The battle controller, level
 * manager and level sea follow on "_Scripts", because they are handed the panels and levels built
 * before them. The services at the end let other code reach the same controller and screen by
 * interface. The helpers share colours and sizes, so both panels look alike.
 */
#include "scenes/level_scene.h"

#include <functional>
#include <string>
#include <utility>

#include "content/effects/particle_efects_object.h"
#include "content/levels/campaign_levels.h"
#include "content/maps/battle_maps.h"
#include "engine/core/world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/graphics/render_settings.h"
#include "engine/physics/plane_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/battle_widget_style.h"
#include "game/control/level_canvas.h"
#include "game/control/new_ui_controller.h"
#include "game/control/screen_edges.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/effects/show_flag.h"
#include "game/offline/level_complete.h"
#include "game/offline/level_manager.h"
#include "game/offline/level_sea.h"
#include "game/offline/new_level_fail_manager.h"
#include "game/online/battle_controller.h"
#include "game/online/match_control.h"
#include "game/online/sea_water.h"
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
// The stored quality value that BuildSea compares with to choose the simple water.
constexpr int kFastGraphics = 1;
const Color kPanelColor{0.05f, 0.08f, 0.14f, 0.9f};
const Color kCoverColor{0.0f, 0.0f, 0.0f, 0.85f};
const Color kGold{1.0f, 0.84f, 0.3f, 1.0f};
const Color kPanelButtonColor{0.1f, 0.38f, 0.55f, 0.95f};
constexpr Vec2 kPanelButtonSize{220, 70};
constexpr float kPanelButtonCorner = 16.0f;
constexpr float kPanelCorner = 24.0f;
// One colour for each rank flag, in the order of ShowFlag's list, so the two must keep the same
// length and order.
const Color kFlagColors[5] = {Color::FromBytes(170, 120, 60), Color::FromBytes(190, 190, 200),
                              Color::FromBytes(230, 190, 40), Color::FromBytes(120, 60, 190),
                              Color::FromBytes(200, 40, 50)};

// The labels of the level's ships go on the level screen's canvas.
class LevelScreenCanvas final : public LevelCanvas {
 public:
  explicit LevelScreenCanvas(Canvas* canvas) : canvas_(canvas) {}
  Canvas* maincanvas() const override { return canvas_; }

 private:
  // Borrowed, not owned: the canvas has to outlive this service.
  Canvas* canvas_;
};

// The campaign sails the water and under the sky of the first port, mirrored in the sea unless
// the player chose the fast graphics.
void BuildSea(World& world) {
  GameObject* sea = world.CreateObject("Sea");
  sea->SetTag("Water");
  sea->SetLayer(world.layers().NameToLayer("Water"));
  sea->AddComponent<MeshFilter>(MeshShapes::PlaneGrid(kSeaSize, kSeaSize, 1, 1));
  sea->AddComponent<MeshRenderer>();
  sea->AddComponent<PlaneCollider>();
  // Copied by value, so it stays good even if the list that front() refers into is a temporary.
  // The list must not be empty.
  const Map port = content::BattleMaps().front();
  auto* water = sea->AddComponent<SeaWater>();
  water->UseMaterial(port.WaterMaterial);
  // With any other stored quality the water keeps the mode it was made with.
  if (SecurePrefs::GetInt(world, pref_keys::kQuality) == kFastGraphics) {
    water->SetMode(SeaWater::Mode::kSimple);
  }
  // A reference to the world's own settings, so the assignments below take effect without being
  // handed back.
  RenderSettings& look = RenderSettings::Of(world);
  look.skybox = port.SkyBoxMaterial;
  look.ambient_light = port.AmbientColor;
}

// White bold capitals on the panels' dark glass, centred in their places.
Text* PanelText(World& world, const char* name, GameObject& parent, std::string text, Vec2 at,
                Vec2 size, int font_size, Color color = Color::white()) {
  Text* label = StyledLabel(world, name, &parent, std::move(text), at, size, font_size);
  label->SetAlignment(TextAnchor::kMiddleCenter);
  label->SetColor(color);
  return label;
}

// The panels' buttons stand out in the sea's blue from the glass behind them.
void PanelButton(World& world, const char* name, GameObject& parent, const char* label, Vec2 at,
                 std::function<void()> click) {
  Button* button = StyledButton(world, name, &parent, label, at, kPanelButtonSize, 28);
  // Replaces the look StyledButton gave the button, so it has to come after it.
  RoundedFace(button->gameObject(), kPanelButtonColor, kPanelButtonCorner);
  button->onClick().AddListener(std::move(click));
}

// Makes the dark rounded glass in the middle of the canvas that both result panels stand on. It is
// returned active; the callers hide it once they have filled it.
GameObject& Panel(World& world, const char* name, GameObject& canvas, Vec2 size) {
  GameObject& panel =
      ui::CreateImage(world, name, &canvas, {0, 0}, size, kPanelColor)->gameObject();
  RoundedFace(panel, kPanelColor, kPanelCorner);
  return panel;
}

// Makes a hidden "LOADING" sheet for a panel. It is a child of the panel, so it can show just
// while the panel does, but at 1280 x 720 around the same centre it reaches far beyond a panel of
// 720 x 480.
GameObject* Cover(World& world, const char* name, GameObject& panel) {
  GameObject* cover =
      &ui::CreateImage(world, name, &panel, {0, 0}, {1280, 720}, kCoverColor)->gameObject();
  PanelText(world, "Text", *cover, "LOADING", {}, {400, 80}, 40);
  cover->SetActive(false);
  return cover;
}

// Builds the victory panel and fills in the pointers of LevelComplete and ShowFlag. The caller
// gets the hidden root to pass to the level manager. The last level is given as an index counted
// from 0.
GameObject* BuildCompletePanel(World& world, GameObject& canvas, int last_level) {
  GameObject& root = Panel(world, "LevelComplete", canvas, {720, 480});
  PanelText(world, "Heading", root, "LEVEL COMPLETE", {0, 180}, {600, 70}, 44);
  GameObject* flags = &ui::CreateElement(world, "Flags", &root, {0, 70}, {600, 120})->gameObject();
  auto* rank = flags->AddComponent<ShowFlag>();
  // The five flags lie on the same spot, so they are meant to be seen one at a time. The index i
  // picks both the colour and the place in the list: "Flag 1" is entry 0.
  for (int i = 0; i < 5; ++i) {
    Image* flag = ui::CreateImage(world, "Flag " + std::to_string(i + 1), flags, {-120, 0},
                                  {90, 60}, kFlagColors[i]);
    rank->flags.emplace_back(&flag->gameObject());
  }
  // Starts empty, beside the flags: they are centred at -120 and the title at 60 within the same
  // element.
  rank->Title = PanelText(world, "Title", *flags, "", {60, 0}, {300, 60}, 32);
  PanelText(world, "GoldCaption", root, "GOLD", {-80, -40}, {160, 50}, 30, kGold);
  auto* complete = root.AddComponent<LevelComplete>();
  complete->flags = flags;
  complete->winPrize = PanelText(world, "winPrize", root, "0", {80, -40}, {200, 50}, 36, kGold);
  complete->lastLevel = last_level;
  PanelButton(world, "Home", root, "HOME", {-150, -170}, [complete] { complete->Home(); });
  PanelButton(world, "Next", root, "NEXT", {150, -170}, [complete] { complete->Next(); });
  complete->loadingAdImage = Cover(world, "LoadingAdImage", root);
  // Hidden after its parts are in place, so nothing of it shows until the panel is switched on.
  root.SetActive(false);
  return &root;
}

// Unlike the victory panel's buttons, which call the panel's own component, these call the battle
// screen's controller. They hold a reference to it, so the controller must live as long as the
// buttons.
GameObject* BuildFailPanel(World& world, GameObject& canvas, NewUi_Controller& screen) {
  GameObject& root = Panel(world, "LevelFailed", canvas, {720, 400});
  PanelText(world, "Heading", root, "LEVEL FAILED", {0, 120}, {600, 70}, 44);
  auto* fail = root.AddComponent<newlevelfailManager>();
  PanelButton(world, "FailRestart", root, "RESTART", {-150, -100}, [&screen] { screen.Restart(); });
  PanelButton(world, "FailHome", root, "HOME", {150, -100}, [&screen] { screen.Home(); });
  fail->loadingAdImage = Cover(world, "LoadingAdImage", root);
  root.SetActive(false);
  return &root;
}

}  // namespace

void BuildLevelScene(World& world) {
  ui::InstallUiSystems(world);
  // One prefab stands for the whole set: if "Etruscan" is known, the prefabs count as registered
  // and are not registered a second time.
  if (!world.prefabs().Has("Etruscan")) RegisterPrefabs(world);
  // A network service already in the world is kept, so there is one and not two.
  if (world.FindSystem<net::NetworkService>() == nullptr) world.AddSystem<net::NetworkService>();
  BuildParticleEfects(world);

  BuildSea(world);
  world.CreateObject("Sun")->AddComponent<Light>(Light::Type::kDirectional);
  world.Find("Sun")->transform().SetEulerAngles({50, -30, 0});
  BuildBattleCamera(world);
  const content::CampaignLevels campaign = content::BuildCampaignLevels(world);

  GameObject* scripts = world.CreateObject("_Scripts");
  scripts->SetTag("_Scripts");
  // A fixed id, as this object is part of the scene and not spawned during play.
  scripts->AddComponent<net::NetworkView>()->SetSceneViewId(kScriptsViewId);
  NewUi_Controller* screen = BuildLevelScreen(world, *scripts);
  // BuildLevelScreen makes this canvas, so the lookup must follow it; the result is dereferenced
  // at once.
  GameObject& canvas = *world.Find("Battle Canvas");
  // The captain's own name, under the restart and home buttons.
  StyledLabel(world, "MyName", &canvas, "", {-490, 272}, {280, 36}, 20);
  // The count less one is the last index: for ten levels, 9.
  GameObject* complete = BuildCompletePanel(world, canvas, content::kCampaignLevelCount - 1);
  GameObject* failed = BuildFailPanel(world, canvas, *screen);
  // Runs after the name label and both panels are on the canvas. Anything added later would miss
  // this pass.
  AnchorToNearEdges(canvas, kBattleScreenReference);

  auto* controller = scripts->AddComponent<BattleController>();
  // The two flags together put the controller in its offline mode for a level.
  controller->IsTutorialScene = true;
  controller->IsLevel = true;
  controller->levelfail = failed;

  auto* manager = scripts->AddComponent<Level_Manager>();
  manager->levels = campaign.levels;
  manager->routes = campaign.routes;
  manager->levelComplete = complete;
  // After the manager, which chooses the level as it wakes.
  auto* sea = scripts->AddComponent<LevelSea>();
  // LevelSea gets the manager for the chosen level and the controller for the battle, along with
  // the starts and enemies of the whole campaign, not just of one level.
  sea->manager = manager;
  sea->controller = controller;
  sea->starts = campaign.starts;
  sea->enemies = campaign.enemies;

  SceneServices& services = world.services();
  // The controller and the screen each serve two interfaces, so a user of either one sees the same
  // object.
  services.Provide<BattleControl>(*controller);
  services.Provide<MatchControl>(*controller);
  services.Provide<ShipThrottle>(*screen);
  services.Provide<ReloadIndicators>(*screen);
  // Emplace makes this small adapter from the canvas pointer and files it under LevelCanvas,
  // whereas the lines above register components that already exist.
  services.Emplace<LevelCanvas, LevelScreenCanvas>(canvas.GetComponent<Canvas>());
  ProvideShipPartServices(world);
}

}  // namespace bs
