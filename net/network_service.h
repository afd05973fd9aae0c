#pragma once
// What the game sees of the room-based networking service: connection, lobby and rooms, the
// players and the master client, remote calls on networked views, network time and networked
// objects. A World system: received messages and every callback reach the game on the main
// thread in OnFrameBegin, between frames.
//
// This class keeps the room's state as the game sees it; where the room lives is its session's
// business. Offline mode chooses the session: the offline one, in which rooms, remote calls,
// networked creation and master queries all work locally and the local player is master, or
// the room session given at construction, which goes through a room server (RoomClient).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/world_system.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "net/connect_failure.h"
#include "net/message_info.h"
#include "net/net_player.h"
#include "net/network_callbacks.h"
#include "net/network_session.h"
#include "net/room_options.h"
#include "net/rpc_target.h"
#include "net/wire/messages.h"
#include "net/wire/value.h"

namespace bs {
class GameObject;
}

namespace bs::net {

class NetworkView;

class NetworkService : public WorldSystem {
 public:
  enum class State { kDisconnected, kConnecting, kInLobby, kJoining, kInRoom };

  // A service with no room server: offline mode is on and stays on.
  NetworkService();
  // A service whose online half is this session; offline mode starts off.
  explicit NetworkService(std::unique_ptr<NetworkSession> room_session);
  ~NetworkService() override;

  // --- connection
  // Connects with a game version string; peers of different versions never share a room.
  // Offline, the lobby is joined at once (the callback comes at the next frame).
  bool ConnectUsingSettings(std::string_view game_version);
  void Disconnect();
  bool connected() const;
  bool insideLobby() const { return state_ == State::kInLobby; }
  bool inRoom() const { return state_ == State::kInRoom; }
  State state() const { return state_; }
  ConnectFailure lastFailure() const { return last_failure_; }
  const std::string& gameVersion() const { return game_version_; }
  void SetPlayerName(std::string name) { player_name_ = std::move(name); }
  const std::string& playerName() const { return player_name_; }

  bool offlineMode() const { return session_ == offline_session_.get(); }
  // Switching offline mode on leaves any online session and stands in the offline lobby.
  // Refused while connected online, and switching it off is refused with no room server.
  bool SetOfflineMode(bool offline);

  // --- rooms
  bool JoinRandomRoom();
  bool CreateRoom(const RoomOptions& options);
  bool LeaveRoom();
  // No new player can join a closed room. Master client only.
  bool CloseRoom();
  const std::string& roomName() const { return room_name_; }
  std::int32_t roomMaxPlayers() const { return room_max_players_; }

  // --- players
  // The local player; actor id 0 outside a room.
  NetPlayer player() const;
  // Every player of the room, the local one included, by actor id.
  std::vector<NetPlayer> playerList() const;
  std::vector<NetPlayer> otherPlayers() const;
  std::optional<NetPlayer> FindPlayer(std::int32_t actor_id) const;
  bool isMasterClient() const;
  std::optional<NetPlayer> masterClient() const;
  // Asks to make another player master: the master may hand the role to anyone, any other
  // player may ask for it itself. Returns whether the request was accepted; every peer then
  // gets the master-changed callback.
  bool SetMasterClient(const NetPlayer& player);

  // --- time
  // Network time in seconds: the room server's clock, the same on all peers within the ping.
  double time() const;
  // Round trip to the server in ms; 0 offline.
  int GetPing() const;
  // The connection is dropped once the app has stayed this long in the background.
  void SetBackgroundTimeout(float seconds) { background_timeout_s_ = seconds; }
  float backgroundTimeout() const { return background_timeout_s_; }
  // The app went to the background (true) or came back (false).
  void ApplicationPaused(bool paused);

  // --- networked objects
  // Creates an object from the World's prefab registry on every peer of the room, later
  // joiners included, owned by the local player (removed when it leaves).
  GameObject* Instantiate(std::string_view resource, Vec3 position, Quat rotation, int group);
  // The same, owned by the room: it survives its creator and the master controls it. Master
  // client only.
  GameObject* InstantiateRoomObject(std::string_view resource, Vec3 position, Quat rotation,
                                    int group);
  // Removes a networked object on every peer: the owner's, or the master's for room objects.
  bool Destroy(GameObject* object);
  // Networked objects that this peer holds, in creation order.
  std::vector<GameObject*> networkObjects() const;

