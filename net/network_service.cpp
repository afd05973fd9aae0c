/*
 * Checks game requests against the connection state, passes them to the current session, offline
 * or room-backed, and keeps the tables of players, views and networked objects. New objects go
 * through Build, which assigns view ids and owner before Awake. An object whose ids are not known
 * yet waits in unbound_ until BindViews moves it to objects_. Callbacks are queued by Raise and
 * run from OnFrameBegin, after the session has had its turn. ExitRoom is the shared way out of a
 * room: it destroys the objects and clears the player and room data.
 */
#include "net/network_service.h"

#include <algorithm>
#include <exception>

#include "engine/core/world.h"
#include "net/network_view.h"
#include "net/offline_session.h"

namespace bs::net {

namespace {

// Callbacks that raise callbacks run in the same frame; a chain this long is a loop.
constexpr int kMaxCallbackRounds = 64;

}  // namespace

NetworkService::NetworkService() : NetworkService(nullptr) {}

NetworkService::NetworkService(std::unique_ptr<NetworkSession> room_session)
    : offline_session_(std::make_unique<OfflineSession>()), room_session_(std::move(room_session)) {
  // Both sessions get their way back to this service here, whichever of them is current, since
  // SetOfflineMode can switch between them later.
  offline_session_->service_ = this;
  if (room_session_ != nullptr) room_session_->service_ = this;
  session_ = room_session_ != nullptr ? room_session_.get() : offline_session_.get();
  // Offline play has no connection step, so rooms can be created or joined straight away.
  if (offlineMode()) state_ = State::kInLobby;
}

NetworkService::~NetworkService() = default;

bool NetworkService::ConnectUsingSettings(std::string_view game_version) {
  if (game_version.empty()) {
    world().log().Error("network: connecting needs a game version string");
    return false;
  }
  return session_->Connect(game_version);
}

void NetworkService::Disconnect() {
  if (state_ == State::kDisconnected) return;
  // The session is told first, while the room's players and objects are still recorded.
  session_->Disconnect();
  ExitRoom();
  // ExitRoom puts a joined or joining state back to the lobby; this takes it the rest of the way.
  state_ = State::kDisconnected;
  last_failure_ = ConnectFailure::kClosedByClient;
  Raise([](NetworkCallbacks& c) { c.OnDisconnected(); });
}

bool NetworkService::connected() const {
  return session_->connected();
}

bool NetworkService::SetOfflineMode(bool offline) {
  if (offline == offlineMode()) return true;
  // The two directions differ: going offline demands a disconnected service, while going online
  // may start in an offline room, which ExitRoom then tears down.
  if (offline) {
    if (state_ != State::kDisconnected) {
      world().log().Error("network: offline mode cannot start while connected");
      return false;
    }
    session_ = offline_session_.get();
    state_ = State::kInLobby;
    return true;
  }
  if (room_session_ == nullptr) {
    world().log().Error("network: this World has no server to connect to");
    return false;
  }
  ExitRoom();
  session_ = room_session_.get();
  state_ = State::kDisconnected;
  return true;
}

bool NetworkService::JoinRandomRoom() {
  if (state_ != State::kInLobby) {
    world().log().Warn("network: joining a room needs the lobby");
    return false;
  }
  return session_->JoinRandomRoom();
}

bool NetworkService::CreateRoom(const RoomOptions& options) {
  if (state_ != State::kInLobby) {
    world().log().Warn("network: creating a room needs the lobby");
    return false;
  }
  // Zero passes this check and reaches the session as it is.
  if (options.max_players < 0) {
    world().log().Error("network: a room cannot hold fewer than 0 players");
    return false;
  }
  return session_->CreateRoom(options);
}

bool NetworkService::LeaveRoom() {
  if (state_ != State::kInRoom) return false;
  session_->LeaveRoom();
  ExitRoom();
  state_ = State::kInLobby;
  // The callback is queued, so listeners run from DrainPosted and not inside this call.
  Raise([](NetworkCallbacks& c) { c.OnLeftRoom(); });
  return true;
}

bool NetworkService::CloseRoom() {
  if (state_ != State::kInRoom || !isMasterClient()) {
    world().log().Warn("network: only the master client closes its room");
    return false;
  }
  return session_->CloseRoom();
}

NetPlayer NetworkService::player() const {
  // In a room the name listed in players_ wins over player_name_. After ExitRoom the list is empty
  // and the actor id is 0, so player_name_ is returned.
  NetPlayer p{local_actor_, player_name_, true};
  auto it = players_.find(local_actor_);
  if (it != players_.end()) p.name = it->second;
  return p;
}

std::optional<NetPlayer> NetworkService::FindPlayer(std::int32_t actor_id) const {
  auto it = players_.find(actor_id);
  if (it == players_.end()) return std::nullopt;
  return NetPlayer{it->first, it->second, it->first == local_actor_};
}

std::vector<NetPlayer> NetworkService::playerList() const {
  std::vector<NetPlayer> list;
  for (const auto& [id, name] : players_) list.push_back({id, name, id == local_actor_});
  return list;
}

std::vector<NetPlayer> NetworkService::otherPlayers() const {
  std::vector<NetPlayer> list;
  for (const auto& [id, name] : players_) {
    if (id != local_actor_) list.push_back({id, name, false});
  }
  return list;
}

bool NetworkService::isMasterClient() const {
  // The answer comes from the session, not from comparing master_actor_ with local_actor_, which
  // is what masterClient and SetMasterClient go by.
  return session_->isMasterClient();
}

std::optional<NetPlayer> NetworkService::masterClient() const {
  return FindPlayer(master_actor_);
}

bool NetworkService::SetMasterClient(const NetPlayer& target) {
  if (state_ != State::kInRoom || players_.count(target.actor_id) == 0) return false;
  // The master may name anyone in the room; another player may name only itself. With master 1 and
  // local player 3, target 3 goes to the session and target 2 is refused. master_actor_ itself
  // changes in ChangeMaster.
  if (master_actor_ != local_actor_ && target.actor_id != local_actor_) return false;
  return session_->SetMasterClient(target.actor_id);
}

double NetworkService::time() const {
  return session_->time();
}

int NetworkService::GetPing() const {
  return session_->ping();
}

void NetworkService::ApplicationPaused(bool paused) {
  session_->ApplicationPaused(paused);
}

GameObject* NetworkService::Instantiate(std::string_view resource, Vec3 position, Quat rotation,
                                        int group) {
  return Create(resource, position, rotation, group, false);
}

GameObject* NetworkService::InstantiateRoomObject(std::string_view resource, Vec3 position,
                                                  Quat rotation, int group) {
  return Create(resource, position, rotation, group, true);
}

GameObject* NetworkService::Create(std::string_view resource, Vec3 position, Quat rotation,
                                   int group, bool room_owned) {
  if (state_ != State::kInRoom) {
    world().log().Error("network: creating " + std::string(resource) + " needs a room");
    return nullptr;
  }
  if (room_owned && !isMasterClient()) {
    world().log().Error("network: only the master client creates room objects");
    return nullptr;
  }
  std::int32_t owner = room_owned ? wire::kRoomOwner : local_actor_;
  // Zero means the session has no ids to give yet. The object then exists with unnumbered views,
  // which receive no calls by id until BindViews runs.
  std::int32_t first_view_id = session_->FirstViewIdOfNewObject();
  std::uint8_t count = 0;
  GameObject* object = Build(resource, position, rotation, first_view_id, owner, &count);
  if (object == nullptr) return nullptr;
  if (first_view_id != 0) {
    objects_[first_view_id] = NetObject{object, first_view_id, count, owner};
  } else {
    unbound_.push_back(NetObject{object, 0, count, owner});
  }
  // Comes after the record is stored, so a BindViews call made during it finds the object in
  // unbound_ along with its view count.
  session_->ObjectCreated(*object, resource, position, rotation, group, room_owned, count);
  return object;
}

GameObject* NetworkService::Build(std::string_view resource, Vec3 position, Quat rotation,
                                  std::int32_t first_view_id, std::int32_t owner,
                                  std::uint8_t* view_count) {
  // The outer scope holds back Awake until the views know their ids and owner.
  World::BuildScope scope(world());
  GameObject* root = world().prefabs().Instantiate(resource, position, rotation);
  if (root == nullptr) return nullptr;
  std::vector<NetworkView*> views = ViewsOf(*root);
  // Every networked object needs at least one view to be addressed by, so a prefab without one
  // gets it on the root.
  if (views.empty()) views.push_back(root->AddComponent<NetworkView>());
  // The count is handed on as one byte: 255 still fits, while 256 would wrap to 0.
  if (views.size() > 255) {
    world().log().Error("network: " + std::string(resource) + " has more than 255 views");
    world().Destroy(root);
    return nullptr;
  }
  // Looks the views up again, so one added just above is numbered too.
  AssignViews(*root, first_view_id, owner, std::string(resource));
  *view_count = static_cast<std::uint8_t>(views.size());
  return root;
}

std::vector<NetworkView*> NetworkService::ViewsOf(GameObject& object) const {
  return object.GetComponentsInChildren<NetworkView>(true);
}

void NetworkService::AssignViews(GameObject& object, std::int32_t first_view_id, std::int32_t owner,
                                 const std::string& resource) {
  std::int32_t id = first_view_id;
  for (NetworkView* view : ViewsOf(object)) {
    // Ids run on from the first in the order ViewsOf lists the views: a first id of 2001 and three
    // views give 2001, 2002 and 2003. That order has to match on every client, or a call would
    // reach a different view. A first id of 0 leaves all views at 0 and out of views_.
    view->view_id_ = first_view_id == 0 ? 0 : id++;
    view->owner_ = owner;
    view->scene_view_ = false;
    view->resource_ = resource;
    if (view->view_id_ != 0) views_[view->view_id_] = view;
  }
}

GameObject* NetworkService::SpawnRemoteObject(const std::string& resource, Vec3 position,
                                              Quat rotation, std::int32_t first_view_id,
                                              std::uint8_t view_count, std::int32_t owner) {
  auto existing = objects_.find(first_view_id);
  // A repeated announcement returns the object already built. If that object has since been
  // destroyed, a new one is built and replaces the record.
  if (existing != objects_.end() && existing->second.object) return existing->second.object.get();
  std::uint8_t count = 0;
  GameObject* object = Build(resource, position, rotation, first_view_id, owner, &count);
  if (object == nullptr) {
    world().log().Error("network: cannot build networked object " + resource + " for view " +
                        std::to_string(first_view_id));
    return nullptr;
  }
  // A different number of views is logged but does not stop the spawn; the record keeps the
  // creator's count, which sets the id range that DespawnObject clears.
  if (count != view_count) {
    world().log().Warn("network: " + resource + " has " + std::to_string(count) +
                       " views here and " + std::to_string(view_count) + " on its creator");
  }
  objects_[first_view_id] = NetObject{object, first_view_id, view_count, owner};
  return object;
}

// Gives an object created without ids its final ones, moving its record from unbound_ to objects_
// under the first id.
void NetworkService::BindViews(GameObject& object, std::int32_t first_view_id, std::int32_t owner) {
  auto it = std::find_if(unbound_.begin(), unbound_.end(),
                         [&](const NetObject& o) { return o.object.get() == &object; });
  std::uint8_t count = 1;
  if (it != unbound_.end()) {
    count = it->view_count;
    unbound_.erase(it);
  }
  // Build stored the resource name on the views. It is copied here because AssignViews writes the
  // name to each view again.
  const std::string resource =
      ViewsOf(object).empty() ? std::string() : ViewsOf(object).front()->resource_;
  AssignViews(object, first_view_id, owner, resource);
  objects_[first_view_id] = NetObject{&object, first_view_id, count, owner};
}

void NetworkService::DespawnObject(std::int32_t first_view_id) {
  auto it = objects_.find(first_view_id);
  if (it == objects_.end()) return;
  // Copied out, since erasing the entry would invalidate the iterator while the record is still
  // needed below.
  NetObject record = it->second;
  objects_.erase(it);
  // Calls for its views stop at once, not when the object is freed at the end of the frame.
  for (std::int32_t id = record.first_view_id; id < record.first_view_id + record.view_count;
       ++id) {
    views_.erase(id);
  }
  // The object may already have been destroyed by other means; then clearing the records is all
  // that is left to do.
  if (GameObject* object = record.object.get()) world().Destroy(object);
}

bool NetworkService::Destroy(GameObject* object) {
  if (object == nullptr) return false;
  // Searched by object, not by id, because the caller holds a pointer and an unbound object has no
  // id.
  auto bound = std::find_if(objects_.begin(), objects_.end(),
                            [&](const auto& entry) { return entry.second.object.get() == object; });
  auto unbound = std::find_if(unbound_.begin(), unbound_.end(),
                              [&](const NetObject& o) { return o.object.get() == object; });
  if (bound == objects_.end() && unbound == unbound_.end()) {
    world().log().Warn("network: " + object->name() + " is not a networked object");
    return false;
  }
  std::int32_t owner = bound != objects_.end() ? bound->second.owner : unbound->owner;
  // Besides the owner, the master may remove room-owned objects and those whose owner is no longer
  // in players_, so that objects of departed players can still be cleared away.
  bool allowed = owner == local_actor_ ||
                 (isMasterClient() && (owner == wire::kRoomOwner || players_.count(owner) == 0));
  if (!allowed) {
    world().log().Warn("network: " + object->name() + " belongs to another player");
    return false;
  }
  if (bound != objects_.end()) {
    // DespawnObject erases the entry, so the id is copied first. The session hears of the removal
    // while the object and its record still exist.
    std::int32_t first = bound->first;
    session_->ObjectRemoved(*object, first);
    DespawnObject(first);
  } else {
    unbound_.erase(unbound);
    // The id 0 tells the session that the object was never bound to view ids.
    session_->ObjectRemoved(*object, 0);
    world().Destroy(object);
  }
  return true;
}

std::vector<GameObject*> NetworkService::networkObjects() const {
  std::vector<GameObject*> list;
  for (const auto& [id, record] : objects_) {
    if (GameObject* o = record.object.get()) list.push_back(o);
  }
  for (const NetObject& record : unbound_) {
    // Records can outlast their objects, so those whose object is gone are skipped, here and
    // above.
    if (GameObject* o = record.object.get()) list.push_back(o);
  }
  return list;
}

NetworkView* NetworkService::FindView(std::int32_t view_id) const {
  auto it = views_.find(view_id);
  if (it != views_.end() && it->second) return it->second.get();
  // Scene views use ids from 1 up to just below kFirstCreatedViewId. Ids outside that range skip
  // the search through the whole World below.
  if (view_id <= 0 || view_id >= wire::kFirstCreatedViewId) return nullptr;
  // A scene view that woke before this service was added to the World.
  for (NetworkView* view : world().FindObjectsOfType<NetworkView>(true)) {
    if (view->isSceneView() && view->viewID() == view_id && !view->destroyed()) {
      // Remembered even though the method is const, so that the next lookup of this id needs no
      // search.
      views_[view_id] = view;
      return view;
    }
  }
  return nullptr;
}

bool NetworkService::Controls(const NetworkView& view) const {
  return session_->Controls(view);
}

// The first live view to claim an id keeps it; a second one is logged and left out of views_.
// Registering the same view again changes nothing.
void NetworkService::RegisterSceneView(NetworkView& view) {
  auto it = views_.find(view.view_id_);
  // A view of the scene being unloaded gives its id up to the new scene's.
  if (it != views_.end() && it->second && it->second.get() != &view && !it->second->destroyed()) {
    world().log().Error("network: scene view id " + std::to_string(view.view_id_) +
                        " is taken by " + it->second->name() + "; " + view.name() +
                        " gets no calls");
    return;
  }
  views_[view.view_id_] = &view;
}

void NetworkService::ForgetView(const NetworkView& view) {
  auto it = views_.find(view.view_id_);
  // The id may have passed to another view by now, for example one of the next scene, and that
  // entry has to stay.
  if (it != views_.end() && (!it->second || it->second.get() == &view)) views_.erase(it);
}

void NetworkService::SendFromView(NetworkView& view, std::string_view method, RpcTarget target,
                                  const NetPlayer* player, bool secure,
                                  std::vector<wire::Value> args) {
  session_->Send(view, method, target, player, secure, std::move(args));
}

void NetworkService::DeliverCall(std::int32_t view_id, const std::string& method,
                                 const std::vector<wire::Value>& args, std::int32_t sender,
                                 double send_time) {
  NetworkView* view = FindView(view_id);
  // A call can arrive after DespawnObject has removed its view, so this is logged as information
  // and the call is dropped.
  if (view == nullptr) {
    world().log().Info("network: call \"" + method + "\" for view " + std::to_string(view_id) +
                       ", which is not here, dropped");
    return;
  }
  // A sender who is no longer listed still gets an entry with its actor id and an empty name, so
  // the handler runs either way.
  MessageInfo info{FindPlayer(sender).value_or(NetPlayer{sender, "", sender == local_actor_}),
                   send_time, view_id};
  view->Receive(method, args, info);
}

void NetworkService::EnterRoom(std::int32_t local_actor, std::string room_name,
                               std::int32_t max_players, std::int32_t master,
                               const std::vector<NetPlayer>& players) {
  local_actor_ = local_actor;
  room_name_ = std::move(room_name);
  room_max_players_ = max_players;
  master_actor_ = master;
  // The list is replaced, not merged, so nobody from a previous room stays in it.
  players_.clear();
  for (const NetPlayer& p : players) players_[p.actor_id] = p.name;
  // The local player is added under player_name_ if the given list lacks it, so that lookups of
  // the own actor id succeed.
  if (players_.count(local_actor_) == 0) players_[local_actor_] = player_name_;
  state_ = State::kInRoom;
}

void NetworkService::AddPlayer(const NetPlayer& player) {
  players_[player.actor_id] = player.name;
}

NetPlayer NetworkService::RemovePlayer(std::int32_t actor_id) {
  // The name is taken out before the entry is erased, so the caller can still say who left. An
  // unknown id returns with an empty name.
  NetPlayer gone{actor_id, "", false};
  auto it = players_.find(actor_id);
  if (it != players_.end()) {
    gone.name = it->second;
    players_.erase(it);
  }
  return gone;
}

void NetworkService::ChangeMaster(std::int32_t actor_id) {
  master_actor_ = actor_id;
}

void NetworkService::ExitRoom() {
  // The ids are collected first because DespawnObject erases from objects_, which would break a
  // loop running over it.
  std::vector<std::int32_t> ids;
  for (const auto& [id, record] : objects_) ids.push_back(id);
  for (std::int32_t id : ids) DespawnObject(id);
  for (const NetObject& record : unbound_) {
    if (GameObject* object = record.object.get()) world().Destroy(object);
  }
  unbound_.clear();
  players_.clear();
  local_actor_ = 0;
  master_actor_ = 0;
  room_name_.clear();
  room_max_players_ = 0;
  // Other states stay as they are, so a service that is already disconnected does not move to the
  // lobby.
  if (state_ == State::kInRoom || state_ == State::kJoining) state_ = State::kInLobby;
}

void NetworkService::Raise(std::function<void(NetworkCallbacks&)> callback) {
  posted_.push_back(std::move(callback));
}

void NetworkService::RaiseNow(const std::function<void(NetworkCallbacks&)>& callback) {
  for (NetworkCallbacks* target : world().FindObjectsOfType<NetworkCallbacks>()) {
    // Caught per target, so one failing listener does not keep the callback from the rest.
    // Exceptions not derived from std::exception pass through.
    try {
      callback(*target);
    } catch (const std::exception& e) {
      world().log().Error(std::string("network: a callback failed: ") + e.what());
    }
  }
}

void NetworkService::DrainPosted() {
  for (int round = 0; round < kMaxCallbackRounds && !posted_.empty(); ++round) {
    // Swapped out because a callback may call Raise, which would grow posted_ while it is being
    // walked. What it adds runs in the next round; after the last round the remainder waits for
    // the next frame.
    std::vector<std::function<void(NetworkCallbacks&)>> batch;
    batch.swap(posted_);
    for (const auto& callback : batch) RaiseNow(callback);
  }
}

void NetworkService::OnFrameBegin() {
  // The session goes first, so callbacks it raises during Frame reach listeners in the same frame.
  session_->Frame();
  DrainPosted();
}

}  // namespace bs::net
