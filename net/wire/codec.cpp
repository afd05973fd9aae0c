#include "net/wire/codec.h"

#include <type_traits>

#include "net/wire/byte_reader.h"
#include "net/wire/byte_writer.h"

namespace bs::net::wire {
namespace {

// Smallest encoded sizes, used to refuse counts that the frame cannot hold.
constexpr std::size_t kMinPlayerBytes = 4 + 4;
constexpr std::size_t kMinObjectBytes = 4 + 1 + 4 + 12 + 16 + 4 + 4 + 4 + 4;
constexpr std::size_t kMinValueBytes = 2;

void Put(ByteWriter& w, const PlayerInfo& p) {
  w.I32(p.actor_id);
  w.String(p.name);
}

void Put(ByteWriter& w, const ObjectCreated& o) {
  w.I32(o.view_id);
  w.U8(o.view_count);
  w.String(o.resource);
  w.Vector3(o.position);
  w.Rotation(o.rotation);
  w.I32(o.group);
  w.I32(o.owner);
  w.I32(o.creator);
  w.U32(o.request_id);
}

struct Writer {
  ByteWriter& w;
  void operator()(const Hello& m) {
    w.U16(m.protocol_version);
    w.String(m.app_version);
    w.String(m.player_name);
  }
  void operator()(const JoinRandomRoom&) {}
  void operator()(const CreateRoom& m) {
    w.String(m.name);
    w.I32(m.max_players);
    w.Bool(m.visible);
    w.Bool(m.clean_up_on_leave);
  }
  void operator()(const LeaveRoom&) {}
  void operator()(const RequestMaster& m) { w.I32(m.actor_id); }
  void operator()(const CloseRoom&) {}
  void operator()(const CreateObject& m) {
    w.U32(m.request_id);
    w.String(m.resource);
    w.Vector3(m.position);
    w.Rotation(m.rotation);
    w.I32(m.group);
    w.Bool(m.room_owned);
    w.U8(m.view_count);
  }
  void operator()(const RemoveObject& m) { w.I32(m.view_id); }
  void operator()(const Ping& m) { w.F64(m.client_time); }
  void operator()(const RemoteCall& m) {
    w.I32(m.view_id);
    w.String(m.method);
    w.U8(static_cast<std::uint8_t>(m.target));
    w.I32(m.target_actor);
    w.Bool(m.secure);
    w.F64(m.send_time);
    w.I32(m.sender);
    w.U32(static_cast<std::uint32_t>(m.args.size()));
    for (const Value& v : m.args) w.TypedValue(v);
  }
  void operator()(const LobbyJoined& m) { w.F64(m.server_time); }
  void operator()(const RandomJoinFailed& m) { w.String(m.reason); }
  void operator()(const RoomJoined& m) {
    w.I32(m.actor_id);
    w.String(m.room_name);
    w.I32(m.max_players);
    w.I32(m.master_id);
    w.U32(static_cast<std::uint32_t>(m.players.size()));
    for (const PlayerInfo& p : m.players) Put(w, p);
    w.U32(static_cast<std::uint32_t>(m.objects.size()));
    for (const ObjectCreated& o : m.objects) Put(w, o);
    w.F64(m.server_time);
  }
  void operator()(const PlayerJoined& m) { Put(w, m.player); }
  void operator()(const PlayerLeft& m) { w.I32(m.actor_id); }
  void operator()(const MasterChanged& m) { w.I32(m.master_id); }
  void operator()(const MasterRequestResult& m) {
    w.I32(m.actor_id);
    w.Bool(m.accepted);
  }
  void operator()(const ObjectCreated& m) { Put(w, m); }
  void operator()(const ObjectRemoved& m) { w.I32(m.view_id); }
  void operator()(const Pong& m) {
    w.F64(m.client_time);
    w.F64(m.server_time);
  }
  void operator()(const Error& m) {
    w.U16(static_cast<std::uint16_t>(m.code));
    w.String(m.reason);
  }
  void operator()(const UserLimitReached& m) { w.I32(m.limit); }
};

PlayerInfo GetPlayer(ByteReader& r) {
  PlayerInfo p;
  p.actor_id = r.I32();
  p.name = r.String(kMaxNameBytes, "player name");
  return p;
}

ObjectCreated GetObject(ByteReader& r) {
  ObjectCreated o;
  o.view_id = r.I32();
  o.view_count = r.U8();
  if (r.ok() && o.view_count == 0) r.Fail("object has no view");
  o.resource = r.String(kMaxNameBytes, "resource name");
  o.position = r.Vector3();
  o.rotation = r.Rotation();
  o.group = r.I32();
  o.owner = r.I32();
  o.creator = r.I32();
  o.request_id = r.U32();
  return o;
}

Message DecodeBody(MessageType type, ByteReader& r, const DecodeLimits& limits) {
  switch (type) {
    case MessageType::kHello: {
      Hello m;
      m.protocol_version = r.U16();
      m.app_version = r.String(kMaxNameBytes, "version string");
      m.player_name = r.String(kMaxNameBytes, "player name");
      return m;
    }
    case MessageType::kJoinRandomRoom:
      return JoinRandomRoom{};
    case MessageType::kCreateRoom: {
      CreateRoom m;
      m.name = r.String(kMaxNameBytes, "room name");
      m.max_players = r.I32();
      m.visible = r.Bool();
      m.clean_up_on_leave = r.Bool();
      return m;
    }
    case MessageType::kLeaveRoom:
      return LeaveRoom{};
    case MessageType::kRequestMaster:
      return RequestMaster{r.I32()};
    case MessageType::kCloseRoom:
      return CloseRoom{};
    case MessageType::kCreateObject: {
      CreateObject m;
      m.request_id = r.U32();
      m.resource = r.String(kMaxNameBytes, "resource name");
      m.position = r.Vector3();
      m.rotation = r.Rotation();
      m.group = r.I32();
      m.room_owned = r.Bool();
      m.view_count = r.U8();
      if (r.ok() && m.view_count == 0) r.Fail("object has no view");
      return m;
    }
    case MessageType::kRemoveObject:
      return RemoveObject{r.I32()};
    case MessageType::kPing:
      return Ping{r.F64()};
    case MessageType::kRemoteCall: {
      RemoteCall m;
      m.view_id = r.I32();
      m.method = r.String(kMaxNameBytes, "method name");
      std::uint8_t target = r.U8();
      if (r.ok() && target > static_cast<std::uint8_t>(CallTarget::kPlayer)) {
        r.Fail("unknown call target " + std::to_string(target));
      }
      m.target = static_cast<CallTarget>(target);
      m.target_actor = r.I32();
      m.secure = r.Bool();
      m.send_time = r.F64();
      m.sender = r.I32();
      std::uint32_t n = r.Count(limits.max_args, kMinValueBytes, "argument list");
      m.args.reserve(n);
      for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
        m.args.push_back(r.TypedValue(limits.max_string_bytes, limits.max_array_items));
      }
      return m;
    }
    case MessageType::kLobbyJoined:
      return LobbyJoined{r.F64()};
    case MessageType::kRandomJoinFailed:
      return RandomJoinFailed{r.String(limits.max_string_bytes, "reason")};
    case MessageType::kRoomJoined: {
      RoomJoined m;
      m.actor_id = r.I32();
      m.room_name = r.String(kMaxNameBytes, "room name");
      m.max_players = r.I32();
      m.master_id = r.I32();
      std::uint32_t players = r.Count(limits.max_players, kMinPlayerBytes, "player list");
      m.players.reserve(players);
      for (std::uint32_t i = 0; i < players && r.ok(); ++i) m.players.push_back(GetPlayer(r));
      std::uint32_t objects = r.Count(limits.max_objects, kMinObjectBytes, "object list");
      m.objects.reserve(objects);
      for (std::uint32_t i = 0; i < objects && r.ok(); ++i) m.objects.push_back(GetObject(r));
      m.server_time = r.F64();
      return m;
    }
    case MessageType::kPlayerJoined:
      return PlayerJoined{GetPlayer(r)};
    case MessageType::kPlayerLeft:
      return PlayerLeft{r.I32()};
    case MessageType::kMasterChanged:
      return MasterChanged{r.I32()};
    case MessageType::kMasterRequestResult: {
      MasterRequestResult m;
      m.actor_id = r.I32();
      m.accepted = r.Bool();
      return m;
    }
    case MessageType::kObjectCreated:
      return GetObject(r);
    case MessageType::kObjectRemoved:
      return ObjectRemoved{r.I32()};
    case MessageType::kPong: {
      Pong m;
      m.client_time = r.F64();
      m.server_time = r.F64();
      return m;
    }
    case MessageType::kError: {
      Error m;
      m.code = static_cast<ErrorCode>(r.U16());
      m.reason = r.String(limits.max_string_bytes, "reason");
      return m;
    }
    case MessageType::kUserLimitReached:
      return UserLimitReached{r.I32()};
  }
  r.Fail("unknown message type " + std::to_string(static_cast<int>(type)));
  return Message{};
}

}  // namespace

std::vector<std::uint8_t> Encode(const Message& message) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(TypeOf(message)));
  std::visit(Writer{w}, message);
  return w.Take();
}

DecodeResult Decode(std::span<const std::uint8_t> frame, const DecodeLimits& limits) {
  if (frame.empty()) return DecodeError{"empty frame"};
  if (frame.size() > limits.max_frame_bytes) {
    return DecodeError{"frame of " + std::to_string(frame.size()) + " bytes is over the limit of " +
                       std::to_string(limits.max_frame_bytes)};
  }
  ByteReader r(frame);
  auto type = static_cast<MessageType>(r.U8());
  Message message = DecodeBody(type, r, limits);
  if (!r.ok()) return DecodeError{std::string(MessageTypeName(type)) + ": " + r.error()};
  if (r.remaining() != 0) {
    return DecodeError{std::string(MessageTypeName(type)) + ": " + std::to_string(r.remaining()) +
                       " bytes after the end of the message"};
  }
  return message;
}

}  // namespace bs::net::wire
