/*
 * Turns connection events and frames into changes of lobbies and rooms, and into messages for the
 * sink. OnMessage checks a frame's size, rates and type before decoding it, then Handle picks the
 * handler by connection state and message type. After the hello, a bad request is answered through
 * Refuse or RefuseCall and the connection stays; CloseWith ends it instead. CloseWith goes through
 * Forget, which destroys the Connection, so a caller must return without touching it again. Rooms
 * belong to the lobby of their version string and go when the last player leaves.
 */
#include "net/rooms/room_core.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "net/rooms/connection.h"
#include "net/rooms/room.h"

namespace bs::net::rooms {

using wire::ErrorCode;
using wire::MessageType;

namespace {

// Lists the types a client may send, so that a server-to-client type is turned away by its first
// byte, before any decoding.
bool IsClientOperation(std::uint8_t type) {
  switch (static_cast<MessageType>(type)) {
    case MessageType::kHello:
    case MessageType::kJoinRandomRoom:
    case MessageType::kCreateRoom:
    case MessageType::kLeaveRoom:
    case MessageType::kRequestMaster:
    case MessageType::kCloseRoom:
    case MessageType::kCreateObject:
    case MessageType::kRemoveObject:
    case MessageType::kPing:
    case MessageType::kRemoteCall:
      return true;
    default:
      return false;
  }
}

}  // namespace

RoomCore::RoomCore(const RoomSettings& settings, const Clock& clock, Sink& sink)
    : settings_(settings), clock_(clock), sink_(sink) {
  limits_.max_frame_bytes = settings_.max_message_bytes;
}

// Defined here because the header only forward-declares Room and Connection, and unique_ptr needs
// the complete types to delete them.
RoomCore::~RoomCore() = default;

void RoomCore::OnConnected(ConnectionId connection) {
  // A repeated id keeps its existing state and is not counted a second time.
  if (connections_.count(connection) > 0) return;
  connections_.emplace(connection, std::make_unique<Connection>(connection, Now(), settings_));
  ++stats_.connections;
}

void RoomCore::OnMessage(ConnectionId connection, std::span<const std::uint8_t> frame) {
  auto it = connections_.find(connection);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  double now = Now();
  ++stats_.messages_in;
  stats_.bytes_in += frame.size();
  // Set before the checks, so a frame that is later refused still restarts the idle time-out and
  // shows MasterSilent that its sender is alive.
  c.last_heard = now;
  if (frame.size() > settings_.max_message_bytes) {
    ++stats_.decode_errors;
    CloseWith(c, ErrorCode::kFrameTooLarge,
              "message of " + std::to_string(frame.size()) + " bytes is over the limit of " +
                  std::to_string(settings_.max_message_bytes));
    return;
  }
  if (!c.byte_rate.Take(now, static_cast<double>(frame.size()))) {
    CloseWith(c, ErrorCode::kFlood,
              "more than " + std::to_string(static_cast<long long>(settings_.bytes_per_second)) +
                  " bytes per second");
    return;
  }
  if (!c.rate.Take(now)) {
    CloseWith(c, ErrorCode::kFlood,
              "more than " + std::to_string(static_cast<long long>(settings_.messages_per_second)) +
                  " messages per second, in bursts of " +
                  std::to_string(static_cast<long long>(settings_.message_burst)));
    return;
  }
  // The empty test must come first, since the second one reads frame[0].
  if (frame.empty() || !IsClientOperation(frame[0])) {
    ++stats_.decode_errors;
    CloseWith(c, ErrorCode::kUnknownOperation,
              frame.empty() ? std::string("empty message")
                            : "unknown operation " + std::to_string(frame[0]));
    return;
  }
  wire::DecodeResult decoded = wire::Decode(frame, limits_);
  if (!wire::Ok(decoded)) {
    ++stats_.decode_errors;
    CloseWith(c, ErrorCode::kMalformedFrame, std::get<wire::DecodeError>(decoded).reason);
    return;
  }
  Handle(c, std::move(std::get<wire::Message>(decoded)));
}

void RoomCore::OnDisconnected(ConnectionId connection) {
  Forget(connection);
}

void RoomCore::Drop(ConnectionId connection, ErrorCode code, const std::string& reason) {
  auto it = connections_.find(connection);
  if (it != connections_.end()) CloseWith(*it->second, code, reason);
}

void RoomCore::Tick() {
  double now = Now();
  // Collected first and dropped afterwards, because Drop erases from connections_ and would
  // invalidate the iterator of a loop still running over it.
  std::vector<std::pair<ConnectionId, ErrorCode>> expired;
  for (const auto& [id, c] : connections_) {
    if (c->state == Connection::State::kAwaitingHello &&
        now - c->connected_at > settings_.hello_timeout_s) {
      expired.emplace_back(id, ErrorCode::kHelloTimeout);
    } else if (now - c->last_heard > settings_.idle_timeout_s) {
      expired.emplace_back(id, ErrorCode::kIdleTimeout);
    }
  }
  for (const auto& [id, code] : expired) {
    Drop(id, code,
         code == ErrorCode::kHelloTimeout ? "no hello within the time-out"
                                          : "connection silent past the time-out");
  }
}

void RoomCore::Shutdown() {
  // The ids are copied for the same reason as in Tick: each Drop erases an entry from the map.
  std::vector<ConnectionId> ids;
  for (const auto& [id, c] : connections_) ids.push_back(id);
  for (ConnectionId id : ids) Drop(id, ErrorCode::kShuttingDown, "server is shutting down");
}

void RoomCore::Handle(Connection& c, wire::Message&& message) {
  // Until the hello is accepted, any other message closes the connection, so the handlers below
  // can rely on app_version and player_name being set and the user being counted.
  if (c.state == Connection::State::kAwaitingHello) {
    if (auto* hello = std::get_if<wire::Hello>(&message)) {
      OnHello(c, *hello);
    } else {
      CloseWith(c, ErrorCode::kHelloExpected, "the first message must be a hello");
    }
    return;
  }
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, wire::Hello>) {
          Refuse(c, ErrorCode::kNotAllowed, "hello was already said");
        } else if constexpr (std::is_same_v<T, wire::JoinRandomRoom>) {
          OnJoinRandom(c, m);
        } else if constexpr (std::is_same_v<T, wire::CreateRoom>) {
          OnCreateRoom(c, m);
        } else if constexpr (std::is_same_v<T, wire::LeaveRoom>) {
          if (c.state != Connection::State::kInRoom) {
            Refuse(c, ErrorCode::kNotInRoom, "not in a room");
          } else {
            LeaveRoom(c);
            // The player hears the same message as after its hello: it is back in the lobby and
            // may join or create another room.
            Send(c, wire::LobbyJoined{Now()});
          }
        } else if constexpr (std::is_same_v<T, wire::RequestMaster>) {
          OnRequestMaster(c, m);
        } else if constexpr (std::is_same_v<T, wire::CloseRoom>) {
          OnCloseRoom(c);
        } else if constexpr (std::is_same_v<T, wire::CreateObject>) {
          OnCreateObject(c, m);
        } else if constexpr (std::is_same_v<T, wire::RemoveObject>) {
          OnRemoveObject(c, m);
        } else if constexpr (std::is_same_v<T, wire::Ping>) {
          Send(c, wire::Pong{m.client_time, Now()});
        } else if constexpr (std::is_same_v<T, wire::RemoteCall>) {
          OnRemoteCall(c, std::move(m));
        }
        // Server-to-client messages never get here: OnMessage refuses their type bytes.
      },
      message);
}

