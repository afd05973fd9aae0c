#pragma once
// The networking service with no server: rooms, remote calls, networked creation and master
// queries all work on this peer alone, and the local player is master. For the tutorial, the
// campaign levels and tests that need no peers. Switching offline mode off leaves it with
// nothing to connect to: a connection attempt then fails as unreachable.

#include "net/network_service.h"

namespace bs::net {

class OfflineNetwork : public NetworkService {
 public:
  OfflineNetwork() = default;

  void OnAttach() override;

 protected:
  bool OnlineConnect() override;
  void OnlineDisconnect() override {}
  bool OnlineJoinRandom() override { return false; }
  bool OnlineCreateRoom(const RoomOptions&) override { return false; }
  bool OnlineLeaveRoom() override { return true; }
  bool OnlineCloseRoom() override { return false; }
  bool OnlineSetMaster(std::int32_t) override { return false; }
  double OnlineTime() const override;
  int OnlinePing() const override { return 0; }
  void OnlineCreate(GameObject&, std::string_view, Vec3, Quat, int, bool, std::uint8_t) override {}
  void OnlineRemove(GameObject&, std::int32_t) override {}
  void OnlineSend(NetworkView&, std::string_view, RpcTarget, const NetPlayer*, bool,
                  std::vector<wire::Value>) override {}
};

}  // namespace bs::net
