#pragma once
// Every message that a client and the room service exchange. One binary WebSocket frame holds
// one message: its type byte (kType), then its fields in the order of its field table, which is
// also the order declared here (little-endian; see field_table.h for how each field travels).
// kName names the message in logs and errors.

#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "net/wire/error_code.h"
#include "net/wire/field_table.h"
#include "net/wire/value.h"

namespace bs::net::wire {

// Raised whenever the frame layout changes. Version 2 added the request ids of join random
// room, create room and error as trailing fields; a version 1 client sends none and so gets
// errors without them, which is why the server still takes its hello.
inline constexpr std::uint16_t kProtocolVersion = 2;
inline constexpr std::uint16_t kOldestProtocolVersion = 1;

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
  kRedirect = 52,
};

// The groups a remote call can go to through the server. "All" with the sender running the
// call at once is the client's business: it runs the call locally and sends it to kOthers.
enum class CallTarget : std::uint8_t {
  kAllViaServer = 0,  // every peer including the sender, in the server's order
  kOthers = 1,        // every peer except the sender
  kPlayer = 2,        // only target_actor
};

struct Hello {
  static constexpr MessageType kType = MessageType::kHello;
  static constexpr const char* kName = "hello";
  std::uint16_t protocol_version = kProtocolVersion;
  std::string app_version;  // peers with different version strings never share a room
  std::string player_name;
  static constexpr auto Fields() {
    return std::tuple(Field(&Hello::protocol_version),
                      Field(&Hello::app_version, ShortText("version string")),
                      Field(&Hello::player_name, ShortText("player name")));
  }
  friend bool operator==(const Hello&, const Hello&) = default;
};

struct JoinRandomRoom {
  static constexpr MessageType kType = MessageType::kJoinRandomRoom;
  static constexpr const char* kName = "join random room";
  std::uint32_t request_id = 0;  // echoed in an error that refuses it
  static constexpr auto Fields() {
    return std::tuple(Field(&JoinRandomRoom::request_id, Trailing{"request id"}));
  }
  friend bool operator==(const JoinRandomRoom&, const JoinRandomRoom&) = default;
};

struct CreateRoom {
  static constexpr MessageType kType = MessageType::kCreateRoom;
  static constexpr const char* kName = "create room";
  std::string name;               // empty: the service chooses one
  std::int32_t max_players = 0;   // 0: the service's largest room
  bool visible = true;            // invisible rooms are never found by a random join
  bool clean_up_on_leave = true;  // a leaving player's objects are removed
  std::uint32_t request_id = 0;   // echoed in an error that refuses it
  static constexpr auto Fields() {
    return std::tuple(Field(&CreateRoom::name, ShortText("room name")),
                      Field(&CreateRoom::max_players), Field(&CreateRoom::visible),
                      Field(&CreateRoom::clean_up_on_leave),
                      Field(&CreateRoom::request_id, Trailing{"request id"}));
  }
  friend bool operator==(const CreateRoom&, const CreateRoom&) = default;
};

struct LeaveRoom {
  static constexpr MessageType kType = MessageType::kLeaveRoom;
  static constexpr const char* kName = "leave room";
  static constexpr auto Fields() { return std::tuple(); }
  friend bool operator==(const LeaveRoom&, const LeaveRoom&) = default;
};

// Asks to make actor_id the master client. The master may hand the role to anyone in the room;
// another player may only ask for the role itself.
struct RequestMaster {
  static constexpr MessageType kType = MessageType::kRequestMaster;
  static constexpr const char* kName = "request master";
  std::int32_t actor_id = 0;
  static constexpr auto Fields() { return std::tuple(Field(&RequestMaster::actor_id)); }
  friend bool operator==(const RequestMaster&, const RequestMaster&) = default;
};

struct CloseRoom {
  static constexpr MessageType kType = MessageType::kCloseRoom;
  static constexpr const char* kName = "close room";
  static constexpr auto Fields() { return std::tuple(); }
  friend bool operator==(const CloseRoom&, const CloseRoom&) = default;
};

struct CreateObject {
  static constexpr MessageType kType = MessageType::kCreateObject;
  static constexpr const char* kName = "create object";
  std::uint32_t request_id = 0;  // echoed to the creator in ObjectCreated
  std::string resource;          // prefab name, e.g. "Etruscan" or "AI_nina"
  Vec3 position;
  Quat rotation;
  std::int32_t group = 0;
  bool room_owned = false;      // only the master may create room objects
  std::uint8_t view_count = 1;  // consecutive view ids handed out for the object's views
  static constexpr auto Fields() {
    return std::tuple(Field(&CreateObject::request_id),
                      Field(&CreateObject::resource, ShortText("resource name")),
                      Field(&CreateObject::position), Field(&CreateObject::rotation),
                      Field(&CreateObject::group), Field(&CreateObject::room_owned),
                      Field(&CreateObject::view_count, AtLeastOne{"object has no view"}));
  }
  friend bool operator==(const CreateObject&, const CreateObject&) = default;
};

