/*
 * Assembles the world shared by the online battles and returns pointers to its main pieces.
 * BuildOnlineBattleParts first readies the UI, templates, networking and effects, then the sea,
 * light and camera, and last the scripts object with the screen, status, tips, map and end sound.
 * ProvideOnlineBattleServices takes the finished parts and registers the screen and chat under the
 * interfaces that ships and chat look up, so it must run second.
 */
#include "scenes/online_battle_parts.h"

#include <cstdint>
#include <string>

#include "content/effects/particle_efects_object.h"
#include "content/maps/battle_maps.h"
#include "content/ships/ship_builder.h"
#include "content/ships/ship_designs.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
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
#include "game/control/battle_chat.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/battle_widget_style.h"
#include "game/control/screen_edges.h"
#include "game/control/ui_battle.h"
#include "game/effects/spinner.h"
#include "game/effects/tips.h"
#include "game/online/battle_map.h"
#include "game/online/chat.h"
#include "game/online/chat_panel.h"
#include "game/online/sea_water.h"
#include "game/ships/battle_scoreboard.h"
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
constexpr float kSeaSize = 6000.0f;
constexpr const char* kMapEndClip = "Purchase";
const Color kStatusBand{0.0f, 0.0f, 0.0f, 0.6f};

// Every AI ship of the online battles is built with its captain, so that the peer that becomes
// master finds one on each ship it takes over.
void RegisterCaptainedAiShips(World& world) {
  for (const ShipDesign& design : ShipDesigns()) {
    // The factory runs later, whenever a ship is created, and keeps only this pointer, so the
    // design must stay in place as long as the template is registered.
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
  // Off from the start, because the sea is to be drawn only once a map is built; the collider is
  // there regardless.
  sea->AddComponent<MeshRenderer>()->SetEnabled(false);
  sea->AddComponent<PlaneCollider>();
  return sea->AddComponent<SeaWater>();
}

// The status band over the middle of the screen; hidden until the battle says something.
Text* BuildStatus(World& world, GameObject& canvas) {
  Image* band = ui::CreateImage(world, "NetMsgPnl", &canvas, {0, 120}, {760, 150}, kStatusBand);
  Text* status = ui::CreateText(world, "NetMsg", &band->gameObject(), "", {}, {740, 140});
  // Hides the label along with its band. Setting text on the returned label does not show it: the
  // parent band has to be activated as well.
  band->gameObject().SetActive(false);
  return status;
}

Tips* BuildLoadingScreen(World& world, GameObject& canvas, GameObject& scripts) {
  RectTransform* loading = ui::CreateElement(world, "Loading", &canvas, {0, -200}, {1000, 120});
  Text* tip = ui::CreateText(world, "TipsTxt", &loading->gameObject(), "", {}, {1000, 80});
  // The spinner is a child of the tip text, so it moves and hides with it.
  GameObject* spinner =
      &ui::CreateImage(world, "Spinner", &tip->gameObject(), {0, -70}, {40, 40})->gameObject();
  spinner->AddComponent<Spinner>();
  // Tips sits on the scripts object, not under "Loading", so hiding the loading screen leaves the
  // component itself active.
  auto* tips = scripts.AddComponent<Tips>();
  tips->TipsTxt = tip;
  return tips;
}

AudioSource* BuildMapEndSound(World& world, GameObject& scripts) {
  auto* sound = scripts.AddComponent<AudioSource>();
  sound->SetPlayOnAwake(false);
  // When the clip is not found the source is still returned, just without a clip, so callers get a
  // valid pointer either way.
  if (AudioClipHandle clip = AudioClips::Of(world).Find(kMapEndClip)) sound->SetClip(clip);
  return sound;
}

}  // namespace

OnlineBattleParts BuildOnlineBattleParts(World& world, const OnlineBattleOptions& options) {
  ui::InstallUiSystems(world);
  // One ship name stands for the whole catalogue: if "Etruscan" is registered, the rest is taken
  // to be there too and is not registered again.
  if (!world.prefabs().Has("Etruscan")) RegisterPrefabs(world);
  RegisterCaptainedAiShips(world);
  // An existing service is kept, so a connection or room it already holds carries over into the
  // battle.
  if (world.FindSystem<net::NetworkService>() == nullptr) world.AddSystem<net::NetworkService>();
  GameObject* effects = BuildParticleEfects(world);

  SeaWater* water = BuildSea(world);
  world.CreateObject("Sun")->AddComponent<Light>(Light::Type::kDirectional);
  world.Find("Sun")->transform().SetEulerAngles({50, -30, 0});
  BuildBattleCamera(world);

  OnlineBattleParts parts;
  GameObject* scripts = world.CreateObject("_Scripts");
  parts.scripts = scripts;
  parts.effects = effects;
  scripts->SetTag("_Scripts");
  // A fixed id, not one handed out at run time, gives the scripts object the same view id on every
  // peer that builds this scene.
  scripts->AddComponent<net::NetworkView>()->SetSceneViewId(kScriptsViewId);
  parts.screen = BuildBattleScreen(world, *scripts, {options.skip_button});
  // Found by name and dereferenced unchecked, so BuildBattleScreen must already have created the
  // canvas under exactly this name.
  GameObject& canvas = *world.Find("Battle Canvas");
  parts.canvas = &canvas;
  if (options.chat) parts.chat = &BuildChatPanel(world, *scripts, canvas);
  parts.status = BuildStatus(world, canvas);
  // The captain's own name, beside the INFO and CHAT buttons and clear of the hull bar.
  StyledLabel(world, "MyName", &canvas, "", {-290, 320}, {200, 40}, 22)
      ->SetAlignment(TextAnchor::kMiddleLeft);
  parts.tips = BuildLoadingScreen(world, canvas, *scripts);
  // Comes after the chat, status, name and loading screen, so that they are already on the canvas
  // when its elements are anchored.
  AnchorToNearEdges(canvas, kBattleScreenReference);

  parts.map = scripts->AddComponent<BattleMap>();
  parts.map->Maps = content::BattleMaps();
  parts.map->WaterGO = water;
  parts.end_sound = BuildMapEndSound(world, *scripts);
  return parts;
}

// Needs parts.screen to be set, as it is dereferenced unchecked; one screen object answers for
// three services. Chat may be null, and then no BattleChat is provided.
void ProvideOnlineBattleServices(World& world, const OnlineBattleParts& parts) {
  SceneServices& services = world.services();
  services.Provide<ShipThrottle>(*parts.screen);
  services.Provide<ReloadIndicators>(*parts.screen);
  services.Provide<BattleScoreboard>(*parts.screen);
  if (parts.chat != nullptr) services.Provide<BattleChat>(*parts.chat);
  ProvideShipPartServices(world);
}

}  // namespace bs
