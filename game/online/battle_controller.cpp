/*
 * Runs a battle from the connection to the next match: it joins or makes a room, makes and places
 * the player's ship, and lets the master peer decide on the clock, the AI ships and the maps.
 * Network callbacks lead through OnJoinedLobby and OnJoinedRoom to RoomJoined, which starts the
 * routines. MapEnd sends mapEnd to the peers, and ChangeMap later sends GetShipsReadyForNextMap,
 * which enters RoomJoined again. The methods share the ship registry in GameData and the map's
 * IsMapRestarting, which stays set from a match's end until this peer's ship is placed for the
 * next.
 */
#include "game/online/battle_controller.h"

#include <algorithm>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/accounts/utc_clock.h"
#include "game/ai/ai_crew.h"
#include "game/ai/ai_names.h"
#include "game/ai/autopilot.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/core/scene_index.h"
#include "game/data/captain_name.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/effects/tips.h"
#include "game/online/ai_ship_table.h"
#include "game/online/battle_map.h"
#include "game/online/made_up_score.h"
#include "game/online/match_log.h"
#include "game/online/match_message_checks.h"
#include "game/online/net_status.h"
#include "game/online/net_status_label.h"
#include "game/online/ping_check.h"
#include "game/online/spawn_order.h"
#include "game/online/tutorial_lessons.h"
#include "game/ships/player_follower.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs {
namespace {

constexpr int kFirstMatchFrom = 60;
constexpr int kFirstMatchTo = 600;  // excluded
constexpr int kAiShipsFrom = 4;
constexpr int kAiShipsTo = 9;  // excluded
constexpr int kFirstAiAfterFrom = 10;
constexpr int kFirstAiAfterTo = 20;  // excluded
constexpr int kNextAiAfterFrom = 1;
constexpr int kNextAiAfterTo = 10;  // excluded
// 64 bits wide, so that multiplying it by an int number of seconds is worked out in 64 bits and
// can't overflow.
constexpr std::int64_t kMsPerSecond = 1000;
constexpr const char* kMyNameLabel = "MyName";
constexpr const char* kOfflineCaptain = "Player";

ShipController* ControllerOf(GameObject* ship) {
  return ship != nullptr ? ship->GetComponent<ShipController>() : nullptr;
}

// Takes null too, and an object without a ShipController counts as no AI ship, so registry entries
// can be passed in unchecked.
bool IsAiShip(GameObject* ship) {
  ShipController* controller = ControllerOf(ship);
  return controller != nullptr && controller->IsAi;
}

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

std::string ShipName(GameObject& ship) {
  const auto* stats = ship.GetComponent<ShipGameStats>();
  return stats != nullptr ? stats->Name() : ship.name();
}

std::string ViewOf(GameObject& ship) {
  const ShipController* controller = ControllerOf(&ship);
  return std::to_string(controller != nullptr ? controller->ViewId() : 0);
}

std::ptrdiff_t AiShipCount(const std::vector<GameObject*>& ships) {
  return std::count_if(ships.begin(), ships.end(), IsAiShip);
}

}  // namespace

// --- creation and start

void BattleController::Awake() {
  World& w = world();
  GameData& data = GameData::Of(w);
  data.GAME_TYPE = GameType::FreeForAll;
  IS_TUTORIAL_ = IsTutorialScene;
  // GameData outlives a scene, so what the last battle left in the registry is dropped before
  // ships of this one are entered.
  data.ALL_SHIPS.clear();
  data.MY_SHIP = nullptr;
  data.MY_SHIP_NAME = BattleCaptainName(w);
  if (GameObject* label = w.Find(kMyNameLabel)) {
    if (auto* text = label->GetComponent<Text>()) {
      text->SetText(InFreeForAllScene() ? data.MY_SHIP_NAME : kOfflineCaptain);
    }
  }
  if (AudioSource* sound = MapEndSound.get()) {
    const int musics =
        Preferences::Of(w).GetInt(pref_keys::kMusics.name, pref_keys::kMusics.default_value);
    // Only the stored value 1 gives the sound its volume; any other mutes it.
    sound->SetVolume(musics == 1 ? kMapEndVolume : 0.0f);
  }
  // The handlers are registered under the same names that the RPC calls further down pass;
  // changing a name on one side alone would cut that message off.
  if (net::NetworkView* view = View()) {
    view->RegisterRemote("GetShipsReadyForNextMap", this,
                         &BattleController::GetShipsReadyForNextMap);
    view->RegisterRemote("updateMapAndTime", this, &BattleController::updateMapAndTime);
    view->RegisterRemote("mapEnd", this, &BattleController::mapEnd);
  }
}

