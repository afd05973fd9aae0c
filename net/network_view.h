#pragma once
// The networked identity of an object: a view id that is the same on every peer of the room,
// the owner, whether this peer controls it, and the remote-call handlers of the object's
// components. Scene views (a scene's scripts object) get a fixed id below
// wire::kFirstCreatedViewId from their scene builder and exist from the start; the views of
// networked objects get theirs from the service when the object is created.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "net/net_player.h"
#include "net/remote_args.h"
#include "net/remote_handler.h"
#include "net/rpc_target.h"
#include "net/wire/value.h"

namespace bs::net {

class NetworkService;

class NetworkView : public Component {
 public:
  // 0 until the service hands out the id of a newly created object.
  std::int32_t viewID() const { return view_id_; }
  // For scene builders: a fixed id from 1 to wire::kFirstCreatedViewId - 1.
  void SetSceneViewId(std::int32_t id);
  bool isSceneView() const { return scene_view_; }
  // The owner's actor id; wire::kRoomOwner for room objects and scene views.
  std::int32_t ownerId() const { return owner_; }
  bool isRoomObject() const;
  // Whether this peer controls the object: the owner, or the master client for room objects,
  // scene views and objects whose owner has left.
  bool isMine() const;
  // The owner as a player of the room; actor id 0 when the room owns it.
  NetPlayer owner() const;
  // The resource name the object was created from; empty for scene views.
  const std::string& resource() const { return resource_; }

  // Registers a handler for remote calls of this name on this object. Parameters are int,
  // float, double, bool, std::string, std::vector<int>, Vec3 or Quat, and optionally a trailing
  // MessageInfo. Several components may handle the same name; each runs.
  template <class C, class B, class... A>
  void RegisterRemote(std::string method, C* component, void (B::*handler)(A...)) {
    AddHandler(std::move(method), *component, MakeRemoteInvoker(component, handler));
  }

  // Sends a remote call of this name to a target group.
  template <class... Args>
  void RPC(std::string_view method, RpcTarget target, bool secure, const Args&... args) {
    Send(method, target, nullptr, secure, {ToRemoteValue(args)...});
  }
  // Sends a remote call of this name to one player.
  template <class... Args>
  void RPC(std::string_view method, const NetPlayer& player, bool secure, const Args&... args) {
    Send(method, RpcTarget::kOthers, &player, secure, {ToRemoteValue(args)...});
  }
  void SendValues(std::string_view method, RpcTarget target, bool secure,
                  std::vector<wire::Value> args) {
    Send(method, target, nullptr, secure, std::move(args));
  }
  void SendValues(std::string_view method, const NetPlayer& player, bool secure,
                  std::vector<wire::Value> args) {
    Send(method, RpcTarget::kOthers, &player, secure, std::move(args));
  }

  // Runs a received call on the handlers of that name. A call that no handler takes, or whose
  // arguments do not fit, is logged and dropped; returns whether any handler ran.
  bool Receive(const std::string& method, const std::vector<wire::Value>& args,
               const MessageInfo& info);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NetworkService;

  struct Handler {
    std::uint64_t component_id = 0;
    std::string component_type;
    RemoteInvoker invoke;
  };

  void AddHandler(std::string method, Component& component, RemoteInvoker invoke);
  void Send(std::string_view method, RpcTarget target, const NetPlayer* player, bool secure,
            std::vector<wire::Value> args);
  NetworkService* service() const;

  std::int32_t view_id_ = 0;
  std::int32_t owner_ = 0;
  bool scene_view_ = false;
  std::string resource_;
  std::multimap<std::string, Handler, std::less<>> handlers_;
};

}  // namespace bs::net
