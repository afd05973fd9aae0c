#include "scenes/sandbox_scene.h"

#include <array>
#include <cstdint>
#include <string>

#include "content/art/solid_art.h"
#include "content/effects/particle_efects_object.h"
#include "content/names/captain_names.h"
#include "content/ships/ship_designs.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/plane_collider.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "game/ai/ai_crew.h"
#include "game/ai/ai_names.h"
#include "game/ai/autopilot.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/data/captain_name.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/ships/battle_control.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/scoreboard.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/reload_indicators.h"
#include "net/network_service.h"
#include "scenes/battle_camera.h"
#include "scenes/prefab_catalog.h"
#include "scenes/ship_part_services.h"

namespace bs {
namespace {

struct RockPlace {
  Vec3 position;
  float scale;
};

constexpr std::array<RockPlace, 3> kRocks{{
    {{60, 0, 90}, 12},
    {{-80, 0, 40}, 18},
    {{20, 0, -120}, 9},
}};

// Says what the sandbox holds when it starts and how long it has run, every ten seconds.
class SandboxReport : public Component {
 public:
  void Start() override {
    world().log().Info(
        "Sandbox ready: " + std::to_string(world().FindObjectsWithTag("Mountain").size()) +
        " rocks, sea on layer " +
        world().layers().LayerToName(world().FindWithTag("Water")->layer()));
    InvokeRepeating("Report", 10.0f, 10.0f, [this] {
      world().log().Info("Sandbox time " +
                         std::to_string(Mathf::RoundToInt(world().time().timeSinceLevelLoad())) +
                         " s");
    });
  }
};

// The networking service the sandbox fights its offline battle on, so that a reload finds it
// again: the World's own in offline mode, or one the sandbox made when the World had none.
struct SandboxNetwork {
  net::NetworkService* network = nullptr;
};

// Where ships enter and come back: round the middle of the sea, facing inward, clear of rocks.
struct SpawnPlace {
  Vec3 position;
  float yaw;
};

constexpr std::array<SpawnPlace, 5> kSpawnPlaces{{
    {{0, 0, -40}, 0},
    {{130, 0, 20}, 270},
    {{-40, 0, 150}, 160},
    {{-150, 0, -60}, 60},
    {{90, 0, -150}, 330},
}};
constexpr std::array<std::string_view, 4> kAiShips{"greek_scout", "nina", "dying_gull",
                                                   "chinese_junk"};

// A small offline battle: the player's ship as chosen in the shipyard, with its camera input,
// and four AI ships with captains. Ships that sink come back at their spawn place (the player's
// after 10 s, an AI ship after 5 s). At the end of the run it writes the scoreboard to the log.
class SandboxBattle : public Component, public BattleControl {
 public:
  net::NetworkService* network = nullptr;

  bool IsTutorial() const override { return false; }
  void StartSpawnShip(float seconds) override {
    if (GameObject* ship = GameData::Of(world()).MY_SHIP) Respawn(*ship, seconds);
  }
  void RespawnAiShip(float seconds, GameObject& ship) override { Respawn(ship, seconds); }

  void Start() override {
    World& w = world();
    GameData& data = GameData::Of(w);
    data.GAME_TYPE = GameType::FreeForAll;
    data.IS_CONNECTION_OK = true;
    // Every ship sails at the screen's throttle: full ahead.
    if (UI_Battle* screen = UI_Battle::instance(w)) {
      if (Slider* throttle = screen->speedHolder.get()) throttle->SetValue(1.0f);
    }
    if (network == nullptr || !network->offlineMode() || !network->inRoom()) {
      w.log().Error("Sandbox battle: no offline room; no ships");
      return;
    }
    auto* names = GetComponent<AiNames>();

    const std::string chosen = SecurePrefs::GetString(w, pref_keys::kTrenutniBrod);
    const std::string resource = FindShipDesign(chosen) != nullptr ? chosen : "Etruscan";
    if (resource != chosen) w.log().Warn("Sandbox: no ship \"" + chosen + "\"; sailing Etruscan");
    data.MY_SHIP_NAME = BattleCaptainName(w);
    GameObject* mine = network->Instantiate(resource, Vec3::zero(), Quat::Identity(), 0);
    if (mine == nullptr) return;
    mine->AddComponent<HUDController>();
    mine->AddComponent<MyCamera>();
    AutopilotShip(w, *mine);
    data.MY_SHIP = mine;
    Enter(*mine, 0, data.MY_SHIP_NAME);

    for (std::size_t i = 0; i < kAiShips.size(); ++i) {
      GameObject* ai = network->InstantiateRoomObject(
          std::string(kAiPrefix) + std::string(kAiShips[i]), Vec3::zero(), Quat::Identity(), 0);
      if (ai == nullptr) continue;
      AddAiCaptain(*ai);
      Enter(*ai, i + 1, names != nullptr ? names->GetRandomAiName() : "AI " + std::to_string(i));
    }
  }