void BattleController::Start() {
  World& w = world();
  Preferences& prefs = Preferences::Of(w);
  // Each start of a battle raises the stored rank by 1 to 3, as Range leaves out its upper bound.
  prefs.SetInt(
      pref_keys::kRank.name,
      prefs.GetInt(pref_keys::kRank.name, pref_keys::kRank.default_value) + w.rng().Range(1, 4));
  if (net::NetworkService* network = Network()) network->SetBackgroundTimeout(kBackgroundTimeout);
  if (!IS_TUTORIAL_) {
    StartNetGame();
    return;
  }
  // The tutorial needs no server: it goes offline and calls OnJoinedLobby itself instead of
  // waiting for the callback.
  SpawnTime = 1;
  GameData::Of(w).IS_CONNECTION_OK = true;
  if (net::NetworkService* network = Network()) network->SetOfflineMode(true);
  OnJoinedLobby();
}

void BattleController::StartNetGame() {
  showNetInfoMsg("", net_status::kUntilReplaced);
  net::NetworkService* network = Network();
  // A World without a room server cannot go online: the same as a server that never answers.
  if (network == nullptr || !network->SetOfflineMode(false) ||
      !network->ConnectUsingSettings(kGameVersion)) {
    // OnFailedToConnect ends in the same routine, so an attempt that can't start and one that
    // fails later show the same message.
    StartRoutine("connectFailed", connectFailed());
  }
}

// --- lobby and room

void BattleController::OnJoinedLobby() {
  // There are three ways on: the tutorial makes a room for one, IS_CREATE_ROOM (set by
  // recreateRoom) asks for a new battle room, and otherwise a random room is tried, whose failure
  // also ends in CreateBattleRoom.
  net::NetworkService* network = Network();
  if (network == nullptr) return;
  if (IS_TUTORIAL_) {
    network->CreateRoom({1, false, true});
    return;
  }
  if (GameData::Of(world()).IS_CREATE_ROOM) {
    CreateBattleRoom();
  } else {
    network->JoinRandomRoom();
  }
  showNetInfoMsg(std::string(net_status::kConnected), net_status::kUntilReplaced);
}

void BattleController::OnRandomJoinFailed(const std::string& /*reason*/) {
  CreateBattleRoom();
}

void BattleController::CreateBattleRoom() {
  if (net::NetworkService* network = Network()) network->CreateRoom({kRoomPlayers, true, true});
  showNetInfoMsg(std::string(net_status::kJoining), net_status::kUntilReplaced);
}

void BattleController::OnJoinedRoom() {
  if (!IS_TUTORIAL_) {
    if (net::NetworkService* network = Network()) {
      const std::optional<net::NetPlayer> master = network->masterClient();
      world().log().Info("battle: joined room \"" + network->roomName() + "\" as player " +
                         std::to_string(network->player().actor_id) + " with " +
                         std::to_string(network->playerList().size()) + " players; master: " +
                         (network->isMasterClient()
                              ? std::string("this peer")
                              : "player " + std::to_string(master ? master->actor_id : 0)));
    }
  }
  RoomJoined();
}

// Serves a fresh room, through OnJoinedRoom, and the next match in the same room, through
// GetShipsReadyForNextMap. IsMapRestarting tells the master which it is: only a fresh room gets a
// random map, a drawn match length and a filling of AI ships, while the next match has its map and
// clock from the caller.
void BattleController::RoomJoined() {
  if (InFreeForAllScene()) {
    // Ends what still runs from before, such as a respawn that is waiting. The routines started
    // below must therefore come after this line.
    StopAllRoutines();
    showNetInfoMsg("", net_status::kNextFrame);
    if (!IS_TUTORIAL_) {
      if (UI_Battle* screen = ui_Battle.get()) screen->ShowGameInfoPnl(true);
    }
    if (Tips* loading = tips.get()) {
      if (Text* tip = loading->TipsTxt.get()) tip->gameObject().SetActive(false);
    }
    BattleMap* map = battleMap.get();
    if (IsMaster() && !IS_TUTORIAL_ && map != nullptr) {
      if (!map->IsMapRestarting) {
        map->CreateRandomMap();
        const int seconds = FirstMatchSeconds > 0
                                ? FirstMatchSeconds
                                : world().rng().Range(kFirstMatchFrom, kFirstMatchTo);
        // The timer takes the moment of the end in UTC milliseconds: a match of 120 s ends at
        // Now() + 120000.
        map->StartMapTimer(Now() + seconds * kMsPerSecond);
        // Comes after the map and its timer, because it asks the map for spawn points and for the
        // time left.
        fillTheRoomWithAiShips();
      }
      RestartAiSpawning();
    }
    if (!IS_TUTORIAL_) StartRoutine("pingCheck", pingCheck());
  } else {
    StopAllRoutines();
  }
  // GetShipsReadyForNextMap sets SpawnTime to 0 before it calls, so that a ship already made sets
  // out without delay.
  StartRoutine("spawnShip", spawnShip(static_cast<float>(SpawnTime)));
}