// The checks all run before the state changes. A connection that fails one is still in
// kAwaitingHello when Forget sees it, so the user count is not lowered for a user who was never
// added.
void RoomCore::OnHello(Connection& c, const wire::Hello& m) {
  if (m.protocol_version < wire::kOldestProtocolVersion ||
      m.protocol_version > wire::kProtocolVersion) {
    CloseWith(c, ErrorCode::kProtocolVersion,
              "client speaks protocol " + std::to_string(m.protocol_version) +
                  ", this server speaks " + std::to_string(wire::kOldestProtocolVersion) + " to " +
                  std::to_string(wire::kProtocolVersion));
    return;
  }
  if (m.app_version.empty()) {
    CloseWith(c, ErrorCode::kInvalidArgument, "the hello has no version string");
    return;
  }
  // The newcomer is not in the count yet. With max_users 100, the hundredth user finds 99 and gets
  // in, and the next finds 100 and is turned away.
  if (stats_.users >= static_cast<std::uint64_t>(settings_.max_users)) {
    Send(c, wire::UserLimitReached{settings_.max_users});
    CloseWith(c, ErrorCode::kServerFull, "the concurrent-user limit is reached");
    return;
  }
  c.state = Connection::State::kInLobby;
  c.app_version = m.app_version;
  c.player_name = m.player_name;
  ++stats_.users;
  Send(c, wire::LobbyJoined{Now()});
}

