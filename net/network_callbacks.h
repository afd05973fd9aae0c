#pragma once
// The networking events a component can take: a component that also derives from
// NetworkCallbacks gets them on the World's main thread, between frames, on every active object
// of the scene. Every hook does nothing unless overridden.

#include <string>

#include "net/connect_failure.h"
#include "net/net_player.h"

namespace bs::net {

class NetworkCallbacks {
 public:
  virtual ~NetworkCallbacks() = default;

  virtual void OnJoinedLobby() {}
  virtual void OnRandomJoinFailed(const std::string& /*reason*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(const std::string& /*reason*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerJoined(const NetPlayer& /*player*/) {}
  virtual void OnPlayerLeft(const NetPlayer& /*player*/) {}
  virtual void OnMasterClientChanged(const NetPlayer& /*new_master*/) {}
  virtual void OnFailedToConnect(ConnectFailure /*cause*/) {}
  virtual void OnDisconnected() {}
  virtual void OnUserLimitReached() {}
};

}  // namespace bs::net