// --- the local ship

void BattleController::StartSpawnShip(float seconds) {
  StartRoutine("spawnShip", spawnShip(seconds));
}

GameObject* BattleController::MyShip() const {
  return my_ship_.get();
}

// Without a ship this makes one at once, parked out of play, and places it after the delay through
// PlaceFirstTime. With a ship it only waits and then uses PlaceAfterSinking, which also serves the
// start of the next match. MyShip is read again after each wait, because the ship may be gone by
// then.
Routine BattleController::spawnShip(float delay) {
  World& w = world();
  GameData& data = GameData::Of(w);
  if (MyShip() == nullptr) {
    net::NetworkService* network = Network();
    if (network == nullptr) co_return;
    const int k = PlayerPosition(network->playerList(), network->player().actor_id);
    const std::string resource = SecurePrefs::GetString(w, pref_keys::kTrenutniBrod);
    // The room position k gives each player's ship its own depth, so that ships still waiting
    // don't lie on top of each other; k = 3 parks three times kParkingDepth down.
    GameObject* ship = network->Instantiate(
        resource, {0.0f, -kParkingDepth * static_cast<float>(k), 0.0f}, Quat::Identity(), 0);
    if (ship == nullptr) {
      w.log().Error("battle: the player's ship \"" + resource + "\" could not be made");
      co_return;
    }
    ship->AddComponent<HUDController>();
    ship->AddComponent<MyCamera>();
    AutopilotShip(w, *ship);
    // Remembered before the wait, so that a call in the meantime finds the ship instead of making
    // a second one.
    my_ship_ = ship;
    data.MY_SHIP = ship;
    if (IsLevel) SetFollowersTarget(*ship);
    if (auto* stats = ship->GetComponent<ShipGameStats>()) stats->SetMyName(data.MY_SHIP_NAME);
    co_await WaitSeconds{delay};
    if (GameObject* mine = MyShip()) PlaceFirstTime(*mine);
    co_return;
  }
  co_await WaitSeconds{delay};
  if (GameObject* mine = MyShip()) PlaceAfterSinking(*mine);
}

// AiShips holds groups of enemies rather than single ships. Only the direct children of groups
// active in the scene are given the player's ship to follow, so the groups must be shown before
// the ship is made.
void BattleController::SetFollowersTarget(GameObject& ship) {
  for (const Ref<GameObject>& group : AiShips) {
    GameObject* enemies = group.get();
    if (enemies == nullptr || !enemies->activeInHierarchy()) continue;
    for (Transform* child : enemies->transform().children()) {
      if (auto* follower = child->gameObject().GetComponent<PlayerFollower>()) {
        follower->SetPlayer(&ship);
      }
    }
  }
}

// Outside the tutorial, a map without a free spawn point is taken as a sign that the room's state
// never came, and the room is left. The info panel and battle buttons then stay as they are.
void BattleController::PlaceFirstTime(GameObject& ship) {
  BattleMap* map = battleMap.get();
  if (IS_TUTORIAL_) {
    Place(ship, TutorialSpawnPoint ? &TutorialSpawnPoint->transform() : nullptr);
  } else if (Transform* place = map != nullptr ? map->GetEmtySpawnPoint() : nullptr) {
    if (map->IsMapRestarting) {
      // The free place found above is dropped here: ships set out together at a new match, and a
      // place by room index keeps players from choosing the same one.
      PlaceForNewMatch(ship);
    } else {
      Place(ship, place);
    }
  } else {
    LeaveBrokenRoom();
    return;
  }
  if (UI_Battle* screen = ui_Battle.get()) {
    screen->ShowGameInfoPnl(false);
    screen->ShowBattleButtons(true);
  }
}

// A campaign level gives no second ship: the fail panel is shown and the connection ends. The
// other modes place the ship again, by room index while a new match is starting and otherwise at
// the tutorial's point or a free one.
void BattleController::PlaceAfterSinking(GameObject& ship) {
  BattleMap* map = battleMap.get();
  if (IsLevel) {
    world().log().Info("level lost: the player's ship sank");
    SetShown(levelfail.get(), true);
    if (net::NetworkService* network = Network()) network->Disconnect();
    return;
  }
  if (map != nullptr && map->IsMapRestarting) {
    PlaceForNewMatch(ship);
  } else if (IS_TUTORIAL_) {
    Place(ship, TutorialSpawnPoint ? &TutorialSpawnPoint->transform() : nullptr);
  } else {
    Place(ship, map != nullptr ? map->GetEmtySpawnPoint() : nullptr);
  }
  if (UI_Battle* screen = ui_Battle.get()) {
    screen->ShowGameInfoPnl(false);
    screen->ShowBattleButtons(true);
  }
}

