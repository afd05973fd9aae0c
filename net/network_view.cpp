/*
 * Keeps a view's identity and carries remote calls between an object's components and the World's
 * network service. Outgoing calls pass through Send to that service; incoming ones reach Receive,
 * which runs the handlers stored under the method name. A scene view registers with the service
 * when its id is set on an active object, and from Awake; OnDestroy has the service forget the
 * view.
 */
#include "net/network_view.h"

#include <exception>

#include "engine/core/world.h"
#include "net/network_service.h"
#include "net/wire/messages.h"

namespace bs::net {

void NetworkView::SetSceneViewId(std::int32_t id) {
  if (id <= 0 || id >= wire::kFirstCreatedViewId) {
    world().log().Error("network: scene view id " + std::to_string(id) + " on " + name() +
                        " is outside 1.." + std::to_string(wire::kFirstCreatedViewId - 1));
    return;
  }
  // Must come before view_id_ changes, so that ForgetView still sees the view under its old id.
  if (NetworkService* s = service(); s != nullptr && scene_view_) s->ForgetView(*this);
  view_id_ = id;
  owner_ = wire::kRoomOwner;
  scene_view_ = true;
  // On an inactive object the id is only stored here; Awake registers the view later.
  if (isActiveAndEnabled() || gameObject().activeInHierarchy()) {
    if (NetworkService* s = service()) s->RegisterSceneView(*this);
  }
}

bool NetworkView::isRoomObject() const {
  return !scene_view_ && owner_ == wire::kRoomOwner;
}

bool NetworkView::isMine() const {
  NetworkService* s = service();
  return s != nullptr && s->Controls(*this);
}

// With no service, or an owner the service cannot find, the result still carries owner_, with an
// empty name.
NetPlayer NetworkView::owner() const {
  NetworkService* s = service();
  if (s != nullptr) {
    if (auto p = s->FindPlayer(owner_)) return *p;
  }
  return NetPlayer{owner_, "", false};
}

void NetworkView::AddHandler(std::string method, Component& component, RemoteInvoker invoke) {
  handlers_.emplace(std::move(method),
                    Handler{component.instanceId(), component.TypeName(), std::move(invoke)});
}

bool NetworkView::Receive(const std::string& method, const std::vector<wire::Value>& args,
                          const MessageInfo& info) {
  auto [first, last] = handlers_.equal_range(method);
  if (first == last) {
    world().log().Warn("network: no handler for call \"" + method + "\" on view " +
                       std::to_string(view_id_) + " (" + name() + "); dropped");
    return false;
  }
  // Handlers may register or destroy while they run: work on a copy of this name's handlers.
  std::vector<Handler> handlers;
  for (auto it = first; it != last; ++it) handlers.push_back(it->second);
  bool ran = false;
  for (const Handler& h : handlers) {
    // An earlier handler in this loop may have destroyed the component, so its id is looked up
    // again before each invoke.
    if (world().FindComponentById(h.component_id) == nullptr) continue;
    try {
      // An empty string means the call ran. If the first of two handlers reports a problem and the
      // second runs, one warning is logged and the result is true. An exception is logged, does
      // not count as a run, and leaves the remaining handlers their turn.
      std::string problem = h.invoke(args, info);
      if (problem.empty()) {
        ran = true;
      } else {
        world().log().Warn("network: call \"" + method + "\" on view " + std::to_string(view_id_) +
                           " for " + h.component_type + ": " + problem + "; dropped");
      }
    } catch (const std::exception& e) {
      world().log().Error("network: call \"" + method + "\" on view " + std::to_string(view_id_) +
                          " failed in " + h.component_type + ": " + e.what());
    }
  }
  return ran;
}

void NetworkView::Send(std::string_view method, RpcTarget target, const NetPlayer* player,
                       bool secure, std::vector<wire::Value> args) {
  NetworkService* s = service();
  if (s == nullptr) {
    world().log().Error("network: call \"" + std::string(method) + "\" with no network service");
    return;
  }
  s->SendFromView(*this, method, target, player, secure, std::move(args));
}

NetworkService* NetworkView::service() const {
  return world().FindSystem<NetworkService>();
}

void NetworkView::Awake() {
  if (!scene_view_) return;
  if (NetworkService* s = service()) s->RegisterSceneView(*this);
}

void NetworkView::OnDestroy() {
  if (NetworkService* s = service()) s->ForgetView(*this);
}

}  // namespace bs::net
