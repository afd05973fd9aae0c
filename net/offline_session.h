#pragma once
// The room without a server, for the tutorial, the campaign levels and tests that need no
// peers: this peer is every player of its room of one. Rooms, remote calls, networked creation
// and master queries all work here at once, the local player is master and owns everything,
// and the network time is the World's clock.

#include "net/network_session.h"
#include "net/wire/messages.h"

namespace bs::net {

class OfflineSession : public NetworkSession {
 public:
  bool Connect(std::string_view game_version) override;
  void Disconnect() override {}
  bool connected() const override { return true; }

  bool JoinRandomRoom() override;
  bool CreateRoom(const RoomOptions& options) override;
  void LeaveRoom() override {}
  bool CloseRoom() override { return true; }

  bool isMasterClient() const override { return true; }
  bool SetMasterClient(std::int32_t actor_id) override;
  bool Controls(const NetworkView&) const override { return true; }

  double time() const override;
  int ping() const override { return 0; }
  // An offline battle keeps its room in the background.
  void ApplicationPaused(bool) override {}

  std::int32_t FirstViewIdOfNewObject() override { return next_view_id_; }
  void ObjectCreated(GameObject& object, std::string_view resource, Vec3 position, Quat rotation,
                     int group, bool room_owned, std::uint8_t view_count) override;
  void ObjectRemoved(GameObject&, std::int32_t) override {}

  void Send(NetworkView& view, std::string_view method, RpcTarget target, const NetPlayer* player,
            bool secure, std::vector<wire::Value> args) override;

  void Frame() override {}

 private:
  void EnterRoom(std::int32_t max_players);

  std::int32_t next_view_id_ = wire::kFirstCreatedViewId;
};

}  // namespace bs::net
