#include "scenes/battle_map_scene.h"

#include <string>

#include "content/art/marker_art.h"
#include "content/effects/particle_efects_object.h"
#include "content/maps/battle_maps.h"
#include "content/names/captain_names.h"
#include "content/ships/ship_builder.h"
#include "content/ships/ship_designs.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/physics/plane_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/ai/ai_crew.h"
#include "game/ai/ai_names.h"
#include "game/control/battle_chat.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/battle_widget_style.h"
#include "game/control/ui_battle.h"
#include "game/effects/spinner.h"
#include "game/effects/tips.h"
#include "game/online/battle_controller.h"
#include "game/online/battle_map.h"
#include "game/online/chat.h"
#include "game/online/chat_panel.h"
#include "game/online/match_control.h"
#include "game/online/sea_water.h"
#include "game/ships/battle_control.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/reload_indicators.h"
#include "net/network_service.h"
#include "net/network_view.h"
#include "scenes/battle_map_settings.h"
#include "scenes/prefab_catalog.h"
#include "scenes/ship_part_services.h"

namespace bs {
namespace {

constexpr std::int32_t kScriptsViewId = 1;
constexpr float kSeaSize = 6000.0f;
constexpr const char* kMapEndClip = "Purchase";
const Color kStatusBand{0.0f, 0.0f, 0.0f, 0.6f};

// Every AI ship of this battle is built with its captain, so that the peer that becomes master
// finds one on each ship it takes over.
void RegisterCaptainedAiShips(World& world) {
  for (const ShipDesign& design : ShipDesigns()) {
    const ShipDesign* entry = &design;
    world.prefabs().Register(std::string(kAiPrefix) + std::string(design.name), [entry](World& w) {
      GameObject* ship = BuildShip(w, *entry, true);
      AddAiCaptain(*ship);
      return ship;
    });
  }
}

SeaWater* BuildSea(World& world) {
  GameObject* sea = world.CreateObject("Sea");
  sea->SetTag("Water");
  sea->SetLayer(world.layers().NameToLayer("Water"));
  sea->AddComponent<MeshFilter>(MeshShapes::PlaneGrid(kSeaSize, kSeaSize, 1, 1));
  sea->AddComponent<MeshRenderer>()->SetEnabled(false);
  sea->AddComponent<PlaneCollider>();
  return sea->AddComponent<SeaWater>();
}

void BuildCamera(World& world) {
  GameObject* camera = world.CreateObject("Main Camera");
  camera->SetTag(Camera::kMainCameraTag);
  camera->AddComponent<Camera>();
  art::AttachCrosshairArt(world, *world.CreateObject("Croshair", camera))
      .transform()
      .SetLocalPosition({0, -2, 20});
}

// The status band over the middle of the screen; hidden until the battle says something.
Text* BuildStatus(World& world, GameObject& canvas) {
  Image* band = ui::CreateImage(world, "NetMsgPnl", &canvas, {0, 120}, {760, 150}, kStatusBand);
  Text* status = ui::CreateText(world, "NetMsg", &band->gameObject(), "", {}, {740, 140});
  band->gameObject().SetActive(false);
  return status;
}

Tips* BuildLoadingScreen(World& world, GameObject& canvas, GameObject& scripts) {
  RectTransform* loading = ui::CreateElement(world, "Loading", &canvas, {0, -200}, {1000, 120});
  Text* tip = ui::CreateText(world, "TipsTxt", &loading->gameObject(), "", {}, {1000, 80});
  GameObject* spinner =
      &ui::CreateImage(world, "Spinner", &tip->gameObject(), {0, -70}, {40, 40})->gameObject();
  spinner->AddComponent<Spinner>();
  auto* tips = scripts.AddComponent<Tips>();
  tips->TipsTxt = tip;
  return tips;
}

AudioSource* BuildMapEndSound(World& world, GameObject& scripts) {
  auto* sound = scripts.AddComponent<AudioSource>();
  sound->SetPlayOnAwake(false);
  if (AudioClipHandle clip = AudioClips::Of(world).Find(kMapEndClip)) sound->SetClip(clip);
  return sound;
}

}  // namespace

void BuildBattleMapScene(World& world) {
  const BattleMapSettings settings = BattleMapSettingsFromEnvironment(world.log());
  ui::InstallUiSystems(world);
  if (!world.prefabs().Has("Etruscan")) RegisterPrefabs(world);
  RegisterCaptainedAiShips(world);
  if (world.FindSystem<net::NetworkService>() == nullptr) world.AddSystem<net::NetworkService>();
  BuildParticleEfects(world);

  SeaWater* water = BuildSea(world);
  world.CreateObject("Sun")->AddComponent<Light>(Light::Type::kDirectional);
  world.Find("Sun")->transform().SetEulerAngles({50, -30, 0});
  BuildCamera(world);

  GameObject* scripts = world.CreateObject("_Scripts");
  scripts->SetTag("_Scripts");
  scripts->AddComponent<net::NetworkView>()->SetSceneViewId(kScriptsViewId);
  UI_Battle* screen = BuildBattleScreen(world, *scripts);
  GameObject& canvas = *world.Find("Battle Canvas");
  Chat& chat = BuildChatPanel(world, *scripts, canvas);
  Text* status = BuildStatus(world, canvas);
  // The captain's own name, beside the INFO and CHAT buttons and clear of the hull bar.
  StyledLabel(world, "MyName", &canvas, "", {-290, 320}, {200, 40}, 22)
      ->SetAlignment(TextAnchor::kMiddleLeft);
  Tips* tips = BuildLoadingScreen(world, canvas, *scripts);

  auto* map = scripts->AddComponent<BattleMap>();
  map->Maps = content::BattleMaps();
  map->WaterGO = water;
  map->MapTimeInSeconds = settings.MapTimeInSeconds;
  map->RestartMapTimeInSeconds = settings.RestartMapTimeInSeconds;

  auto* names = scripts->AddComponent<AiNames>();
  names->aiNames = std::string(content::CaptainNames());

  auto* controller = scripts->AddComponent<BattleController>();
  controller->SpawnTime = settings.SpawnTime;
  controller->FirstMatchSeconds = settings.FirstMatchSeconds;
  controller->NetMsg = status;
  controller->MapEndSound = BuildMapEndSound(world, *scripts);
  controller->ui_Battle = screen;
  controller->battleMap = map;
  controller->aiNames = names;
  controller->tips = tips;

  SceneServices& services = world.services();
  services.Provide<BattleControl>(*controller);
  services.Provide<MatchControl>(*controller);
  services.Provide<ShipThrottle>(*screen);
  services.Provide<ReloadIndicators>(*screen);
  services.Provide<BattleScoreboard>(*screen);
  services.Provide<BattleChat>(chat);
  ProvideShipPartServices(world);
}

}  // namespace bs
