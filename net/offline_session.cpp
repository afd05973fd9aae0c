#include "net/offline_session.h"

#include <string>

#include "engine/core/world.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs::net {

namespace {

// The local player's actor id in its offline room; it is the room's master too.
constexpr std::int32_t kOfflineActor = 1;

}  // namespace

bool OfflineSession::Connect(std::string_view game_version) {
  NetworkService& s = service();
  s.SetGameVersion(game_version);
  if (s.state() == NetworkService::State::kDisconnected) {
    s.SetState(NetworkService::State::kInLobby);
  }
  s.Raise([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
  return true;
}

bool OfflineSession::JoinRandomRoom() {
  // Offline there is no other room: a random join enters a room of one's own.
  EnterRoom(1);
  service().Raise([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
  return true;
}

bool OfflineSession::CreateRoom(const RoomOptions& options) {
  EnterRoom(options.max_players);
  service().Raise([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
  service().Raise([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
  return true;
}

void OfflineSession::EnterRoom(std::int32_t max_players) {
  next_view_id_ = wire::kFirstCreatedViewId;
  service().EnterRoom(kOfflineActor, "offline room", max_players, kOfflineActor, {});
}

bool OfflineSession::SetMasterClient(std::int32_t actor_id) {
  return actor_id == service().localActor();
}

double OfflineSession::time() const {
  return service().world().time().unscaledTimeAsDouble();
}

void OfflineSession::ObjectCreated(GameObject&, std::string_view, Vec3, Quat, int, bool,
                                   std::uint8_t view_count) {
  next_view_id_ += view_count;
}

void OfflineSession::Send(NetworkView& view, std::string_view method, RpcTarget target,
                          const NetPlayer* player, bool, std::vector<wire::Value> args) {
  // Every peer of an offline room is this one: "all" and "all via server" run here at once.
  bool here =
      player != nullptr ? player->actor_id == service().localActor() : target != RpcTarget::kOthers;
  if (here) {
    view.Receive(std::string(method), args,
                 MessageInfo{service().player(), service().time(), view.viewID()});
  }
}

}  // namespace bs::net