// Needs a map, which both callers have tested for. The flag is cleared only after the ship is
// placed; from then on a sinking leads back to whatever point is free.
void BattleController::PlaceForNewMatch(GameObject& ship) {
  const int index = MySpawnIndex();
  world().log().Info("battle: the new match sets " + ShipName(ship) + " out on spawn place " +
                     std::to_string(index));
  Place(ship, SpawnPlace(index));
  battleMap->IsMapRestarting = false;
}

void BattleController::Place(GameObject& ship, Transform* place) {
  ShipController* controller = ControllerOf(&ship);
  if (controller == nullptr) return;
  if (place == nullptr) {
    world().log().Warn("battle: no spawn place for " + ship.name() + "; it stays where it is");
    return;
  }
  controller->RespawnShip(*place);
}

// An index outside the list, such as the -1 that MySpawnIndex gives without a network, falls
// through to a free place, and so does an empty entry in the list.
Transform* BattleController::SpawnPlace(int index) const {
  BattleMap* map = battleMap.get();
  if (map == nullptr) return nullptr;
  if (index >= 0 && index < static_cast<int>(map->SpawnPlaces.size())) {
    if (GameObject* place = map->SpawnPlaces[static_cast<std::size_t>(index)].get()) {
      return &place->transform();
    }
  }
  // A map with fewer places than ships in the room: any free place will do.
  world().log().Warn("battle: the map has no spawn place " + std::to_string(index));
  return map->GetEmtySpawnPoint();
}

// --- a room whose state never came

void BattleController::LeaveBrokenRoom() {
  // Closing the room takes the master's role, so a peer without it asks for it and returns,
  // leaving the rest to OnMasterClientChanged or the timeout. With a high ping, or when the
  // request is refused, the room is left unclosed through recreateRoom.
  net::NetworkService* network = Network();
  if (network == nullptr) return;
  world().log().Warn("battle: the room's map and time never arrived; leaving it for a new room");
  if (network->GetPing() < kPingTooHighMs) {
    // As master it closes the room first, so that nobody else joins it; the master change
    // does the rest.
    if (network->isMasterClient()) {
      network->CloseRoom();
    } else {
      // Set before the request, because OnMasterClientChanged reads it to know that the role was
      // wanted for closing the room.
      isCleanRoom = true;
      if (network->SetMasterClient(network->player())) {
        StartRoutine("masterClaimTimeout", masterClaimTimeout());
        return;
      }
      isCleanRoom = false;
    }
  }
  StartRoutine("recreateRoom", recreateRoom());
}

Routine BattleController::masterClaimTimeout() {
  co_await WaitSecondsRealtime{kMasterClaimSeconds};
  // The server gives the role only from a master that has gone silent; a live master keeps it,
  // and the room is left without closing it.
  if (!isCleanRoom) co_return;
  // With the flag cleared, a master change that comes late is handled as an ordinary one and
  // doesn't start recreateRoom a second time.
  isCleanRoom = false;
  world().log().Warn("battle: the room's master kept its role; leaving the room as it is");
  StartRoutine("recreateRoom", recreateRoom());
}

Routine BattleController::recreateRoom() {
  co_await NextFrame{};
  // Set before the scene loads, so that OnJoinedLobby there makes a new room; a random join could
  // lead back into the room just left.
  GameData::Of(world()).IS_CREATE_ROOM = true;
  if (net::NetworkService* network = Network()) network->Disconnect();
  co_await NextFrame{};
  world().scenes().LoadScene("BattleMap");
}

// --- AI ships

void BattleController::fillTheRoomWithAiShips() {
  BattleMap* map = battleMap.get();
  if (map == nullptr) return;
  Rng& rng = world().rng();
  // The upper bound is left out, so 4 to 8 ships are tried; one that can't be made is skipped and
  // not replaced.
  const int n = rng.Range(kAiShipsFrom, kAiShipsTo);
  // Worked out from the time left in the match, so the map's timer has to be running before this
  // method is called.
  const int e = MadeUpEvenness(map->GetMapTimeInSeconds());
  for (int i = 0; i < n; ++i) {
    GameObject* ship = createRandomAiShip();
    if (ship == nullptr) continue;
    auto* stats = ship->GetComponent<ShipGameStats>();
    if (stats != nullptr) {
      const std::string name = aiNames ? aiNames->GetRandomAiName() : std::string();
      stats->SetMyName(name);
      const MadeUpScore score = MadeUpAiScore(i, e, rng);
      stats->SetKills(score.kills);
      stats->SetDeaths(score.deaths);
      stats->AddPoints(score.points);
      world().log().Info("battle: AI ship \"" + name + "\" added, " + std::to_string(score.points) +
                         "/" + std::to_string(score.kills) + "/" + std::to_string(score.deaths));
    }
    Place(*ship, map->GetEmtySpawnPoint());
  }
  world().log().Info("battle: the new room is filled with " +
                     std::to_string(AiShipCount(GameData::Of(world()).ALL_SHIPS)) + " AI ships");
}