void RoomCore::OnJoinRandom(Connection& c, const wire::JoinRandomRoom& m) {
  if (c.state == Connection::State::kInRoom) {
    Refuse(c, ErrorCode::kAlreadyInRoom, "already in a room", m.request_id);
    return;
  }
  // The lookup creates an empty lobby for a version that has none, which is why an empty one is
  // erased again below. Rooms are tried in creation order, so the oldest with space fills first.
  Lobby& lobby = lobbies_[c.app_version];
  for (auto& room : lobby) {
    if (room->open() && room->visible() && !room->full()) {
      JoinRoom(c, *room);
      return;
    }
  }
  if (lobby.empty()) lobbies_.erase(c.app_version);
  if (directory_ != nullptr) {
    // Asked only once no local room fits. A redirect changes nothing here: the connection stays in
    // the lobby until the client acts on it.
    if (std::optional<std::string> server = directory_->ServerWithRoom(c.app_version)) {
      Send(c, wire::Redirect{*server});
      return;
    }
  }
  Send(c, wire::RandomJoinFailed{"no open room with space"});
}

// Sends the room's whole current listing, so call it after a change to the players or to open. An
// empty room is withdrawn by DeleteRoomIfEmpty instead.
void RoomCore::Publish(const std::string& app_version, const Room& room) {
  if (directory_ == nullptr) return;
  directory_->Publish({app_version, room.name(), static_cast<std::int32_t>(room.player_count()),
                       room.max_players(), room.open(), room.visible()});
}

void RoomCore::OnCreateRoom(Connection& c, const wire::CreateRoom& m) {
  if (c.state == Connection::State::kInRoom) {
    Refuse(c, ErrorCode::kAlreadyInRoom, "already in a room", m.request_id);
    return;
  }
  if (m.max_players < 0 || m.max_players > settings_.max_room_players) {
    Refuse(c, ErrorCode::kInvalidArgument,
           "max players must be 0 to " + std::to_string(settings_.max_room_players), m.request_id);
    return;
  }
  // This may add a lobby for a new version. The one refusal after it needs an existing room of the
  // same name, so it cannot leave an empty lobby behind.
  Lobby& lobby = lobbies_[c.app_version];
  Room::Options options;
  options.name = m.name;
  if (options.name.empty()) {
    options.name = NewRoomName(lobby);
  } else {
    for (const auto& room : lobby) {
      if (room->name() == m.name) {
        Refuse(c, ErrorCode::kRoomExists, "a room named \"" + m.name + "\" exists", m.request_id);
        return;
      }
    }
  }
  // Zero asks for the server's limit: with a limit of 10, a request of 0 gives 10 and a request of
  // 4 gives 4.
  options.max_players = m.max_players == 0 ? settings_.max_room_players : m.max_players;
  options.visible = m.visible;
  options.clean_up_on_leave = m.clean_up_on_leave;
  ++rooms_created_;
  ++stats_.rooms;
  lobby.push_back(std::make_unique<Room>(std::move(options)));
  JoinRoom(c, *lobby.back());
}