struct RemoveObject {
  static constexpr MessageType kType = MessageType::kRemoveObject;
  static constexpr const char* kName = "remove object";
  std::int32_t view_id = 0;  // the object's first view id
  static constexpr auto Fields() { return std::tuple(Field(&RemoveObject::view_id)); }
  friend bool operator==(const RemoveObject&, const RemoveObject&) = default;
};

struct Ping {
  static constexpr MessageType kType = MessageType::kPing;
  static constexpr const char* kName = "ping";
  double client_time = 0;  // echoed in the pong, for the round trip
  static constexpr auto Fields() { return std::tuple(Field(&Ping::client_time)); }
  friend bool operator==(const Ping&, const Ping&) = default;
};

struct RemoteCall {
  static constexpr MessageType kType = MessageType::kRemoteCall;
  static constexpr const char* kName = "remote call";
  std::int32_t view_id = 0;
  std::string method;
  CallTarget target = CallTarget::kAllViaServer;
  std::int32_t target_actor = 0;  // for CallTarget::kPlayer
  bool secure = false;
  double send_time = 0;     // sender's network time; the server clamps it into a sane window
  std::int32_t sender = 0;  // stamped by the server; whatever a client puts here is replaced
  std::vector<Value> args;
  static constexpr auto Fields() {
    return std::tuple(
        Field(&RemoteCall::view_id), Field(&RemoteCall::method, ShortText("method name")),
        Field(&RemoteCall::target, UpTo{CallTarget::kPlayer, "call target"}),
        Field(&RemoteCall::target_actor), Field(&RemoteCall::secure), Field(&RemoteCall::send_time),
        Field(&RemoteCall::sender),
        Field(&RemoteCall::args, ListOf{&DecodeLimits::max_args, "argument list", kTypedValue}));
  }
  friend bool operator==(const RemoteCall&, const RemoteCall&) = default;
};

struct LobbyJoined {
  static constexpr MessageType kType = MessageType::kLobbyJoined;
  static constexpr const char* kName = "lobby joined";
  double server_time = 0;
  static constexpr auto Fields() { return std::tuple(Field(&LobbyJoined::server_time)); }
  friend bool operator==(const LobbyJoined&, const LobbyJoined&) = default;
};

struct RandomJoinFailed {
  static constexpr MessageType kType = MessageType::kRandomJoinFailed;
  static constexpr const char* kName = "random join failed";
  std::string reason;
  static constexpr auto Fields() {
    return std::tuple(Field(&RandomJoinFailed::reason, LongText("reason")));
  }
  friend bool operator==(const RandomJoinFailed&, const RandomJoinFailed&) = default;
};

