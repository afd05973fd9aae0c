#pragma once
// Where the networking service's room lives. The service keeps the room as the game sees it
// (state, players, networked objects and views, callbacks) and hands every operation whose
// outcome depends on where the room is to its session: the offline session keeps everything
// on this peer, the room session goes through a room server. Offline mode chooses which one
// serves; the service checks the preconditions common to both before it asks.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "net/net_player.h"
#include "net/room_options.h"
#include "net/rpc_target.h"
#include "net/wire/value.h"

namespace bs {
class GameObject;
}

namespace bs::net {

class NetworkService;
class NetworkView;

class NetworkSession {
 public:
  virtual ~NetworkSession() = default;

  // --- connection
  // The game version string is not empty. Returns whether connecting started.
  virtual bool Connect(std::string_view game_version) = 0;
  // Ends the connection; the service then forgets the room and tells the game.
  virtual void Disconnect() = 0;
  virtual bool connected() const = 0;

  // --- rooms; the service is in the lobby for the first two, in a room for the others
  virtual bool JoinRandomRoom() = 0;
  virtual bool CreateRoom(const RoomOptions& options) = 0;
  // Leaves the room; the service then forgets it and tells the game.
  virtual void LeaveRoom() = 0;
  // Asked by the room's master client.
  virtual bool CloseRoom() = 0;

  // --- players; a master request is made by the master, or by a player for itself
  virtual bool isMasterClient() const = 0;
  virtual bool SetMasterClient(std::int32_t actor_id) = 0;
  // Whether this peer runs the object that carries the view.
  virtual bool Controls(const NetworkView& view) const = 0;

  // --- time
  virtual double time() const = 0;
  virtual int ping() const = 0;
  virtual void ApplicationPaused(bool paused) = 0;

  // --- networked objects, in a room
  // The first view id of an object created here, known at once; 0 when the server hands the
  // ids out later (the service then waits for BindViews).
  virtual std::int32_t FirstViewIdOfNewObject() = 0;
  // The object is built, with view_count views.
  virtual void ObjectCreated(GameObject& object, std::string_view resource, Vec3 position,
                             Quat rotation, int group, bool room_owned,
                             std::uint8_t view_count) = 0;
  // The object is about to go; first_view_id is 0 for one whose ids have not come yet.
  virtual void ObjectRemoved(GameObject& object, std::int32_t first_view_id) = 0;

  // --- remote calls; player is the addressee of a one-player call
  virtual void Send(NetworkView& view, std::string_view method, RpcTarget target,
                    const NetPlayer* player, bool secure, std::vector<wire::Value> args) = 0;

  // Work of the frame's start, before the service raises the frame's callbacks.
  virtual void Frame() = 0;

 protected:
  NetworkService& service() const { return *service_; }

 private:
  friend class NetworkService;
  NetworkService* service_ = nullptr;
};

}  // namespace bs::net
