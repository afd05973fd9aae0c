/*
 * Builds the chosen sea map with its water, sky and light, picks spawn places on it, and runs the
 * countdowns that close a match and the pause after it. The selection methods settle on an index
 * and pass it to Build, which replaces the current map and refills the spawn lists that
 * GetEmtySpawnPoint later reads. The two timers share one deadline, MapTime, in Unix milliseconds,
 * and starting either stops the other. When time runs out, control goes to MatchControl: MapEnd
 * after the match, ChangeMap after the pause.
 */
#include "game/online/battle_map.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/quality_settings.h"
#include "engine/graphics/render_settings.h"
#include "engine/math/mathf.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/accounts/utc_clock.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/online/match_control.h"
#include "game/online/sea_water.h"
#include "game/ships/ship_camera_input.h"

namespace bs {
namespace {

constexpr float kQualifyNear = 200.0f;
constexpr float kQualifyFar = 500.0f;
// Lies beyond kQualifyFar on purpose: with no active ship the distance keeps this value, no place
// qualifies, and the fallback draw decides.
constexpr float kNoShip = 10000.0f;
constexpr int kFallbackPlaces = 6;
constexpr float kFullColourSeconds = 600.0f;
constexpr BattleMap::Clock kHideShipsBefore{5000};

}  // namespace

// A stored quality outside 1 to 3 leaves the water's mode as it was, but is still passed on as the
// quality level.
void BattleMap::Awake() {
  const int q = SecurePrefs::GetInt(world(), pref_keys::kQuality);
  if (SeaWater* water = WaterGO.get()) {
    if (q == 2 || q == 3) water->SetMode(SeaWater::Mode::kReflective);
    if (q == 1) water->SetMode(SeaWater::Mode::kSimple);
  }
  QualitySettings::Of(world()).SetQualityLevel(q, true);
}

void BattleMap::CreateRandomMap() {
  MapsIndex = Preferences::Of(world()).GetInt(pref_keys::kCurrentMap.name,
                                              pref_keys::kCurrentMap.default_value);
  Build(MapsIndex);
}

void BattleMap::CreateMap(int /*mapIndex*/) {
  CreateRandomMap();
}

// Shows a map without storing the choice; UseThisMap writes currentindexofmap to the preferences,
// so that index must be set here first.
void BattleMap::ShowPorts(int i) {
  MapsIndex = i;
  currentindexofmap = i;
  Build(i);
}

void BattleMap::UseThisMap() {
  Preferences::Of(world()).SetInt(pref_keys::kCurrentMap.name, currentindexofmap);
  CreateRandomMap();
}

void BattleMap::FinalizeSelectedMap() {
  CreateRandomMap();
}

// Steps on and wraps to the start: with three maps, 1 gives 2 and 2 gives 0. An empty list gives
// 0, which Build rejects.
int BattleMap::GetNextMapIndex() {
  MapsIndex = MapsIndex + 1 < static_cast<int>(Maps.size()) ? MapsIndex + 1 : 0;
  return MapsIndex;
}

void BattleMap::Build(int index) {
  World& w = world();
  if (index < 0 || index >= static_cast<int>(Maps.size())) {
    // The port selection stores only indices of the list; anything else is a damaged preference.
    w.log().Error("BattleMap: no map at index " + std::to_string(index) + " of " +
                  std::to_string(Maps.size()) + "; nothing built");
    return;
  }
  const Map& record = Maps[static_cast<std::size_t>(index)];
  // The index is checked before this point, so a bad one leaves the present map standing. The
  // references and spawn places are dropped before the new prefab is made, so if that fails none
  // of the old map's places can be handed out.
  if (GameObject* old = CurrentMap.get()) w.Destroy(old);
  CurrentMap = nullptr;
  SpawnPlaces.clear();
  SpawnPlacesRedTeam = nullptr;
  SpawnPlacesBlueTeam = nullptr;

  if (SeaWater* water = WaterGO.get()) water->UseMaterial(record.WaterMaterial);
  RenderSettings& look = RenderSettings::Of(w);
  look.skybox = record.SkyBoxMaterial;
  look.ambient_light = record.AmbientColor;

  GameObject* map = w.prefabs().Instantiate(record.MapName);
  if (map == nullptr) return;
  map->SetName(record.MapName);
  CurrentMap = map;
  if (Transform* places = map->transform().Find("SpawnPositions")) {
    for (int i = 0; i < places->childCount(); ++i) {
      SpawnPlaces.emplace_back(&places->GetChild(i)->gameObject());
    }
  }
  if (Transform* blue = map->transform().Find("SpawnPositionsTeamBlue")) {
    SpawnPlacesBlueTeam = &blue->gameObject();
  }
  if (Transform* red = map->transform().Find("SpawnPositionsTeamRed")) {
    SpawnPlacesRedTeam = &red->gameObject();
  }
}

Transform* BattleMap::GetEmtySpawnPoint() {
  std::vector<Transform*> copy;
  for (const Ref<GameObject>& place : SpawnPlaces) {
    if (GameObject* object = place.get()) copy.push_back(&object->transform());
  }
  if (copy.empty()) return nullptr;
  // The full list is kept because the search below removes each rejected place from copy, which
  // also ensures that it ends.
  const std::vector<Transform*> all = copy;
  const auto& ships = GameData::Of(world()).ALL_SHIPS;
  while (!copy.empty()) {
    const std::size_t pick = world().rng().NextBelow(static_cast<std::uint32_t>(copy.size()));
    Transform* place = copy[pick];
    float d = kNoShip;
    for (GameObject* ship : ships) {
      if (ship == nullptr || !ship->activeInHierarchy()) continue;
      d = std::min(d, Vec3::Distance(place->position(), ship->transform().position()));
    }
    // d is the distance to the nearest active ship, so a place qualifies when no ship is within
    // 200 units but at least one is nearer than 500. Nearest ships at 150 or 620 both rule a place
    // out; 320 is accepted.
    if (d > kQualifyNear && d < kQualifyFar) return place;
    copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // A draw past the end of a short list falls to the last place: with four places, a draw of 5
  // gives the fourth.
  const std::size_t k = static_cast<std::size_t>(world().rng().Range(0, kFallbackPlaces));
  return k < all.size() ? all[k] : all.back();
}

std::int64_t BattleMap::Now() const {
  return world().Context<UtcClock>().NowUnixMs();
}

// Whole seconds, cut toward zero: 1999 ms left gives 1. The result turns negative once the
// deadline is well past.
int BattleMap::GetMapTimeInSeconds() const {
  return static_cast<int>((MapTime - Now()) / 1000);
}

// Seconds are padded to two digits, so 125000 ms reads "2:05".
std::string BattleMap::FormatTime(Clock remaining) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>((seconds / 60) % 60),
                static_cast<long long>(seconds % 60));
  return text;
}

