#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/online/map_record.h"

namespace bs {

class GameObject;
class SeaWater;
class Transform;

// The sea a battle is fought on, shown to the player as a port: builds the locally chosen map
// ("CurrentMap") with its water, sky and light, applies the graphics level to the water, hands
// out free-for-all spawn places and keeps the two fleets' spawn groups. In the free-for-all it
// also runs the match's countdown and the pause's countdown, each ticking once a second, which
// end in the battle controller's MapEnd and ChangeMap.
//
// Every peer builds its own chosen map: the map indices that travel in messages only turn the
// rotation, they never choose what a peer shows.
class BattleMap : public Component {
 public:
  using Clock = std::chrono::milliseconds;

  std::vector<Map> Maps;
  int MapsIndex = 0;
  Ref<GameObject> CurrentMap;
  // The children of the map's "SpawnPositions", in order; empty until a map is built.
  std::vector<Ref<GameObject>> SpawnPlaces;
  Ref<GameObject> SpawnPlacesRedTeam;
  Ref<GameObject> SpawnPlacesBlueTeam;
  Ref<SeaWater> WaterGO;
  // Lengths of a match after a map change and of the pause between matches (scene settings).
  int MapTimeInSeconds = 600;
  int RestartMapTimeInSeconds = 20;
  // The end of the current period, UTC milliseconds since 1970: of the match while the map
  // timer runs, of the pause while the next-map timer runs.
  std::int64_t MapTime = 0;
  Clock MapTimeLeft{0};
  Clock MapNextTimeLeft{0};
  bool IsMapRestarting = false;
  int currentindexofmap = 0;

  // Applies the graphics level ("Quality") to the engine and the water.
  void Awake() override;

  // Builds the map chosen in the port selection ("CurrentMap"); nothing is drawn at random.
  void CreateRandomMap();
  // The same, whatever index the rotation sent.
  void CreateMap(int mapIndex);
  // The port selection previews map i.
  void ShowPorts(int i);
  // The previewed port becomes the chosen one.
  void UseThisMap();
  void FinalizeSelectedMap();
  // The next index of the rotation, back to 0 past the end; kept in MapsIndex.
  int GetNextMapIndex();
  // A place whose nearest ship is between 200 and 500 m away, else one of the first six;
  // nullptr before a map is built.
  Transform* GetEmtySpawnPoint();
  // t in UTC milliseconds since 1970. Each stops whichever countdown runs.
  void StartMapTimer(std::int64_t t);
  void StartNextMap(std::int64_t t);
  // Whole seconds from now to MapTime, toward zero; negative once it has passed.
  int GetMapTimeInSeconds() const;

  // "{0:0}:{1:00}": 65 s as 1:05.
  static std::string FormatTime(Clock remaining);

 private:
  void Build(int index);
  std::int64_t Now() const;
  Routine MapTimer();
  Routine NextMapTimer();
  void HideShips();
};

}  // namespace bs