// Makes the ship with its captain and values but leaves it parked; the caller names it and puts it
// into play. Returns null, with aiYPosition unchanged, when there is no network or view or the
// creation fails.
GameObject* BattleController::createRandomAiShip() {
  World& w = world();
  net::NetworkService* network = Network();
  net::NetworkView* view = View();
  if (network == nullptr || view == nullptr) return nullptr;
  // Range leaves out 101, so the draw is 1 to 100, as the table expects.
  const AiShipType& type = AiShipTypeFor(w.rng().Range(1, 101));
  const float v = static_cast<float>(view->viewID());
  // The view id and the running aiYPosition keep parked ships apart: with view 2 and aiYPosition 3
  // the ship waits at x = 200, three parking depths down.
  GameObject* ship = network->InstantiateRoomObject(
      type.resource, {v * 100.0f, -kParkingDepth * static_cast<float>(aiYPosition), 0.0f},
      Quat::Identity(), 0);
  if (ship == nullptr) return nullptr;
  AddAiCaptain(*ship);
  setUpAiShipStats(*ship, type.level_from, type.level_to, w.rng());
  ++aiYPosition;
  return ship;
}

void BattleController::RestartAiSpawning() {
  // Stopped first, so that one spawner runs even when RoomJoined and a later change of master both
  // ask for it.
  StopRoutine("spawnAiShips");
  StartRoutine("spawnAiShips", spawnAiShips());
}

// After a first wait of 10 to 19 s it adds at most one ship per round, with 1 to 9 s between
// rounds. The master's role and the connection are tested anew each round, and the routine ends by
// itself when either is lost.
Routine BattleController::spawnAiShips() {
  World& w = world();
  co_await WaitSeconds{static_cast<float>(w.rng().Range(kFirstAiAfterFrom, kFirstAiAfterTo))};
  for (;;) {
    net::NetworkService* network = Network();
    if (network == nullptr || !network->isMasterClient() || !network->connected()) co_return;
    const auto a = AiShipCount(GameData::Of(w).ALL_SHIPS);
    const auto p = static_cast<std::ptrdiff_t>(network->playerList().size());
    // Equality passes too, so a room with exactly kAiFillUpTo players and AI ships still gets one
    // more.
    if (p + a <= kAiFillUpTo) {
      if (GameObject* made = createRandomAiShip()) {
        // Held as a Ref across the frame, since the ship may be destroyed before the routine goes
        // on.
        const Ref<GameObject> ship(made);
        co_await NextFrame{};
        if (GameObject* ready = ship.get()) NameAndSetOut(*ready);
      }
    }
    co_await WaitSeconds{static_cast<float>(w.rng().Range(kNextAiAfterFrom, kNextAiAfterTo))};
  }
}

void BattleController::NameAndSetOut(GameObject& ai_ship) {
  const std::string name = aiNames ? aiNames->GetRandomAiName() : std::string();
  if (auto* stats = ai_ship.GetComponent<ShipGameStats>()) stats->SetMyName(name);
  world().log().Info("battle: AI ship \"" + name + "\" added; " +
                     std::to_string(AiShipCount(GameData::Of(world()).ALL_SHIPS)) + " AI ships");
  BattleMap* map = battleMap.get();
  Place(ai_ship, map != nullptr ? map->GetEmtySpawnPoint() : nullptr);
}

// The view id makes the routine's name unique to the ship, for example "respawnAiShip 12", so that
// the waits of several sunk ships are kept apart.
void BattleController::RespawnAiShip(float seconds, GameObject& ship) {
  ShipController* controller = ControllerOf(&ship);
  const std::string name =
      "respawnAiShip " + std::to_string(controller != nullptr ? controller->ViewId() : 0);
  StartRoutine(name, respawnAiShip(seconds, Ref<GameObject>(&ship)));
}

Routine BattleController::respawnAiShip(float delay, Ref<GameObject> ship) {
  co_await WaitSeconds{delay};
  GameObject* sunk = ship.get();
  if (sunk == nullptr) co_return;
  if (IS_TUTORIAL_) {
    // Reported before the wreck is destroyed, because the lessons read the ship's name to choose
    // the next step.
    if (TutorialLessons* lessons = world().Find<TutorialLessons>()) lessons->ShipDestroyed(*sunk);
    world().Destroy(sunk);
    co_return;
  }
  BattleMap* map = battleMap.get();
  Place(*sunk, map != nullptr ? map->GetEmtySpawnPoint() : nullptr);
}

