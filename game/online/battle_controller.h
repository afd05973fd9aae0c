#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "game/online/match_control.h"
#include "game/ships/battle_control.h"
#include "net/network_callbacks.h"

namespace bs {

class AudioSource;
class AiNames;
class BattleMap;
class Text;
class Tips;
class Transform;
class UI_Battle;

namespace net {
class NetworkService;
class NetworkView;
struct MessageInfo;
}  // namespace net

// The spine of the free-for-all battle, on the scene's scripts object: it connects, gets the
// player into a room (a random one, or a new one when none has space), makes the player's ship
// and sets it out, and on the room's master fills the room with AI ships and keeps their number.
// It brings late joiners up to date, ends each match on every peer in the same order, runs the
// pause and starts the next match with the players on the first spawn places in the order of
// their actor ids. Once a second it measures the ping: a slow master hands its role to another
// player once, and a peer whose ping is too high stops steering and firing until it is better.
// A room whose state never arrives is abandoned for a fresh one. The connection's state shows as
// short capital-letter texts on the status label.
//
// In the offline scenes (the tutorial and the campaign levels) the same controller runs with the
// networking service in offline mode, the player's ship set out at the scene's spawn point; a
// sunk AI ship is reported to the tutorial's lessons, where there are any, and removed.
class BattleController : public Component,
                         public BattleControl,
                         public MatchControl,
                         public net::NetworkCallbacks {
 public:
  static constexpr const char* kGameVersion = "RezuDid2.2";
  static constexpr int kRoomPlayers = 10;
  static constexpr int kPingTooHighMs = 1000;
  // How long a claim of the master role may take before the room is left without it.
  static constexpr float kMasterClaimSeconds = 2.0f;
  // The master keeps players and AI ships together at this many or fewer by adding AI ships.
  static constexpr int kAiFillUpTo = 8;
  // A joiner to a registry of this many ships or more makes the master remove one AI ship.
  static constexpr int kCrowdedRegistry = 9;
  static constexpr float kParkingDepth = 100.0f;
  static constexpr float kMapEndVolume = 0.6f;
  static constexpr float kBackgroundTimeout = 1.0f;

  // --- scene settings
  bool IsTutorialScene = false;  // an offline scene (the tutorial or a campaign level)
  bool IsLevel = false;          // a campaign level: the player's sunk ship ends the level
  Ref<GameObject> TutorialSpawnPoint;
  // A campaign level's enemy groups: every child of an active group hunts the player's ship.
  std::vector<Ref<GameObject>> AiShips;
  // Seconds before the local ship is first set out.
  int SpawnTime = 3;
  // The first match of a new room lasts this long; 0 draws 60 to 599 s.
  int FirstMatchSeconds = 0;
  Ref<Text> NetMsg;  // its parent panel shows and hides with it
  Ref<AudioSource> MapEndSound;
  Ref<GameObject> levelfail;
  Ref<UI_Battle> ui_Battle;
  Ref<BattleMap> battleMap;
  Ref<AiNames> aiNames;
  Ref<Tips> tips;

  // --- state
  int aiYPosition = 1;
  bool isCleanRoom = false;
  bool isSwitchMasterSent = false;

  // BattleControl: the tutorial flag, and the respawns of this peer's ships.
  bool IsTutorial() const override { return IS_TUTORIAL_; }
  void StartSpawnShip(float seconds) override;
  void RespawnAiShip(float seconds, GameObject& ship) override;

  // MatchControl, master only: the match is over; the pause is over.
  void MapEnd() override;
  void ChangeMap() override;

  void StartNetGame();

  // Received messages; each checks that the room's master sent it.
  void GetShipsReadyForNextMap(int mapIndex, const net::MessageInfo& info);
  void updateMapAndTime(int mapIndex, int totalSeconds, const net::MessageInfo& info);
  void mapEnd(int nextMapTimeSeconds, const net::MessageInfo& info);

  // The status label: shown with msg; hidden after shownTime seconds unless it is negative.
  void showNetInfoMsg(const std::string& msg, float shownTime);
  void deleteNetMsg();

  void OnJoinedLobby() override;
  void OnRandomJoinFailed(const std::string& reason) override;
  void OnJoinedRoom() override;
  void OnPlayerJoined(const net::NetPlayer& player) override;
  void OnMasterClientChanged(const net::NetPlayer& new_master) override;
  void OnFailedToConnect(net::ConnectFailure cause) override;
  void OnDisconnected() override;
  void OnUserLimitReached() override;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;

 private:
  net::NetworkService* Network() const;
  net::NetworkView* View() const;
  bool IsMaster() const;
  int MySpawnIndex() const;
  bool InFreeForAllScene() const;
  std::int64_t Now() const;
  GameObject* MyShip() const;

  void RoomJoined();
  void CreateBattleRoom();
  void fillTheRoomWithAiShips();
  GameObject* createRandomAiShip();
  void NameAndSetOut(GameObject& ai_ship);
  void RestartAiSpawning();
  // Sets the ship out at the place, or says why it could not.
  void Place(GameObject& ship, Transform* place);
  Transform* SpawnPlace(int index) const;
  void PlaceFirstTime(GameObject& ship);
  // The local ship's place at the start of a match: the spawn place of its actor order.
  void PlaceForNewMatch(GameObject& ship);
  void PlaceAfterSinking(GameObject& ship);
  void LeaveBrokenRoom();
  void LeaveOnPause();
  void SetFollowersTarget(GameObject& ship);

  Routine spawnShip(float delay);
  Routine recreateRoom();
  Routine masterClaimTimeout();
  Routine spawnAiShips();
  Routine respawnAiShip(float delay, Ref<GameObject> ship);
  Routine pingCheck();
  Routine connectFailed();

  bool IS_TUTORIAL_ = false;
  Ref<GameObject> my_ship_;
};

}  // namespace bs