  void OnApplicationQuit() override {
    World& w = world();
    w.log().Info("Final scoreboard after " +
                 std::to_string(Mathf::RoundToInt(w.time().timeSinceLevelLoad())) + " s");
    int rank = 0;
    for (ShipGameStats* stats : RankShipsByPoints(GameData::Of(w).ALL_SHIPS)) {
      w.log().Info(std::to_string(++rank) + ". \"" + stats->Name() + "\" (" +
                   stats->gameObject().name() + "): " + std::to_string(stats->Points()) +
                   " points, " + std::to_string(stats->Kills()) + " kills, " +
                   std::to_string(stats->Deaths()) + " deaths");
    }
  }

 private:
  // Shown at its spawn place once its components have started.
  void Enter(GameObject& ship, std::size_t place, const std::string& name) {
    places_.push_back({Ref<GameObject>(&ship), place});
    const Ref<GameObject> entering(&ship);
    Invoke("Enter " + std::to_string(place), 0.0f, [this, entering, place, name] {
      GameObject* object = entering.get();
      if (object == nullptr) return;
      if (auto* stats = object->GetComponent<ShipGameStats>()) stats->SetMyName(name);
      Place(*object, place);
    });
  }

  void Respawn(GameObject& ship, float seconds) {
    const Ref<GameObject> sunk(&ship);
    Invoke("Respawn " + ship.name(), seconds, [this, sunk] {
      GameObject* object = sunk.get();
      if (object == nullptr) return;
      for (const auto& [who, place] : places_) {
        if (who.get() == object) Place(*object, place);
      }
    });
  }

  void Place(GameObject& ship, std::size_t place) {
    auto* controller = ship.GetComponent<ShipController>();
    if (controller == nullptr) return;
    GameObject* spawn = world().CreateObject("Spawn place");
    spawn->transform().SetPositionAndRotation(kSpawnPlaces[place].position,
                                              Quat::Euler(0, kSpawnPlaces[place].yaw, 0));
    controller->RespawnShip(spawn->transform());
    world().Destroy(spawn);
  }

  std::vector<std::pair<Ref<GameObject>, std::size_t>> places_;
};

// The battle's own pieces: the offline room, input, effects, the main camera with its crosshair,
// the online battle screen, the captain names and the battle, and the services its ships find.
void BuildSandboxBattle(World& world, net::NetworkService* network, GameObject& scripts) {
  SandboxNetwork& own = world.Context<SandboxNetwork>();
  own.network = network != nullptr ? network : &world.AddSystem<net::NetworkService>();
  if (own.network->SetOfflineMode(true) && !own.network->inRoom()) {
    own.network->CreateRoom({1, false, true});
  }
  ui::InstallUiSystems(world);
  if (!world.prefabs().Has("Etruscan")) RegisterPrefabs(world);
  BuildParticleEfects(world);

  BuildBattleCamera(world);

  UI_Battle* screen = BuildBattleScreen(world, scripts);
  auto* names = scripts.AddComponent<AiNames>();
  names->aiNames = std::string(content::CaptainNames());
  auto* battle = scripts.AddComponent<SandboxBattle>();
  battle->network = own.network;

  SceneServices& services = world.services();
  services.Provide<BattleControl>(*battle);
  services.Provide<ShipThrottle>(*screen);
  services.Provide<ReloadIndicators>(*screen);
  services.Provide<BattleScoreboard>(*screen);
  ProvideShipPartServices(world);
}

}  // namespace

void BuildSandboxScene(World& world) {
  GameObject* sea = world.CreateObject("WaterProDaytime");
  sea->SetTag("Water");
  sea->SetLayer(world.layers().NameToLayer("Water"));
  sea->AddComponent<PlaneCollider>();

  GameObject* rocks = world.CreateObject("Rocks");
  int mountain_layer = world.layers().NameToLayer("Mountain");
  for (std::size_t i = 0; i < kRocks.size(); ++i) {
    GameObject* rock = world.CreateObject("Rock " + std::to_string(i + 1), rocks);
    rock->SetTag("Mountain");
    if (mountain_layer >= 0) rock->SetLayer(mountain_layer);
    rock->transform().SetPosition(kRocks[i].position);
    // As wide as its place's size and as tall, each rock with its own crags.
    art::AttachSolidArt(
        world, *rock,
        art::BuildRock(static_cast<std::uint32_t>(i + 1), kRocks[i].scale * 0.5f, kRocks[i].scale));
  }

  GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});

  GameObject* scripts = world.CreateObject("_Scripts");
  scripts->SetTag("_Scripts");
  scripts->AddComponent<SandboxReport>();

  // The game's Sandbox fights on the World's networking service in offline mode. A World that
  // loads these waters under another name with a service of its own (a test, a battle map) gets
  // the sea alone.
  auto* network = world.FindSystem<net::NetworkService>();
  if (network == nullptr || network == world.Context<SandboxNetwork>().network ||
      world.scenes().activeSceneName() == kSandboxScene) {
    BuildSandboxBattle(world, network, *scripts);
  }
}

}  // namespace bs
