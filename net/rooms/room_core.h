#pragma once
// The room service without any I/O: lobbies per version string, rooms, actors, the master
// client, relay of remote calls, networked objects for late joiners, clean-up and the shared
// clock. A harness feeds it connection events and frames and carries its output through a
// Sink. The real server wraps it in WebSocket I/O; tests wrap it in an in-memory transport.
//
// Single-threaded: call every function from one thread. Frames are processed in the order they
// are given, which is the one server order every peer sees.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/rooms/clock.h"
#include "net/rooms/room_directory.h"
#include "net/rooms/room_settings.h"
#include "net/rooms/room_stats.h"
#include "net/rooms/shared_frame.h"
#include "net/rooms/sink.h"
#include "net/wire/codec.h"
#include "net/wire/messages.h"

namespace bs::net::rooms {

class Room;
struct Connection;

class RoomCore {
 public:
  RoomCore(const RoomSettings& settings, const Clock& clock, Sink& sink);
  ~RoomCore();
  RoomCore(const RoomCore&) = delete;
  RoomCore& operator=(const RoomCore&) = delete;

  // A new connection; the harness picks ids that are unique for the core's lifetime. The
  // connection must say hello within the hello time-out.
  void OnConnected(ConnectionId connection);
  // One whole frame from a connection (a binary WebSocket message).
  void OnMessage(ConnectionId connection, std::span<const std::uint8_t> frame);
  // The connection is gone (closed by the peer or by the harness). Unknown ids are ignored.
  void OnDisconnected(ConnectionId connection);
  // Closes a connection for a reason the harness found (a slow reader, a frame over the
  // WebSocket limit): sends the error, leaves the room, then asks the sink to close it.
  void Drop(ConnectionId connection, wire::ErrorCode code, const std::string& reason);
  // Applies the time-outs at the clock's current time. Call it a few times per second.
  void Tick();
  // Closes every connection with "server is shutting down".
  void Shutdown();
  // Lists this core's rooms in a directory shared with other servers, and sends a player whose
  // random join finds no room here to a server that has one. Without it the core works alone.
  void SetDirectory(RoomDirectory* directory) { directory_ = directory; }

  double Now() const { return clock_.Now(); }
  const RoomSettings& settings() const { return settings_; }
  const RoomStats& stats() const { return stats_; }

 private:
  using Lobby = std::vector<std::unique_ptr<Room>>;  // rooms in creation order

  void Handle(Connection& c, wire::Message&& message);
  void OnHello(Connection& c, const wire::Hello& m);
  void OnJoinRandom(Connection& c, const wire::JoinRandomRoom& m);
  void OnCreateRoom(Connection& c, const wire::CreateRoom& m);
  void OnRequestMaster(Connection& c, const wire::RequestMaster& m);
  bool MasterSilent(const Room& room) const;
  void OnCloseRoom(Connection& c);
  void OnCreateObject(Connection& c, const wire::CreateObject& m);
  void OnRemoveObject(Connection& c, const wire::RemoveObject& m);
  void OnRemoteCall(Connection& c, wire::RemoteCall&& m);

  void JoinRoom(Connection& c, Room& room);
  void LeaveRoom(Connection& c);
  void DeleteRoomIfEmpty(const std::string& app_version, Room& room);
  std::string NewRoomName(const Lobby& lobby);
  double ClampSendTime(double send_time) const;

  void Send(Connection& c, const wire::Message& message);
  void SendFrame(ConnectionId id, const SharedFrame& frame);
  void Broadcast(Room& room, const wire::Message& message, std::int32_t except_actor);
  // Answers an operation with an error; the request id of the refused request, where it has one.
  void Refuse(Connection& c, wire::ErrorCode code, const std::string& reason,
              std::uint32_t request_id = 0);
  void RefuseCall(Connection& c, wire::ErrorCode code, const wire::RemoteCall& m,
                  const std::string& where);
  void CloseWith(Connection& c, wire::ErrorCode code, const std::string& reason);
  void Forget(ConnectionId id);
  void Publish(const std::string& app_version, const Room& room);

  RoomSettings settings_;
  const Clock& clock_;
  Sink& sink_;
  wire::DecodeLimits limits_;
  RoomStats stats_;
  std::map<ConnectionId, std::unique_ptr<Connection>> connections_;
  std::map<std::string, Lobby> lobbies_;  // by version string
  std::uint64_t rooms_created_ = 0;
  RoomDirectory* directory_ = nullptr;
};

}  // namespace bs::net::rooms