std::string RoomCore::NewRoomName(const Lobby& lobby) {
  // Starts one past the rooms created so far: after two rooms it tries "Room 3", then "Room 4" if
  // a client already took that name. Names need to be unique only within one lobby.
  for (std::uint64_t n = rooms_created_ + 1;; ++n) {
    std::string name = "Room " + std::to_string(n);
    bool taken = std::any_of(lobby.begin(), lobby.end(),
                             [&](const auto& room) { return room->name() == name; });
    if (!taken) return name;
  }
}

// The caller has checked that the connection is in the lobby and the room has space. The player is
// added before the snapshot is taken, so the joiner finds itself in the player list, and as master
// if it is the first. The others get PlayerJoined, which leaves the joiner out.
void RoomCore::JoinRoom(Connection& c, Room& room) {
  c.room = &room;
  c.actor_id = room.AddPlayer(c.id, c.player_name);
  c.state = Connection::State::kInRoom;
  wire::RoomJoined joined;
  joined.actor_id = c.actor_id;
  joined.room_name = room.name();
  joined.max_players = room.max_players();
  joined.master_id = room.master();
  joined.players = room.Players();
  joined.objects = room.Objects();
  joined.server_time = Now();
  Send(c, joined);
  Broadcast(room, wire::PlayerJoined{{c.actor_id, c.player_name}}, c.actor_id);
  Publish(c.app_version, room);
}

// The player is removed before the broadcasts, so the leaver receives none of them. Those who stay
// hear of removed objects first, then of the departure, then of a new master. The last call may
// destroy the room, so the reference must not be used after it.
void RoomCore::LeaveRoom(Connection& c) {
  Room& room = *c.room;
  std::int32_t actor = c.actor_id;
  c.room = nullptr;
  c.actor_id = 0;
  c.state = Connection::State::kInLobby;
  Room::Departure departure = room.RemovePlayer(actor);
  for (std::int32_t view : departure.removed_views) Broadcast(room, wire::ObjectRemoved{view}, 0);
  Broadcast(room, wire::PlayerLeft{actor}, 0);
  if (departure.new_master) Broadcast(room, wire::MasterChanged{*departure.new_master}, 0);
  if (!room.empty()) Publish(c.app_version, room);
  DeleteRoomIfEmpty(c.app_version, room);
}

void RoomCore::DeleteRoomIfEmpty(const std::string& app_version, Room& room) {
  if (!room.empty()) return;
  auto lobby = lobbies_.find(app_version);
  if (lobby == lobbies_.end()) return;
  // Withdraw needs the room's name, so it must run before the erase that destroys the room.
  if (directory_ != nullptr) directory_->Withdraw(app_version, room.name());
  std::erase_if(lobby->second, [&](const auto& r) { return r.get() == &room; });
  --stats_.rooms;
  if (lobby->second.empty()) lobbies_.erase(lobby);
}

void RoomCore::OnRequestMaster(Connection& c, const wire::RequestMaster& m) {
  if (c.state != Connection::State::kInRoom) {
    Refuse(c, ErrorCode::kNotInRoom, "not in a room");
    return;
  }
  Room& room = *c.room;
  // The master may hand its role to anyone; any other player may only take it up itself, and
  // only from a master that stopped answering: a player whose room never sent it the battle's
  // state takes the role to close that room and leave it, and nobody takes a live room away.
  bool allowed = room.HasPlayer(m.actor_id) &&
                 (c.actor_id == room.master() || (m.actor_id == c.actor_id && MasterSilent(room)));
  // The requester gets its answer either way, and before any MasterChanged. Naming the current
  // master is allowed but changes nothing, so nothing is broadcast.
  Send(c, wire::MasterRequestResult{m.actor_id, allowed});
  if (allowed && room.master() != m.actor_id) {
    room.SetMaster(m.actor_id);
    Broadcast(room, wire::MasterChanged{m.actor_id}, 0);
  }
}

