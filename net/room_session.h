#pragma once
// The room behind a room server, over any Transport: the WebSocket client for real servers,
// the in-memory link for peer tests. Everything the transport hands over is handled on the
// main thread at the frame's start, one message at a time, each followed by the callbacks it
// raised. Pings once per interval keep the connection alive and feed the network time
// estimate.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "net/client_clock.h"
#include "net/clock_sync.h"
#include "net/connect_failure.h"
#include "net/network_session.h"
#include "net/network_view.h"
#include "net/transport.h"
#include "net/wire/messages.h"

namespace bs::net {

struct RoomClientSettings {
  double ping_interval_s = 1.0;
  // No answer at all for this long ends the connection (pongs come every ping interval).
  double answer_timeout_s = 10.0;
  double connect_timeout_s = 10.0;
  // Opens a link to another server of the same service, for a redirect; none: a redirect is
  // taken as a failed random join.
  std::function<std::unique_ptr<Transport>(const std::string& address)> transport_to;
};

class RoomSession : public NetworkSession {
 public:
  RoomSession(std::unique_ptr<Transport> transport, const ClientClock& clock,
              RoomClientSettings settings = {});
  // The same with a clock of its own.
  RoomSession(std::unique_ptr<Transport> transport, std::unique_ptr<ClientClock> clock,
              RoomClientSettings settings = {});
  ~RoomSession() override;

  Transport& transport() { return *transport_; }
  const ClockSync& clockSync() const { return sync_; }

  bool Connect(std::string_view game_version) override;
  void Disconnect() override;
  bool connected() const override;
  bool JoinRandomRoom() override;
  bool CreateRoom(const RoomOptions& options) override;
  void LeaveRoom() override;
  bool CloseRoom() override;
  bool isMasterClient() const override;
  bool SetMasterClient(std::int32_t actor_id) override;
  bool Controls(const NetworkView& view) const override;
  double time() const override;
  int ping() const override;
  void ApplicationPaused(bool paused) override;
  // The server hands the ids out.
  std::int32_t FirstViewIdOfNewObject() override { return 0; }
  void ObjectCreated(GameObject& object, std::string_view resource, Vec3 position, Quat rotation,
                     int group, bool room_owned, std::uint8_t view_count) override;
  void ObjectRemoved(GameObject& object, std::int32_t first_view_id) override;
  void Send(NetworkView& view, std::string_view method, RpcTarget target, const NetPlayer* player,
            bool secure, std::vector<wire::Value> args) override;
  void Frame() override;

 private:
  // A created object whose view ids have not come back yet, with the calls made on it.
  struct Pending {
    Ref<GameObject> object;
    bool removed = false;
    std::vector<std::pair<Ref<NetworkView>, wire::RemoteCall>> calls;
  };

  void HandleEvent(TransportEvent& event);
  void HandleMessage(wire::Message& message);
  void OnRoomJoined(const wire::RoomJoined& m);
  void OnObjectCreated(const wire::ObjectCreated& m);
  void OnError(const wire::Error& m);
  // Moves to the server that has a room for the join random in progress.
  void FollowRedirect(const wire::Redirect& m);
  void SendMessage(const wire::Message& message);
  // The connection is gone, for this cause: tells the game and forgets the room.
  void Lost(ConnectFailure cause, const std::string& reason);
  void ForgetSession();

  std::unique_ptr<Transport> transport_;
  std::unique_ptr<ClientClock> owned_clock_;
  const ClientClock& clock_;
  RoomClientSettings settings_;
  ClockSync sync_;
  bool open_ = false;
  double connect_started_ = 0;
  double last_heard_ = 0;
  double last_ping_ = 0;
  bool creating_room_ = false;
  // The request id of the join random room or create room waiting for its answer; an error
  // that carries it refuses that request.
  std::uint32_t joining_request_ = 0;
  bool user_limit_ = false;
  bool refused_ = false;
  bool warned_plain_ = false;
  bool paused_ = false;
  double paused_at_ = 0;
  bool redirected_ = false;  // hello again, then the join random, on the new server
  int redirects_ = 0;        // followed for the join in progress
  std::uint32_t links_ = 0;  // transports opened: events of an older one are stale
  std::uint32_t next_request_ = 1;
  std::map<std::uint32_t, Pending> pending_;
};

}  // namespace bs::net