// --- joiners and the master's role

void BattleController::OnPlayerJoined(const net::NetPlayer& player) {
  // Brings a joiner up to date. The master makes room if the registry is crowded and sends the
  // map, the clock and the state of the AI ships, while each peer sends the state of its own ship.
  // In the pause between matches the master adds mapEnd last, after the map and clock that it
  // builds on.
  net::NetworkService* network = Network();
  net::NetworkView* view = View();
  BattleMap* map = battleMap.get();
  if (network == nullptr || view == nullptr || map == nullptr) return;
  auto& ships = GameData::Of(world()).ALL_SHIPS;
  const bool master = network->isMasterClient();
  if (master) {
    world().log().Info("battle: player " + std::to_string(player.actor_id) + " joined; " +
                       std::to_string(ships.size()) + " ships in the registry");
    // The added 1 stands for the ship that the joiner is about to bring.
    if (static_cast<int>(ships.size()) + 1 > kCrowdedRegistry) {
      const auto first_ai = std::find_if(ships.begin(), ships.end(), IsAiShip);
      if (first_ai != ships.end()) {
        GameObject* removed = *first_ai;
        // Taken out of the registry before it is destroyed, so that the loop below doesn't meet a
        // dead pointer; its name and view id are logged while it still exists.
        ships.erase(first_ai);
        world().log().Info("battle: AI ship \"" + ShipName(*removed) + "\" removed (view " +
                           ViewOf(*removed) + ") to make room; " +
                           std::to_string(AiShipCount(ships)) + " AI ships");
        network->Destroy(removed);
      }
    }
    view->RPC("updateMapAndTime", player, true, map->MapsIndex, map->GetMapTimeInSeconds());
    // The loop walks a copy, so a change to the registry while the messages are sent can't upset
    // it.
    const std::vector<GameObject*> registry = ships;
    for (GameObject* ship : registry) {
      if (!IsAiShip(ship)) continue;
      if (auto* stats = ship->GetComponent<ShipGameStats>()) stats->sendMyStats(player);
      // ControllerOf can't be null here, because IsAiShip has already found the controller.
      if (ship->activeSelf()) ControllerOf(ship)->SendMyShipStats(player);
    }
  }
  if (GameObject* mine = MyShip()) {
    if (mine->activeSelf()) {
      if (ShipController* controller = ControllerOf(mine)) controller->SendMyShipStats(player);
    }
    if (auto* stats = mine->GetComponent<ShipGameStats>()) stats->sendMyStats(player);
  }
  if (master && map->IsMapRestarting) {
    view->RPC("mapEnd", player, true, map->GetMapTimeInSeconds());
  }
}

// Passes the master's duties on. A claim made by LeaveBrokenRoom is settled first, by closing the
// room. Otherwise only the peer that now has the role goes on, taking up the match where it
// stands: the AI spawner while time is left, the start of the pause if the match has run out, or
// the change of map if the pause has run out too.
void BattleController::OnMasterClientChanged(const net::NetPlayer& new_master) {
  net::NetworkService* network = Network();
  BattleMap* map = battleMap.get();
  if (network == nullptr) return;
  world().log().Info("battle: the master is now player " + std::to_string(new_master.actor_id) +
                     (network->isMasterClient() ? " (this peer)" : ""));
  if (isCleanRoom) {
    isCleanRoom = false;
    network->CloseRoom();
    StartRoutine("recreateRoom", recreateRoom());
    return;
  }
  if (!network->isMasterClient() || map == nullptr) return;
  std::string views;
  for (GameObject* ship : GameData::Of(world()).ALL_SHIPS) {
    if (IsAiShip(ship)) views += " " + ViewOf(*ship);
  }
  world().log().Info("battle: this peer takes over the match clock, " +
                     std::to_string(map->GetMapTimeInSeconds()) +
                     (map->IsMapRestarting ? " s left in the pause" : " s left in the match") +
                     ", and the AI ships of views" + views);
  if (!map->IsMapRestarting) {
    if (map->MapTimeLeft.count() > 0) {
      RestartAiSpawning();
    } else {
      // The match ran out while nobody was master enough to start the pause.
      map->MapTime = Now() + map->RestartMapTimeInSeconds * kMsPerSecond;
      if (net::NetworkView* view = View()) {
        view->RPC("mapEnd", net::RpcTarget::kAllViaServer, true, map->GetMapTimeInSeconds());
      }
    }
  } else if (map->MapNextTimeLeft.count() <= 0) {
    ChangeMap();
  }
}