bool RoomCore::MasterSilent(const Room& room) const {
  std::optional<ConnectionId> master = room.ConnectionOf(room.master());
  if (!master) return true;
  auto it = connections_.find(*master);
  // Reaching the limit already counts as silent: with a limit of 5 seconds and a last frame at 10,
  // this is true from 15 on. Any frame from the master, even a ping, starts the wait again.
  return it == connections_.end() || Now() - it->second->last_heard >= settings_.master_silence_s;
}

void RoomCore::OnCloseRoom(Connection& c) {
  if (c.state != Connection::State::kInRoom) {
    Refuse(c, ErrorCode::kNotInRoom, "not in a room");
    return;
  }
  if (c.actor_id != c.room->master()) {
    Refuse(c, ErrorCode::kNotAllowed, "only the master client closes the room");
    return;
  }
  // Closing removes nobody. It stops OnJoinRandom from picking the room, and the new listing tells
  // the directory.
  c.room->Close();
  Publish(c.app_version, *c.room);
}

void RoomCore::OnCreateObject(Connection& c, const wire::CreateObject& m) {
  if (c.state != Connection::State::kInRoom) {
    Refuse(c, ErrorCode::kNotInRoom, "not in a room", m.request_id);
    return;
  }
  Room& room = *c.room;
  if (m.resource.empty()) {
    Refuse(c, ErrorCode::kInvalidArgument, "an object needs a resource name", m.request_id);
    return;
  }
  if (m.room_owned && c.actor_id != room.master()) {
    Refuse(c, ErrorCode::kNotAllowed, "only the master client creates room objects", m.request_id);
    return;
  }
  if (room.object_count() >= settings_.max_objects_per_room || !room.CanAddObject(m.view_count)) {
    Refuse(c, ErrorCode::kInvalidArgument,
           "the room holds its limit of " + std::to_string(settings_.max_objects_per_room) +
               " objects",
           m.request_id);
    return;
  }
  std::int32_t owner = m.room_owned ? wire::kRoomOwner : c.actor_id;
  // Goes to the creator too, as 0 is nobody's actor id. That is how it learns the view id, and
  // request_id lets it match the object to its request.
  Broadcast(room, room.AddObject(m, owner, c.actor_id), 0);
}

void RoomCore::OnRemoveObject(Connection& c, const wire::RemoveObject& m) {
  if (c.state != Connection::State::kInRoom) {
    Refuse(c, ErrorCode::kNotInRoom, "not in a room");
    return;
  }
  Room& room = *c.room;
  // Matches an object's first view id only: one at 1000 with 3 views is removed through 1000,
  // while 1001 is answered with kNoSuchView.
  const wire::ObjectCreated* object = room.FindObject(m.view_id);
  if (object == nullptr) {
    Refuse(c, ErrorCode::kNoSuchView, "no object with view " + std::to_string(m.view_id));
    return;
  }
  // A player removes what it owns; the master also what belongs to the room or to nobody here.
  bool own = object->owner == c.actor_id;
  // Covers objects left behind by a departed player in a room without clean_up_on_leave, which
  // nobody else could remove.
  bool masters = c.actor_id == room.master() &&
                 (object->owner == wire::kRoomOwner || !room.HasPlayer(object->owner));
  if (!own && !masters) {
    Refuse(c, ErrorCode::kNotAllowed,
           "view " + std::to_string(m.view_id) + " belongs to another player");
    return;
  }
  room.RemoveObject(m.view_id);
  Broadcast(room, wire::ObjectRemoved{m.view_id}, 0);
}

