/*
 * Runs the client's side of a room connection as a state machine whose state lives in the
 * NetworkService. Frame polls the transport, HandleEvent decodes the frames and HandleMessage
 * applies each message to the service, which then tells the game through callbacks. Joins, room
 * creations and object creations take ids from one counter, which tie a later answer or error to
 * its request. A created object waits in pending_ with the calls made on it until the server sends
 * its view ids. A connection that fails or times out ends in Lost.
 */
#include "net/room_session.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/world.h"
#include "net/network_service.h"
#include "net/wire/codec.h"

namespace bs::net {

namespace {

// Errors after which the server closes the connection: the close that follows is a refusal.
bool ClosesConnection(wire::ErrorCode code) {
  switch (code) {
    case wire::ErrorCode::kMalformedFrame:
    case wire::ErrorCode::kFrameTooLarge:
    case wire::ErrorCode::kUnknownOperation:
    case wire::ErrorCode::kProtocolVersion:
    case wire::ErrorCode::kHelloExpected:
    case wire::ErrorCode::kHelloTimeout:
    case wire::ErrorCode::kIdleTimeout:
    case wire::ErrorCode::kFlood:
    case wire::ErrorCode::kSlowReader:
    case wire::ErrorCode::kShuttingDown:
    case wire::ErrorCode::kServerFull:
      return true;
    default:
      return false;
  }
}

wire::Vec3 ToWire(Vec3 v) {
  return {v.x, v.y, v.z};
}
wire::Quat ToWire(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Vec3 FromWire(wire::Vec3 v) {
  return {v.x, v.y, v.z};
}
Quat FromWire(wire::Quat q) {
  return {q.x, q.y, q.z, q.w};
}

}  // namespace

using State = NetworkService::State;

// The clock is only referenced, so it must outlive the session.
RoomSession::RoomSession(std::unique_ptr<Transport> transport, const ClientClock& clock,
                         RoomClientSettings settings)
    : transport_(std::move(transport)), clock_(clock), settings_(settings) {}

// clock_ refers to the object that owned_clock_ holds. This works because the class declares
// owned_clock_ before clock_ and members are initialized in that order; with the declarations
// swapped, owned_clock_ would be read before it is set.
RoomSession::RoomSession(std::unique_ptr<Transport> transport, std::unique_ptr<ClientClock> clock,
                         RoomClientSettings settings)
    : transport_(std::move(transport)),
      owned_clock_(std::move(clock)),
      clock_(*owned_clock_),
      settings_(settings) {}

RoomSession::~RoomSession() {
  if (open_) transport_->Close();
}

// Starts a connection and returns at once: true means an attempt began. The state stays
// kConnecting until Frame handles the server's LobbyJoined or the attempt ends.
bool RoomSession::Connect(std::string_view game_version) {
  NetworkService& s = service();
  if (s.state() != State::kDisconnected) {
    s.world().log().Warn("network: already connected");
    return false;
  }
  s.SetGameVersion(game_version);
  s.SetFailure(ConnectFailure::kNone);
  ForgetSession();
  connect_started_ = clock_.Now();
  last_heard_ = connect_started_;
  transport_->Open();
  s.SetState(State::kConnecting);
  return true;
}

void RoomSession::Disconnect() {
  // Called whether or not open_ is set, since the link may still be opening.
  transport_->Close();
  open_ = false;
  ForgetSession();
}

bool RoomSession::connected() const {
  State state = service().state();
  return state != State::kDisconnected && state != State::kConnecting;
}

// Resets what belongs to one connection. next_request_ and links_ keep counting, so new requests
// do not reuse an earlier session's numbers and Frame can still tell that the link changed.
void RoomSession::ForgetSession() {
  pending_.clear();
  redirected_ = false;
  redirects_ = 0;
  creating_room_ = false;
  joining_request_ = 0;
  user_limit_ = false;
  refused_ = false;
  warned_plain_ = false;
  paused_ = false;
  sync_.Reset();
}

// The state becomes kJoining right after sending; the answer comes later as RoomJoined, Redirect,
// RandomJoinFailed or an Error that carries joining_request_.
bool RoomSession::JoinRandomRoom() {
  creating_room_ = false;
  joining_request_ = next_request_++;
  SendMessage(wire::JoinRandomRoom{joining_request_});
  service().SetState(State::kJoining);
  return true;
}

bool RoomSession::CreateRoom(const RoomOptions& options) {
  creating_room_ = true;
  wire::CreateRoom m;
  m.max_players = options.max_players;
  m.visible = options.visible;
  m.clean_up_on_leave = options.clean_up_on_leave;
  // One id goes into both the message and joining_request_, so OnError can tell a refusal of this
  // request from one of an older request.
  m.request_id = joining_request_ = next_request_++;
  SendMessage(m);
  service().SetState(State::kJoining);
  return true;
}

void RoomSession::LeaveRoom() {
  SendMessage(wire::LeaveRoom{});
  pending_.clear();
}

bool RoomSession::CloseRoom() {
  SendMessage(wire::CloseRoom{});
  return true;
}

bool RoomSession::isMasterClient() const {
  const NetworkService& s = service();
  return s.inRoom() && s.masterActor() == s.localActor();
}

bool RoomSession::SetMasterClient(std::int32_t actor_id) {
  SendMessage(wire::RequestMaster{actor_id});
  return true;
}

// With players 1 (the master) and 2 in the room, player 2 controls the views owned by 2, and
// player 1 controls its own, the room's and those of a departed player 3.
bool RoomSession::Controls(const NetworkView& view) const {
  const NetworkService& s = service();
  if (!s.inRoom()) return false;
  bool master = s.masterActor() == s.localActor();
  if (view.ownerId() == wire::kRoomOwner) return master;
  if (view.ownerId() == s.localActor()) return true;
  // A departed player's objects that stayed in the room are the master's to run.
  return s.players_.count(view.ownerId()) == 0 && master;
}

double RoomSession::time() const {
  return sync_.NetworkTime(clock_.Now());
}

// The round trip is in seconds: 0.0426 becomes 42.6 and rounds to 43 milliseconds.
int RoomSession::ping() const {
  return static_cast<int>(std::lround(sync_.roundTrip() * 1000.0));
}

void RoomSession::ObjectCreated(GameObject& object, std::string_view resource, Vec3 position,
                                Quat rotation, int group, bool room_owned,
                                std::uint8_t view_count) {
  wire::CreateObject m;
  m.request_id = next_request_++;
  m.resource = std::string(resource);
  m.position = ToWire(position);
  m.rotation = ToWire(rotation);
  m.group = group;
  m.room_owned = room_owned;
  m.view_count = view_count;
  pending_[m.request_id] = Pending{&object, false, {}};
  SendMessage(m);
}

void RoomSession::ObjectRemoved(GameObject& object, std::int32_t first_view_id) {
  if (first_view_id != 0) {
    SendMessage(wire::RemoveObject{first_view_id});
    return;
  }
  // Without ids there is nothing to name in a message yet. The entry is marked, not erased: if it
  // were gone, OnObjectCreated would take the late answer for someone else's object and spawn it
  // again.
  for (auto& [id, pending] : pending_) {
    if (pending.object.get() == &object) pending.removed = true;
  }
}

// A non-null player overrides target: the call goes to that actor alone, even with kAll, and is
// not run here first.
void RoomSession::Send(NetworkView& view, std::string_view method, RpcTarget target,
                       const NetPlayer* player, bool secure, std::vector<wire::Value> args) {
  NetworkService& s = service();
  if (!s.inRoom()) {
    s.world().log().Warn("network: call \"" + std::string(method) + "\" outside a room dropped");
    return;
  }
  if (player == nullptr && target == RpcTarget::kAll) {
    // The sender runs a call to all at once; the others get it through the server.
    view.Receive(std::string(method), args, MessageInfo{s.player(), time(), view.viewID()});
    target = RpcTarget::kOthers;
  }
  wire::RemoteCall call;
  call.view_id = view.viewID();
  call.method = std::string(method);
  call.target = player != nullptr                    ? wire::CallTarget::kPlayer
                : target == RpcTarget::kAllViaServer ? wire::CallTarget::kAllViaServer
                                                     : wire::CallTarget::kOthers;
  call.target_actor = player != nullptr ? player->actor_id : 0;
  call.secure = secure;
  call.send_time = time();
  call.args = std::move(args);
  if (secure && !transport_->confidential() && !warned_plain_) {
    warned_plain_ = true;
    s.world().log().Warn(
        "network: this connection is not encrypted; secure calls travel in the clear");
  }
  if (call.view_id == 0) {
    // The object's ids are on their way: the call follows its creation.
    GameObject* root = &view.gameObject();
    while (root->transform().parent() != nullptr) root = &root->transform().parent()->gameObject();
    // The lookup compares against the topmost object, so a view on a child finds the entry of the
    // object that was created.
    for (auto& [id, pending] : pending_) {
      if (pending.object.get() == root) {
        // The call keeps its send_time, so receivers see when it was made, not when the ids
        // arrived.
        pending.calls.emplace_back(&view, std::move(call));
        return;
      }
    }
    s.world().log().Warn("network: call \"" + call.method + "\" on a view without id dropped");
    return;
  }
  SendMessage(call);
}

void RoomSession::SendMessage(const wire::Message& message) {
  // Messages are dropped silently while the link is not open; the caller gets no sign of it.
  if (!open_) return;
  transport_->Send(wire::Encode(message));
}

void RoomSession::ApplicationPaused(bool paused) {
  NetworkService& s = service();
  if (paused) {
    paused_ = true;
    paused_at_ = clock_.Now();
    return;
  }
  // Checked on return because Frame may not have run in the background; Frame makes the same check
  // for apps that keep running. A timeout of 0 or less turns it off. With a timeout of 60 and a
  // pause at 100, a return at 160 ends the connection.
  bool expired =
      paused_ && s.backgroundTimeout() > 0 && clock_.Now() - paused_at_ >= s.backgroundTimeout();
  paused_ = false;
  if (expired && s.state() != State::kDisconnected) {
    Lost(ConnectFailure::kBackgroundTimeout, "the app stayed in the background");
  }
}

void RoomSession::Frame() {
  NetworkService& s = service();
  std::uint32_t link = links_;
  for (TransportEvent& event : transport_->Poll()) {
    // An event, or a callback it raised, may end the session or replace the transport; the rest of
    // the batch would then belong to a dead link.
    if (s.state() == State::kDisconnected || links_ != link) break;
    HandleEvent(event);
    s.DrainPosted();
  }
  if (s.state() == State::kDisconnected) return;
  double now = clock_.Now();
  if (paused_ && s.backgroundTimeout() > 0 && now - paused_at_ >= s.backgroundTimeout()) {
    Lost(ConnectFailure::kBackgroundTimeout, "the app stayed in the background");
    return;
  }
  // Pings and the answer timeout start once the lobby is reached; until then connect_timeout_s
  // covers both the opening of the link and the server's greeting.
  if (s.state() == State::kConnecting) {
    if (now - connect_started_ > settings_.connect_timeout_s) {
      Lost(ConnectFailure::kTimeout, "no answer from the server");
    }
    return;
  }
  if (now - last_heard_ > settings_.answer_timeout_s) {
    Lost(ConnectFailure::kTimeout, "the server stopped answering");
    return;
  }
  if (now - last_ping_ >= settings_.ping_interval_s) {
    last_ping_ = now;
    SendMessage(wire::Ping{now});
  }
}

void RoomSession::HandleEvent(TransportEvent& event) {
  NetworkService& s = service();
  switch (event.kind) {
    case TransportEvent::Kind::kOpened: {
      // Set before the hello, which SendMessage would drop otherwise.
      open_ = true;
      last_heard_ = clock_.Now();
      wire::Hello hello;
      hello.app_version = s.gameVersion();
      hello.player_name = s.playerName();
      SendMessage(hello);
      return;
    }
    case TransportEvent::Kind::kFrame: {
      // Renewed before decoding, so even an unreadable frame proves the server alive; such a frame
      // is skipped and the connection goes on.
      last_heard_ = clock_.Now();
      wire::DecodeResult decoded = wire::Decode(event.frame);
      if (!wire::Ok(decoded)) {
        s.world().log().Warn("network: unreadable message from the server: " +
                             std::get<wire::DecodeError>(decoded).reason);
        return;
      }
      HandleMessage(std::get<wire::Message>(decoded));
      return;
    }
    case TransportEvent::Kind::kClosed: {
      open_ = false;
      // The first match wins. user_limit_ and refused_ come from messages handled before the
      // close, so a server that sends UserLimitReached and then an Error that sets refused_ still
      // gives kServerFull. was_open comes last and parts a server never reached from a connection
      // that broke.
      ConnectFailure cause = event.bad_address        ? ConnectFailure::kInvalidAddress
                             : event.refused_insecure ? ConnectFailure::kInsecureAddress
                             : event.untrusted        ? ConnectFailure::kUntrustedServer
                             : user_limit_            ? ConnectFailure::kServerFull
                             : refused_               ? ConnectFailure::kRefused
                             : !event.was_open        ? ConnectFailure::kUnreachable
                                                      : ConnectFailure::kLostConnection;
      Lost(cause, event.reason);
      return;
    }
  }
}

void RoomSession::Lost(ConnectFailure cause, const std::string& reason) {
  NetworkService& s = service();
  if (open_) transport_->Close();
  // ExitRoom runs after this, so messages it might lead to are dropped instead of sent on a dead
  // link.
  open_ = false;
  State was = s.state();
  s.world().log().Info(std::string("network: connection ended: ") + ConnectFailureName(cause) +
                       (reason.empty() ? "" : " (" + reason + ")"));
  s.ExitRoom();
  ForgetSession();
  // State and failure are set before the callback is raised, so it can read both and may call
  // Connect again at once.
  s.SetState(State::kDisconnected);
  s.SetFailure(cause);
  if (was == State::kConnecting) {
    s.Raise([cause](NetworkCallbacks& c) { c.OnFailedToConnect(cause); });
  } else if (was != State::kDisconnected) {
    s.Raise([](NetworkCallbacks& c) { c.OnDisconnected(); });
  }
}

// Messages about a room's players, objects and calls are ignored when inRoom is false, as some may
// still be on their way after the player left.
void RoomSession::HandleMessage(wire::Message& message) {
  NetworkService& s = service();
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, wire::LobbyJoined>) {
          sync_.Seed(m.server_time, clock_.Now());
          // The new server greets like the first, but the state is still kJoining: the join is
          // asked again with a fresh id and the game gets no second OnJoinedLobby.
          if (redirected_) {
            redirected_ = false;
            last_ping_ = clock_.Now();
            SendMessage(wire::Ping{last_ping_});
            joining_request_ = next_request_++;
            SendMessage(wire::JoinRandomRoom{joining_request_});
            return;
          }
          if (s.state() == State::kConnecting) {
            s.SetState(State::kInLobby);
            last_ping_ = clock_.Now();
            SendMessage(wire::Ping{last_ping_});
          }
          if (s.state() == State::kInLobby) s.Raise([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
        } else if constexpr (std::is_same_v<T, wire::Redirect>) {
          FollowRedirect(m);
        } else if constexpr (std::is_same_v<T, wire::RandomJoinFailed>) {
          redirects_ = 0;
          if (s.state() == State::kJoining) s.SetState(State::kInLobby);
          std::string reason = m.reason;
          s.Raise([reason](NetworkCallbacks& c) { c.OnRandomJoinFailed(reason); });
        } else if constexpr (std::is_same_v<T, wire::RoomJoined>) {
          OnRoomJoined(m);
        } else if constexpr (std::is_same_v<T, wire::PlayerJoined>) {
          if (!s.inRoom()) return;
          NetPlayer p{m.player.actor_id, m.player.name, false};
          s.AddPlayer(p);
          s.Raise([p](NetworkCallbacks& c) { c.OnPlayerJoined(p); });
        } else if constexpr (std::is_same_v<T, wire::PlayerLeft>) {
          if (!s.inRoom()) return;
          NetPlayer p = s.RemovePlayer(m.actor_id);
          s.Raise([p](NetworkCallbacks& c) { c.OnPlayerLeft(p); });
        } else if constexpr (std::is_same_v<T, wire::MasterChanged>) {
          if (!s.inRoom()) return;
          s.ChangeMaster(m.master_id);
          NetPlayer p = s.FindPlayer(m.master_id).value_or(NetPlayer{m.master_id, "", false});
          s.Raise([p](NetworkCallbacks& c) { c.OnMasterClientChanged(p); });
        } else if constexpr (std::is_same_v<T, wire::MasterRequestResult>) {
          if (!m.accepted) {
            s.world().log().Warn("network: the server refused to make player " +
                                 std::to_string(m.actor_id) + " master");
          }
        } else if constexpr (std::is_same_v<T, wire::ObjectCreated>) {
          OnObjectCreated(m);
        } else if constexpr (std::is_same_v<T, wire::ObjectRemoved>) {
          if (s.inRoom()) s.DespawnObject(m.view_id);
        } else if constexpr (std::is_same_v<T, wire::Pong>) {
          sync_.AddPong(m.client_time, m.server_time, clock_.Now());
        } else if constexpr (std::is_same_v<T, wire::RemoteCall>) {
          if (s.inRoom()) s.DeliverCall(m.view_id, m.method, m.args, m.sender, m.send_time);
        } else if constexpr (std::is_same_v<T, wire::Error>) {
          OnError(m);
        } else if constexpr (std::is_same_v<T, wire::UserLimitReached>) {
          user_limit_ = true;
          s.Raise([](NetworkCallbacks& c) { c.OnUserLimitReached(); });
        } else {
          s.world().log().Warn(std::string("network: the server sent a client message: ") +
                               wire::MessageTypeName(wire::TypeOf(message)));
        }
      },
      message);
}

void RoomSession::OnRoomJoined(const wire::RoomJoined& m) {
  NetworkService& s = service();
  if (s.state() != State::kJoining) {
    s.world().log().Warn("network: room joined without asking; ignored");
    return;
  }
  std::vector<NetPlayer> players;
  for (const wire::PlayerInfo& p : m.players) players.push_back({p.actor_id, p.name, false});
  s.EnterRoom(m.actor_id, m.room_name, m.max_players, m.master_id, players);
  sync_.Seed(m.server_time, clock_.Now());
  // Every object that still exists, in the order it was created.
  for (const wire::ObjectCreated& o : m.objects) {
    s.SpawnRemoteObject(o.resource, FromWire(o.position), FromWire(o.rotation), o.view_id,
                        o.view_count, o.owner);
  }
  // A creator gets OnCreatedRoom first and then OnJoinedRoom; a random join gets only the second.
  if (creating_room_) s.Raise([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
  creating_room_ = false;
  redirects_ = 0;
  joining_request_ = 0;
  s.Raise([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
}

void RoomSession::OnObjectCreated(const wire::ObjectCreated& m) {
  NetworkService& s = service();
  if (!s.inRoom()) return;
  // Request ids are counted by each client, so the creator is checked too: request 5 of another
  // player must not match our own request 5.
  auto it = m.creator == s.localActor() ? pending_.find(m.request_id) : pending_.end();
  if (it == pending_.end()) {
    s.SpawnRemoteObject(m.resource, FromWire(m.position), FromWire(m.rotation), m.view_id,
                        m.view_count, m.owner);
    return;
  }
  Pending pending = std::move(it->second);
  pending_.erase(it);
  GameObject* object = pending.object.get();
  if (object == nullptr || pending.removed) {
    // Removed here before its ids came: remove it everywhere else too.
    SendMessage(wire::RemoveObject{m.view_id});
    return;
  }
  // BindViews comes before the held calls, because viewID() must return the new ids by then; the
  // calls go out in the order they were made.
  s.BindViews(*object, m.view_id, m.owner);
  for (auto& [view, call] : pending.calls) {
    if (!view) continue;
    call.view_id = view->viewID();
    SendMessage(call);
  }
}

void RoomSession::FollowRedirect(const wire::Redirect& m) {
  NetworkService& s = service();
  // A few hops at most: rooms seen elsewhere may fill before the player arrives.
  constexpr int kMaxRedirects = 3;
  // A redirect is followed only for a random join, not for a room creation. redirects_ is 0, 1 and
  // 2 at the three hops allowed; a fourth redirect finds 3, fails the join and puts the state back
  // to the lobby.
  if (s.state() != State::kJoining || creating_room_ || !settings_.transport_to ||
      redirects_ >= kMaxRedirects) {
    redirects_ = 0;
    if (s.state() == State::kJoining) s.SetState(State::kInLobby);
    s.Raise([](NetworkCallbacks& c) { c.OnRandomJoinFailed("no open room with space"); });
    return;
  }
  s.world().log().Info("network: the room is on " + m.address + "; moving there");
  if (open_) transport_->Close();
  open_ = false;
  transport_ = settings_.transport_to(m.address);
  ++links_;
  ++redirects_;
  redirected_ = true;
  // The new server has a clock of its own; its LobbyJoined seeds the estimate again.
  sync_.Reset();
  // The answer timeout runs during the move, as the state is not kConnecting, so the new link gets
  // its full time.
  last_heard_ = clock_.Now();
  transport_->Open();
}

void RoomSession::OnError(const wire::Error& m) {
  NetworkService& s = service();
  s.world().log().Warn(std::string("network: the server says ") + wire::ErrorCodeName(m.code) +
                       ": " + m.reason);
  if (ClosesConnection(m.code)) {
    // Only remembered here; the kClosed event that follows turns it into the cause.
    refused_ = true;
    return;
  }
  // 0 marks an error tied to no request; next_request_ starts at 1.
  if (m.request_id == 0) return;
  // A refused object creation: its ids never come.
  if (pending_.erase(m.request_id) > 0) return;
  // An error for an older join does not match and leaves the join in progress alone.
  if (s.state() == State::kJoining && m.request_id == joining_request_) {
    joining_request_ = 0;
    s.SetState(State::kInLobby);
    std::string reason = m.reason;
    if (creating_room_) {
      creating_room_ = false;
      s.Raise([reason](NetworkCallbacks& c) { c.OnCreateRoomFailed(reason); });
    } else {
      s.Raise([reason](NetworkCallbacks& c) { c.OnRandomJoinFailed(reason); });
    }
  }
}

}  // namespace bs::net