// --- the end of a match and the next one

void BattleController::MapEnd() {
  // The master's half of a match's end; mapEnd, with a small m, is the handler. The message goes
  // to all peers, this one included, so the pause begins through the same code everywhere.
  BattleMap* map = battleMap.get();
  net::NetworkView* view = View();
  if (!IsMaster() || map == nullptr || view == nullptr) return;
  map->MapTime = Now() + map->RestartMapTimeInSeconds * kMsPerSecond;
  view->RPC("mapEnd", net::RpcTarget::kAllViaServer, true, map->GetMapTimeInSeconds());
}

// Starts the pause on this peer. Sender and seconds are tested before anything changes, so a
// refused message leaves the match running. It also reaches a player who joins during the pause,
// sent by OnPlayerJoined.
void BattleController::mapEnd(int nextMapTimeSeconds, const net::MessageInfo& info) {
  World& w = world();
  net::NetworkService* network = Network();
  BattleMap* map = battleMap.get();
  if (network == nullptr || map == nullptr) return;
  if (!SentByMaster(*network, info, "mapEnd", w.log()) ||
      !SaneMatchSeconds(nextMapTimeSeconds, "mapEnd", w.log())) {
    return;
  }
  GameData& data = GameData::Of(w);
  w.log().Info("battle: match over; a pause of " + std::to_string(nextMapTimeSeconds) +
               " s; scoreboard: " + CompactScoreboard(data.ALL_SHIPS));
  if (AudioSource* sound = MapEndSound.get()) sound->Play();
  map->IsMapRestarting = true;
  // A copy again, so that the loop doesn't depend on the registry staying unchanged while the
  // ships are stopped.
  const std::vector<GameObject*> ships = data.ALL_SHIPS;
  for (GameObject* ship : ships) {
    if (ShipController* controller = ControllerOf(ship)) controller->MapEnd();
  }
  if (UI_Battle* screen = ui_Battle.get()) screen->ShowNextMapTime();
  if (GameObject* mine = MyShip()) {
    if (auto* stats = mine->GetComponent<ShipGameStats>()) stats->ShowGameStats();
  }
  // Pending respawns, the AI spawner and the ping check must not run on into the pause; RoomJoined
  // starts the last two again for the next match.
  StopAllRoutines();
  data.IS_CONNECTION_OK = false;
  // The message carries seconds left rather than a moment, so each peer counts from its own clock:
  // 15 s becomes Now() + 15000.
  map->StartNextMap(Now() + nextMapTimeSeconds * kMsPerSecond);
}

void BattleController::ChangeMap() {
  BattleMap* map = battleMap.get();
  net::NetworkView* view = View();
  if (!IsMaster() || map == nullptr || view == nullptr) return;
  // Only the index travels; each peer, the master included, makes the map itself in
  // GetShipsReadyForNextMap.
  view->RPC("GetShipsReadyForNextMap", net::RpcTarget::kAllViaServer, true, map->GetNextMapIndex());
}

void BattleController::GetShipsReadyForNextMap(int mapIndex, const net::MessageInfo& info) {
  World& w = world();
  net::NetworkService* network = Network();
  BattleMap* map = battleMap.get();
  if (network == nullptr || map == nullptr) return;
  if (!SentByMaster(*network, info, "GetShipsReadyForNextMap", w.log()) ||
      !SaneMapIndex(mapIndex, static_cast<int>(map->Maps.size()), "GetShipsReadyForNextMap",
                    w.log())) {
    return;
  }
  w.log().Info("battle: the next match starts with map index " + std::to_string(mapIndex) +
               " for " + std::to_string(map->MapTimeInSeconds) + " s");
  // Set before RoomJoined runs, so that the master skips the setup of a fresh room and the
  // player's ship is placed by its room index.
  map->IsMapRestarting = true;
  // The map comes before RoomJoined and the loop below, because both place ships on its spawn
  // places.
  map->CreateMap(mapIndex);
  map->StartMapTimer(Now() + map->MapTimeInSeconds * kMsPerSecond);
  if (GameObject* mine = MyShip()) {
    if (auto* stats = mine->GetComponent<ShipGameStats>()) stats->ResetStats();
  }
  SpawnTime = 0;
  RoomJoined();
  if (!network->isMasterClient()) return;
  // AI ships take the places from the player count upwards: with 3 players in the room the first
  // gets index 3 and the next 4, which leaves the lower ones to the players.
  int k = static_cast<int>(network->playerList().size());
  const std::vector<GameObject*> ships = GameData::Of(w).ALL_SHIPS;
  for (GameObject* ship : ships) {
    if (!IsAiShip(ship)) continue;
    if (auto* stats = ship->GetComponent<ShipGameStats>()) stats->ResetStats();
    Place(*ship, SpawnPlace(k));
    ++k;
  }
}