struct PlayerInfo {
  std::int32_t actor_id = 0;
  std::string name;
  static constexpr auto Fields() {
    return std::tuple(Field(&PlayerInfo::actor_id),
                      Field(&PlayerInfo::name, ShortText("player name")));
  }
  friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

struct ObjectCreated {
  static constexpr MessageType kType = MessageType::kObjectCreated;
  static constexpr const char* kName = "object created";
  std::int32_t view_id = 0;     // first view id
  std::uint8_t view_count = 1;  // view ids view_id .. view_id + view_count - 1
  std::string resource;
  Vec3 position;
  Quat rotation;
  std::int32_t group = 0;
  std::int32_t owner = kRoomOwner;  // actor id, or kRoomOwner
  std::int32_t creator = 0;         // actor that asked for it
  std::uint32_t request_id = 0;     // the creator's request id (meaningful to the creator)
  static constexpr auto Fields() {
    return std::tuple(Field(&ObjectCreated::view_id),
                      Field(&ObjectCreated::view_count, AtLeastOne{"object has no view"}),
                      Field(&ObjectCreated::resource, ShortText("resource name")),
                      Field(&ObjectCreated::position), Field(&ObjectCreated::rotation),
                      Field(&ObjectCreated::group), Field(&ObjectCreated::owner),
                      Field(&ObjectCreated::creator), Field(&ObjectCreated::request_id));
  }
  friend bool operator==(const ObjectCreated&, const ObjectCreated&) = default;
};

struct RoomJoined {
  static constexpr MessageType kType = MessageType::kRoomJoined;
  static constexpr const char* kName = "room joined";
  std::int32_t actor_id = 0;  // the joining player's own actor id
  std::string room_name;
  std::int32_t max_players = 0;
  std::int32_t master_id = 0;
  std::vector<PlayerInfo> players;     // every player, the joiner included, by actor id
  std::vector<ObjectCreated> objects;  // networked objects that still exist, in creation order
  double server_time = 0;
  static constexpr auto Fields() {
    return std::tuple(
        Field(&RoomJoined::actor_id), Field(&RoomJoined::room_name, ShortText("room name")),
        Field(&RoomJoined::max_players), Field(&RoomJoined::master_id),
        Field(&RoomJoined::players, ListOf{&DecodeLimits::max_players, "player list"}),
        Field(&RoomJoined::objects, ListOf{&DecodeLimits::max_objects, "object list"}),
        Field(&RoomJoined::server_time));
  }
  friend bool operator==(const RoomJoined&, const RoomJoined&) = default;
};

struct PlayerJoined {
  static constexpr MessageType kType = MessageType::kPlayerJoined;
  static constexpr const char* kName = "player joined";
  PlayerInfo player;
  static constexpr auto Fields() { return std::tuple(Field(&PlayerJoined::player)); }
  friend bool operator==(const PlayerJoined&, const PlayerJoined&) = default;
};

struct PlayerLeft {
  static constexpr MessageType kType = MessageType::kPlayerLeft;
  static constexpr const char* kName = "player left";
  std::int32_t actor_id = 0;
  static constexpr auto Fields() { return std::tuple(Field(&PlayerLeft::actor_id)); }
  friend bool operator==(const PlayerLeft&, const PlayerLeft&) = default;
};

struct MasterChanged {
  static constexpr MessageType kType = MessageType::kMasterChanged;
  static constexpr const char* kName = "master changed";
  std::int32_t master_id = 0;
  static constexpr auto Fields() { return std::tuple(Field(&MasterChanged::master_id)); }
  friend bool operator==(const MasterChanged&, const MasterChanged&) = default;
};

struct MasterRequestResult {
  static constexpr MessageType kType = MessageType::kMasterRequestResult;
  static constexpr const char* kName = "master request result";
  std::int32_t actor_id = 0;  // the actor asked for
  bool accepted = false;
  static constexpr auto Fields() {
    return std::tuple(Field(&MasterRequestResult::actor_id), Field(&MasterRequestResult::accepted));
  }
  friend bool operator==(const MasterRequestResult&, const MasterRequestResult&) = default;
};

struct ObjectRemoved {
  static constexpr MessageType kType = MessageType::kObjectRemoved;
  static constexpr const char* kName = "object removed";
  std::int32_t view_id = 0;
  static constexpr auto Fields() { return std::tuple(Field(&ObjectRemoved::view_id)); }
  friend bool operator==(const ObjectRemoved&, const ObjectRemoved&) = default;
};

struct Pong {
  static constexpr MessageType kType = MessageType::kPong;
  static constexpr const char* kName = "pong";
  double client_time = 0;
  double server_time = 0;  // network time: the server's clock in seconds
  static constexpr auto Fields() {
    return std::tuple(Field(&Pong::client_time), Field(&Pong::server_time));
  }
  friend bool operator==(const Pong&, const Pong&) = default;
};

struct Error {
  static constexpr MessageType kType = MessageType::kError;
  static constexpr const char* kName = "error";
  ErrorCode code = ErrorCode::kNone;
  std::string reason;
  // The request id of the join random room, create room or create object that this refuses;
  // 0 for anything else (and then left out of the frame).
  std::uint32_t request_id = 0;
  static constexpr auto Fields() {
    return std::tuple(Field(&Error::code), Field(&Error::reason, LongText("reason")),
                      Field(&Error::request_id, Trailing{"request id"}));
  }
  friend bool operator==(const Error&, const Error&) = default;
};

struct UserLimitReached {
  static constexpr MessageType kType = MessageType::kUserLimitReached;
  static constexpr const char* kName = "user limit reached";
  std::int32_t limit = 0;
  static constexpr auto Fields() { return std::tuple(Field(&UserLimitReached::limit)); }
  friend bool operator==(const UserLimitReached&, const UserLimitReached&) = default;
};

// The room asked for is on another server of the same service: the client connects there, says
// hello again and repeats its join random room.
struct Redirect {
  static constexpr MessageType kType = MessageType::kRedirect;
  static constexpr const char* kName = "redirect";
  std::string address;  // ws://HOST:PORT/ or wss://...
  static constexpr auto Fields() {
    return std::tuple(Field(&Redirect::address, ShortText("server address")));
  }
  friend bool operator==(const Redirect&, const Redirect&) = default;
};

using Message =
    std::variant<Hello, JoinRandomRoom, CreateRoom, LeaveRoom, RequestMaster, CloseRoom,
                 CreateObject, RemoveObject, Ping, RemoteCall, LobbyJoined, RandomJoinFailed,
                 RoomJoined, PlayerJoined, PlayerLeft, MasterChanged, MasterRequestResult,
                 ObjectCreated, ObjectRemoved, Pong, Error, UserLimitReached, Redirect>;

MessageType TypeOf(const Message& message);
const char* MessageTypeName(MessageType type);

}  // namespace bs::net::wire
