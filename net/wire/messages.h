#pragma once
// Every message that a client and the room service exchange. One binary WebSocket frame holds
// one message: a type byte, then the fields in the order declared here (little-endian).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/wire/error_code.h"
#include "net/wire/value.h"

namespace bs::net::wire {

// Raised whenever the frame layout changes; client and server must agree on it exactly.
inline constexpr std::uint16_t kProtocolVersion = 1;

// View ids below this are scene views (a scene's scripts object): they exist from the start on
// every peer and are never created. The service hands out ids from here upward.
inline constexpr std::int32_t kFirstCreatedViewId = 1000;

// Owner actor of a room-owned networked object.
inline constexpr std::int32_t kRoomOwner = 0;

enum class MessageType : std::uint8_t {
  // client -> server
  kHello = 1,
  kJoinRandomRoom = 2,
  kCreateRoom = 3,
  kLeaveRoom = 4,
  kRequestMaster = 5,
  kCloseRoom = 6,
  kCreateObject = 7,
  kRemoveObject = 8,
  kPing = 9,
  // both ways: a client sends it, the server relays it with the sender stamped
  kRemoteCall = 20,
  // server -> client
  kLobbyJoined = 40,
  kRandomJoinFailed = 41,
  kRoomJoined = 42,
  kPlayerJoined = 43,
  kPlayerLeft = 44,
  kMasterChanged = 45,
  kMasterRequestResult = 46,
  kObjectCreated = 47,
  kObjectRemoved = 48,
  kPong = 49,
  kError = 50,
  kUserLimitReached = 51,
};

// The groups a remote call can go to through the server. "All" with the sender running the
// call at once is the client's business: it runs the call locally and sends it to kOthers.
enum class CallTarget : std::uint8_t {
  kAllViaServer = 0,  // every peer including the sender, in the server's order
  kOthers = 1,        // every peer except the sender
  kPlayer = 2,        // only target_actor
};

struct Hello {
  std::uint16_t protocol_version = kProtocolVersion;
  std::string app_version;  // peers with different version strings never share a room
  std::string player_name;
  friend bool operator==(const Hello&, const Hello&) = default;
};

struct JoinRandomRoom {
  friend bool operator==(const JoinRandomRoom&, const JoinRandomRoom&) = default;
};

struct CreateRoom {
  std::string name;               // empty: the service chooses one
  std::int32_t max_players = 0;   // 0: the service's largest room
  bool visible = true;            // invisible rooms are never found by a random join
  bool clean_up_on_leave = true;  // a leaving player's objects are removed
  friend bool operator==(const CreateRoom&, const CreateRoom&) = default;
};

struct LeaveRoom {
  friend bool operator==(const LeaveRoom&, const LeaveRoom&) = default;
};

// Asks to make actor_id the master client. The master may hand the role to anyone in the room;
// another player may only ask for the role itself.
struct RequestMaster {
  std::int32_t actor_id = 0;
  friend bool operator==(const RequestMaster&, const RequestMaster&) = default;
};

struct CloseRoom {
  friend bool operator==(const CloseRoom&, const CloseRoom&) = default;
};

struct CreateObject {
  std::uint32_t request_id = 0;  // echoed to the creator in ObjectCreated
  std::string resource;          // prefab name, e.g. "Etruscan" or "AI_nina"
  Vec3 position;
  Quat rotation;
  std::int32_t group = 0;
  bool room_owned = false;      // only the master may create room objects
  std::uint8_t view_count = 1;  // consecutive view ids handed out for the object's views
  friend bool operator==(const CreateObject&, const CreateObject&) = default;
};

struct RemoveObject {
  std::int32_t view_id = 0;  // the object's first view id
  friend bool operator==(const RemoveObject&, const RemoveObject&) = default;
};

struct Ping {
  double client_time = 0;  // echoed in the pong, for the round trip
  friend bool operator==(const Ping&, const Ping&) = default;
};

struct RemoteCall {
  std::int32_t view_id = 0;
  std::string method;
  CallTarget target = CallTarget::kAllViaServer;
  std::int32_t target_actor = 0;  // for CallTarget::kPlayer
  bool secure = false;
  double send_time = 0;     // sender's network time; the server clamps it into a sane window
  std::int32_t sender = 0;  // stamped by the server; whatever a client puts here is replaced
  std::vector<Value> args;
  friend bool operator==(const RemoteCall&, const RemoteCall&) = default;
};

struct LobbyJoined {
  double server_time = 0;
  friend bool operator==(const LobbyJoined&, const LobbyJoined&) = default;
};

struct RandomJoinFailed {
  std::string reason;
  friend bool operator==(const RandomJoinFailed&, const RandomJoinFailed&) = default;
};

struct PlayerInfo {
  std::int32_t actor_id = 0;
  std::string name;
  friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

struct ObjectCreated {
  std::int32_t view_id = 0;     // first view id
  std::uint8_t view_count = 1;  // view ids view_id .. view_id + view_count - 1
  std::string resource;
  Vec3 position;
  Quat rotation;
  std::int32_t group = 0;
  std::int32_t owner = kRoomOwner;  // actor id, or kRoomOwner
  std::int32_t creator = 0;         // actor that asked for it
  std::uint32_t request_id = 0;     // the creator's request id (meaningful to the creator)
  friend bool operator==(const ObjectCreated&, const ObjectCreated&) = default;
};

struct RoomJoined {
  std::int32_t actor_id = 0;  // the joining player's own actor id
  std::string room_name;
  std::int32_t max_players = 0;
  std::int32_t master_id = 0;
  std::vector<PlayerInfo> players;     // every player, the joiner included, by actor id
  std::vector<ObjectCreated> objects;  // networked objects that still exist, in creation order
  double server_time = 0;
  friend bool operator==(const RoomJoined&, const RoomJoined&) = default;
};

struct PlayerJoined {
  PlayerInfo player;
  friend bool operator==(const PlayerJoined&, const PlayerJoined&) = default;
};

struct PlayerLeft {
  std::int32_t actor_id = 0;
  friend bool operator==(const PlayerLeft&, const PlayerLeft&) = default;
};

struct MasterChanged {
  std::int32_t master_id = 0;
  friend bool operator==(const MasterChanged&, const MasterChanged&) = default;
};

struct MasterRequestResult {
  std::int32_t actor_id = 0;  // the actor asked for
  bool accepted = false;
  friend bool operator==(const MasterRequestResult&, const MasterRequestResult&) = default;
};

struct ObjectRemoved {
  std::int32_t view_id = 0;
  friend bool operator==(const ObjectRemoved&, const ObjectRemoved&) = default;
};

struct Pong {
  double client_time = 0;
  double server_time = 0;  // network time: the server's clock in seconds
  friend bool operator==(const Pong&, const Pong&) = default;
};

struct Error {
  ErrorCode code = ErrorCode::kNone;
  std::string reason;
  friend bool operator==(const Error&, const Error&) = default;
};

struct UserLimitReached {
  std::int32_t limit = 0;
  friend bool operator==(const UserLimitReached&, const UserLimitReached&) = default;
};

using Message =
    std::variant<Hello, JoinRandomRoom, CreateRoom, LeaveRoom, RequestMaster, CloseRoom,
                 CreateObject, RemoveObject, Ping, RemoteCall, LobbyJoined, RandomJoinFailed,
                 RoomJoined, PlayerJoined, PlayerLeft, MasterChanged, MasterRequestResult,
                 ObjectCreated, ObjectRemoved, Pong, Error, UserLimitReached>;

MessageType TypeOf(const Message& message);
const char* MessageTypeName(MessageType type);

}  // namespace bs::net::wire