void BattleController::updateMapAndTime(int mapIndex, int totalSeconds,
                                        const net::MessageInfo& info) {
  // Gives a joiner the map that PlaceFirstTime needs to find a free point. IsMapRestarting is left
  // alone, so a joiner in mid-match isn't treated as starting a new one. Messages from others than
  // the master, or with values out of range, change nothing.
  World& w = world();
  net::NetworkService* network = Network();
  BattleMap* map = battleMap.get();
  if (network == nullptr || map == nullptr) return;
  if (!SentByMaster(*network, info, "updateMapAndTime", w.log()) ||
      !SaneMapIndex(mapIndex, static_cast<int>(map->Maps.size()), "updateMapAndTime", w.log()) ||
      !SaneMatchSeconds(totalSeconds, "updateMapAndTime", w.log())) {
    return;
  }
  map->CreateMap(mapIndex);
  map->StartMapTimer(Now() + totalSeconds * kMsPerSecond);
}

// --- the ping

Routine BattleController::pingCheck() {
  for (;;) {
    // Looked up again every second; once the connection is gone the routine ends, and RoomJoined
    // has to start it anew.
    net::NetworkService* network = Network();
    if (network == nullptr || !network->connected()) co_return;
    CheckPing(world(), *network, ui_Battle.get(), isSwitchMasterSent);
    co_await WaitSeconds{1.0f};
  }
}

// --- status messages and the connection's troubles

void BattleController::showNetInfoMsg(const std::string& msg, float shownTime) {
  if (!NetMsg) return;
  ShowStatusText(NetMsg.get(), msg, world().log());
  // Cancelled first, so that the timer of an earlier message can't take this one away. A negative
  // shownTime sets no new timer, and the text then stays until something replaces or hides it.
  CancelInvoke("deleteNetMsg");
  if (shownTime >= 0.0f) Invoke("deleteNetMsg", shownTime, [this] { deleteNetMsg(); });
}

void BattleController::deleteNetMsg() {
  HideStatusText(NetMsg.get(), ui_Battle.get(), !IS_TUTORIAL_);
}

Routine BattleController::connectFailed() {
  co_await NextFrame{};
  showNetInfoMsg(std::string(net_status::kFailedToConnect), net_status::kUntilReplaced);
}

void BattleController::OnFailedToConnect(net::ConnectFailure cause) {
  world().log().Info(std::string("battle: could not connect: ") + net::ConnectFailureName(cause));
  // A full server has said so already, and that text stays.
  if (cause == net::ConnectFailure::kServerFull) return;
  StartRoutine("connectFailed", connectFailed());
}

void BattleController::OnDisconnected() {
  // The camera rides on the player's ship, which goes with the room.
  if (Camera* camera = Camera::Main(world())) camera->transform().SetParent(nullptr);
  showNetInfoMsg(std::string(net_status::kDisconnected), net_status::kTroubleSeconds);
}

void BattleController::OnUserLimitReached() {
  showNetInfoMsg(std::string(net_status::kServerFull), net_status::kTroubleSeconds);
}

// --- leaving

void BattleController::LeaveOnPause() {
  // Scenes other than the free-for-all keep their connection through a pause or quit.
  if (world().scenes().activeSceneIndex() != scene_index::kBattleMap) return;
  if (net::NetworkService* network = Network()) network->Disconnect();
}

void BattleController::OnApplicationQuit() {
  LeaveOnPause();
}

void BattleController::OnApplicationPause(bool paused) {
  // The call that comes on return, with paused false, does nothing: the room left at the pause is
  // not joined again here.
  if (paused) LeaveOnPause();
}

// --- helpers

net::NetworkService* BattleController::Network() const {
  // Null in a World without a room server, so callers have to test the result.
  return world().FindSystem<net::NetworkService>();
}

net::NetworkView* BattleController::View() const {
  return GetComponent<net::NetworkView>();
}

int BattleController::MySpawnIndex() const {
  net::NetworkService* network = Network();
  return network != nullptr ? getMySpawnIndex(network->playerList(), network->player().actor_id)
                            : -1;
}

bool BattleController::IsMaster() const {
  net::NetworkService* network = Network();
  return network != nullptr && network->isMasterClient();
}

bool BattleController::InFreeForAllScene() const {
  return world().scenes().activeSceneIndex() == scene_index::kBattleMap;
}

std::int64_t BattleController::Now() const {
  // UTC in milliseconds. The end moments given to the map's timers are on this scale, which is why
  // seconds are multiplied by kMsPerSecond before they are added.
  return world().Context<UtcClock>().NowUnixMs();
}

}  // namespace bs