// Keeps a call's time between the oldest allowed age and now. With now 100 and an age limit of 2,
// a time of 99 stays, 90 becomes 98 and 105 becomes 100. NaN needs the separate test, because
// comparisons with it are false and a clamp could not bound it.
double RoomCore::ClampSendTime(double send_time) const {
  double now = Now();
  if (!std::isfinite(send_time)) return now;
  return std::clamp(send_time, now - settings_.max_call_age_s, now);
}

void RoomCore::OnRemoteCall(Connection& c, wire::RemoteCall&& m) {
  if (c.state != Connection::State::kInRoom) {
    RefuseCall(c, ErrorCode::kNotInRoom, m, "outside a room");
    return;
  }
  Room& room = *c.room;
  if (!room.HasView(m.view_id)) {
    RefuseCall(c, ErrorCode::kNoSuchView, m, "on view " + std::to_string(m.view_id));
    return;
  }
  std::optional<ConnectionId> only;
  if (m.target == wire::CallTarget::kPlayer) {
    only = room.ConnectionOf(m.target_actor);
    if (!only) {
      RefuseCall(c, ErrorCode::kNoSuchPlayer, m, "to player " + std::to_string(m.target_actor));
      return;
    }
  }
  // Whatever sender the client wrote is replaced by its own actor id, so receivers can tell who
  // called. Both fields must be set before the encoding below.
  m.sender = c.actor_id;
  m.send_time = ClampSendTime(m.send_time);
  // Encoded once; every receiver queues the same bytes.
  SharedFrame frame = ShareFrame(wire::Encode(m));
  if (only) {
    SendFrame(*only, frame);
  } else {
    // Targets other than kPlayer and kOthers reach the whole room, the caller included.
    std::int32_t except = m.target == wire::CallTarget::kOthers ? c.actor_id : 0;
    for (ConnectionId id : room.Connections(except)) SendFrame(id, frame);
  }
}

void RoomCore::Send(Connection& c, const wire::Message& message) {
  ++stats_.messages_out;
  std::vector<std::uint8_t> frame = wire::Encode(message);
  // The size is read before the move, which may leave the vector empty.
  stats_.bytes_out += frame.size();
  sink_.Send(c.id, std::move(frame));
}

void RoomCore::SendFrame(ConnectionId id, const SharedFrame& frame) {
  ++stats_.messages_out;
  stats_.bytes_out += frame->size();
  sink_.SendShared(id, frame);
}

void RoomCore::Broadcast(Room& room, const wire::Message& message, std::int32_t except_actor) {
  SharedFrame frame = ShareFrame(wire::Encode(message));
  for (ConnectionId id : room.Connections(except_actor)) SendFrame(id, frame);
}

void RoomCore::Refuse(Connection& c, ErrorCode code, const std::string& reason,
                      std::uint32_t request_id) {
  ++stats_.refused;
  Send(c, wire::Error{code, reason, request_id});
}

void RoomCore::RefuseCall(Connection& c, ErrorCode code, const wire::RemoteCall& m,
                          const std::string& where) {
  // Counted once, as a call that was not relayed.
  ++stats_.calls_dropped;
  Send(c, wire::Error{code, "call \"" + m.method + "\" " + where + " is not relayed"});
}

// The id is copied because Forget destroys c. The error goes out first, while the connection is
// still open, and Forget runs before Close, so an OnDisconnected that follows the close finds an
// unknown id and does nothing.
void RoomCore::CloseWith(Connection& c, ErrorCode code, const std::string& reason) {
  ConnectionId id = c.id;
  Send(c, wire::Error{code, reason});
  ++stats_.closed_by_server;
  Forget(id);
  sink_.Close(id, code, reason);
}

void RoomCore::Forget(ConnectionId id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  // LeaveRoom needs c alive and puts it back in the lobby state, so the next line still counts it
  // as a user. A connection that never passed its hello was not counted and is skipped there.
  if (c.state == Connection::State::kInRoom) LeaveRoom(c);
  if (c.state != Connection::State::kAwaitingHello) --stats_.users;
  --stats_.connections;
  connections_.erase(it);
}

}  // namespace bs::net::rooms