void BattleMap::StartMapTimer(std::int64_t t) {
  StopAllRoutines();
  MapTime = t;
  StartRoutine("MapTimer", MapTimer());
}

void BattleMap::StartNextMap(std::int64_t t) {
  StopAllRoutines();
  MapTime = t;
  StartRoutine("NextMapTimer", NextMapTimer());
}

// Time left is worked out afresh from the clock on each pass, so late wake-ups don't add up to
// drift. The end test reads the value from the pass before, so the label is updated once more
// before MapEnd is called.
Routine BattleMap::MapTimer() {
  UI_Battle* screen = UI_Battle::instance(world());
  if (screen != nullptr) screen->ShowMapTime();
  MapTimeLeft = Clock{MapTime - Now()};
  for (;;) {
    if (MapTimeLeft.count() <= 0) {
      world().Get<MatchControl>().MapEnd();
      co_return;
    }
    MapTimeLeft = Clock{MapTime - Now()};
    if (screen != nullptr) {
      if (Text* label = screen->MapTimeValue.get()) {
        const float s = static_cast<float>(MapTimeLeft.count()) / 1000.0f;
        // Fades from green to red over the last 600 seconds: 300 seconds left gives half of each,
        // and longer times stay fully green.
        label->SetColor({Mathf::Clamp01(1.0f - s / kFullColourSeconds),
                         Mathf::Clamp01(s / kFullColourSeconds), 0.0f, 1.0f});
        label->SetText(FormatTime(MapTimeLeft));
      }
    }
    co_await WaitSeconds{1.0f};
  }
}

Routine BattleMap::NextMapTimer() {
  bool hidden = false;
  MapNextTimeLeft = Clock{MapTime - Now()};
  for (;;) {
    if (MapNextTimeLeft.count() <= 0) {
      world().Get<MatchControl>().ChangeMap();
      co_return;
    }
    MapNextTimeLeft = Clock{MapTime - Now()};
    if (UI_Battle* screen = UI_Battle::instance(world())) {
      if (Text* label = screen->GameInfoNextMapTime.get()) {
        label->SetText("NEXT MAP IN: " + FormatTime(MapNextTimeLeft));
      }
    }
    // The flag makes this happen once per countdown, on the first pass with under five seconds
    // left, so a ship activated afterwards is not hidden again here.
    if (!hidden && MapNextTimeLeft < kHideShipsBefore) {
      hidden = true;
      HideShips();
    }
    co_await WaitSeconds{1.0f};
  }
}

void BattleMap::HideShips() {
  GameData& data = GameData::Of(world());
  // A copy: deactivating a ship may change the registry.
  const std::vector<GameObject*> ships = data.ALL_SHIPS;
  for (GameObject* ship : ships) {
    if (ship == nullptr) continue;
    // The camera is switched while the player's ship is still active, before the deactivation
    // below.
    if (ship == data.MY_SHIP) world().Get<ShipCameraInput>().DeathCamera(*ship);
    ship->SetActive(false);
  }
}

}  // namespace bs