  // --- views
  NetworkView* FindView(std::int32_t view_id) const;
  bool Controls(const NetworkView& view) const;

  void OnFrameBegin() override;

 private:
  friend class NetworkView;
  friend class OfflineSession;
  friend class RoomSession;

  struct NetObject {
    Ref<GameObject> object;
    std::int32_t first_view_id = 0;
    std::uint8_t view_count = 1;
    std::int32_t owner = 0;
  };

  // Room state, as the sessions learn it.
  void SetState(State state) { state_ = state; }
  void SetFailure(ConnectFailure failure) { last_failure_ = failure; }
  void SetGameVersion(std::string_view version) { game_version_ = std::string(version); }
  void EnterRoom(std::int32_t local_actor, std::string room_name, std::int32_t max_players,
                 std::int32_t master, const std::vector<NetPlayer>& players);
  void AddPlayer(const NetPlayer& player);
  // Forgets the player; returns it as it was.
  NetPlayer RemovePlayer(std::int32_t actor_id);
  void ChangeMaster(std::int32_t actor_id);
  // Forgets the room and removes every networked object this peer holds.
  void ExitRoom();
  std::int32_t localActor() const { return local_actor_; }
  std::int32_t masterActor() const { return master_actor_; }

  // Builds a networked object that another peer created (or that existed when we joined).
  GameObject* SpawnRemoteObject(const std::string& resource, Vec3 position, Quat rotation,
                                std::int32_t first_view_id, std::uint8_t view_count,
                                std::int32_t owner);
  // Gives a locally created object its view ids.
  void BindViews(GameObject& object, std::int32_t first_view_id, std::int32_t owner);
  void DespawnObject(std::int32_t first_view_id);
  // Runs a received call on its view; a view that no longer exists takes nothing.
  void DeliverCall(std::int32_t view_id, const std::string& method,
                   const std::vector<wire::Value>& args, std::int32_t sender, double send_time);

  // Every callback goes through here: it runs at the next DrainPosted, which OnFrameBegin
  // calls, so that a callback never runs inside game code or inside another callback.
  void Raise(std::function<void(NetworkCallbacks&)> callback);
  void DrainPosted();

  void SendFromView(NetworkView& view, std::string_view method, RpcTarget target,
                    const NetPlayer* player, bool secure, std::vector<wire::Value> args);
  void RegisterSceneView(NetworkView& view);
  void ForgetView(const NetworkView& view);
  GameObject* Create(std::string_view resource, Vec3 position, Quat rotation, int group,
                     bool room_owned);
  // Instantiates the prefab with its views' ids and owner set before its components wake.
  GameObject* Build(std::string_view resource, Vec3 position, Quat rotation,
                    std::int32_t first_view_id, std::int32_t owner, std::uint8_t* view_count);
  void AssignViews(GameObject& object, std::int32_t first_view_id, std::int32_t owner,
                   const std::string& resource);
  std::vector<NetworkView*> ViewsOf(GameObject& object) const;
  void RaiseNow(const std::function<void(NetworkCallbacks&)>& callback);

  std::unique_ptr<NetworkSession> offline_session_;
  std::unique_ptr<NetworkSession> room_session_;  // none without a room server
  NetworkSession* session_ = nullptr;             // the one offline mode chose

  State state_ = State::kDisconnected;
  ConnectFailure last_failure_ = ConnectFailure::kNone;
  std::string game_version_;
  std::string player_name_;

  std::int32_t local_actor_ = 0;
  std::int32_t master_actor_ = 0;
  std::string room_name_;
  std::int32_t room_max_players_ = 0;
  std::map<std::int32_t, std::string> players_;  // names by actor id

  mutable std::map<std::int32_t, Ref<NetworkView>> views_;  // every live view by id
  std::map<std::int32_t, NetObject> objects_;               // by first view id: creation order
  std::vector<NetObject> unbound_;                          // created here, waiting for their ids

  std::vector<std::function<void(NetworkCallbacks&)>> posted_;

  float background_timeout_s_ = 0;  // 0: never
};

}  // namespace bs::net
