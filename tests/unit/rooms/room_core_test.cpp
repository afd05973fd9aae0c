/*
 * Drives a RoomCore directly, without a network: a test encodes a client message, hands it to the
 * core and reads the answers, which RecordingSink has decoded into one queue per connection. The
 * fixture hands out connection ids and owns a manual clock, so time moves only when a test
 * advances or sets it. Queues are read from the front, so a test must read or drain earlier
 * messages, such as players joining, before it expects an answer. The helpers report a failed
 * expectation and carry on with a default value, so one failure can lead to more further down.
 */
#include "net/rooms/room_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>

namespace bs::net::rooms {
namespace {

using wire::CallTarget;
using wire::ErrorCode;
using wire::Message;

// Records what the core sends, decoded, per connection.
class RecordingSink : public Sink {
 public:
  // Decoding here also checks that whatever the core sends is a valid frame. On a frame that does
  // not decode, ASSERT_TRUE returns from this function, so the std::get for a Message below is not
  // reached.
  void Send(ConnectionId connection, std::vector<std::uint8_t> frame) override {
    wire::DecodeResult r = wire::Decode(frame);
    ASSERT_TRUE(wire::Ok(r)) << std::get<wire::DecodeError>(r).reason;
    inbox[connection].push_back(std::get<Message>(r));
  }
  // Keeps the last code for each connection and ignores the reason text. Tests that expect a
  // connection to be open ask closed.count(), because closed[id] would insert an entry.
  void Close(ConnectionId connection, ErrorCode code, const std::string&) override {
    closed[connection] = code;
  }
  std::map<ConnectionId, std::deque<Message>> inbox;
  std::map<ConnectionId, ErrorCode> closed;
};

class RoomCoreTest : public ::testing::Test {
 protected:
  RoomCoreTest() : core_(Settings(), clock_, sink_) {}

  // The tests count on these values: the ninth user is refused, a 2000-byte frame is too large
  // while a call with 960 characters of text fits, and the flood message names 50 per second.
  // Other settings keep their defaults and are read back through core_.settings().
  static RoomSettings Settings() {
    RoomSettings s;
    s.max_users = 8;
    s.max_message_bytes = 1024;
    s.messages_per_second = 50;
    return s;
  }

  // Takes bytes as they are, so a test can pass frames that wire::Encode would not produce, such
  // as an empty or a truncated one.
  void SendRaw(ConnectionId id, const std::vector<std::uint8_t>& frame) {
    core_.OnMessage(id, frame);
  }
  void Send(ConnectionId id, const Message& m) { SendRaw(id, wire::Encode(m)); }

  // A connection that said hello with this version string and has its lobby-joined answer read.
  ConnectionId Connect(const std::string& version = "RezuDid2.2", const std::string& name = "") {
    // Ids count up from 1 in each test, so the first connection is "Captain 1" unless the test
    // gives a name. Tests that need a different hello take an id from the same counter and call
    // OnConnected themselves.
    ConnectionId id = next_id_++;
    core_.OnConnected(id);
    Send(id, wire::Hello{wire::kProtocolVersion, version,
                         name.empty() ? "Captain " + std::to_string(id) : name});
    EXPECT_TRUE(std::holds_alternative<wire::LobbyJoined>(Next(id)));
    return id;
  }

  // Removes and returns the oldest unread message. With nothing queued it records a failure and
  // returns a default Error, because gtest's fatal assertions cannot be used in a function that
  // returns a value.
  Message Next(ConnectionId id) {
    auto& q = sink_.inbox[id];
    if (q.empty()) {
      ADD_FAILURE() << "connection " << id << " got nothing";
      return wire::Error{};
    }
    Message m = std::move(q.front());
    q.pop_front();
    return m;
  }

  // The message is taken off the queue even when it has the wrong type, so after a mismatch the
  // next call looks at the message behind it.
  template <typename T>
  T Expect(ConnectionId id) {
    Message m = Next(id);
    if (!std::holds_alternative<T>(m)) {
      ADD_FAILURE() << "connection " << id << " got " << wire::MessageTypeName(wire::TypeOf(m));
      return T{};
    }
    return std::get<T>(m);
  }

  void ExpectNothing(ConnectionId id) {
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty queue.
    EXPECT_TRUE(sink_.inbox[id].empty())
        << "connection " << id << " got "
        << wire::MessageTypeName(wire::TypeOf(sink_.inbox[id].front()));
  }

  // Throws away unread messages of the listed connections only. Tests call it after setting up a
  // room, so that the next Expect sees the effect of the step under test.
  void Drain(std::initializer_list<ConnectionId> ids) {
    for (ConnectionId id : ids) sink_.inbox[id].clear();
  }

  // Leaves the name to the server. The two flags make the room visible to random joins and remove
  // a player's objects when that player leaves; tests that need either one off send CreateRoom
  // themselves.
  wire::RoomJoined Create(ConnectionId id, std::int32_t max_players = 10) {
    Send(id, wire::CreateRoom{"", max_players, true, true});
    return Expect<wire::RoomJoined>(id);
  }

  // The answer must be the first unread message, so the connection needs an empty queue before
  // this call.
  wire::RoomJoined JoinRandom(ConnectionId id) {
    Send(id, wire::JoinRandomRoom{});
    return Expect<wire::RoomJoined>(id);
  }

  wire::ObjectCreated CreateObject(ConnectionId id, const std::string& resource,
                                   bool room_owned = false) {
    wire::CreateObject m;
    // Counting up before use makes the first id 1. Zero would look like a request without an id.
    m.request_id = ++request_id_;
    m.resource = resource;
    m.room_owned = room_owned;
    Send(id, m);
    // Skips what arrived before the answer (players joining).
    auto& q = sink_.inbox[id];
    while (!q.empty() && !std::holds_alternative<wire::ObjectCreated>(q.front())) q.pop_front();
    return Expect<wire::ObjectCreated>(id);
  }

  // Leaves the sender, the send time and the target actor at their defaults. A test that is about
  // one of these sets it on the returned call before sending.
  static wire::RemoteCall Call(std::int32_t view, const std::string& method, CallTarget target,
                               std::vector<wire::Value> args = {}) {
    wire::RemoteCall m;
    m.view_id = view;
    m.method = method;
    m.target = target;
    m.secure = true;
    m.args = std::move(args);
    return m;
  }

  // Members are built in this order and destroyed in reverse. The core is given the clock and the
  // sink in the constructor, so both must come before it.
  ManualClock clock_{100};
  RecordingSink sink_;
  RoomCore core_;
  ConnectionId next_id_ = 1;
  std::uint32_t request_id_ = 0;
};

constexpr std::int32_t kControllerView = 1;  // the scripts object's scene view

TEST_F(RoomCoreTest, RoomWithoutNameGetsOneAndItsCreatorIsMaster) {
  ConnectionId a = Connect();
  wire::RoomJoined joined = Create(a);
  EXPECT_FALSE(joined.room_name.empty());
  EXPECT_EQ(joined.master_id, joined.actor_id);
  // The first connection of a test has id 1, hence "Captain 1". The server time below is the value
  // the clock starts with.
  EXPECT_EQ(joined.players, (std::vector<wire::PlayerInfo>{{joined.actor_id, "Captain 1"}}));
  EXPECT_EQ(joined.max_players, 10);
  EXPECT_DOUBLE_EQ(joined.server_time, 100);
  ConnectionId b = Connect();
  EXPECT_NE(Create(b).room_name, joined.room_name);
  EXPECT_EQ(core_.stats().rooms, 2u);
}

// With a maximum of 3 the creator and two joiners fill the room, so the fourth connection gets
// RandomJoinFailed. The creator hears of the joiners in the order they came.
TEST_F(RoomCoreTest, JoinRandomFillsARoomToItsMaximumThenFails) {
  ConnectionId a = Connect();
  Create(a, 3);
  ConnectionId b = Connect();
  ConnectionId c = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  wire::RoomJoined jc = JoinRandom(c);
  EXPECT_EQ(jc.players.size(), 3u);
  EXPECT_NE(jb.actor_id, jc.actor_id);
  EXPECT_EQ(Expect<wire::PlayerJoined>(a).player.actor_id, jb.actor_id);
  EXPECT_EQ(Expect<wire::PlayerJoined>(a).player.actor_id, jc.actor_id);
  ConnectionId d = Connect();
  Send(d, wire::JoinRandomRoom{});
  Expect<wire::RandomJoinFailed>(d);
  // The client then creates a room, and the next joiner lands there.
  wire::RoomJoined jd = Create(d, 3);
  ConnectionId e = Connect();
  // The first room is still full, so only the new one has a place.
  EXPECT_EQ(JoinRandom(e).room_name, jd.room_name);
}

// The version string in the hello picks the lobby. A random join looks only among rooms made under
// the same string, so the second version finds nothing although a room with free places exists.
TEST_F(RoomCoreTest, VersionStringsNeverShareARoom) {
  ConnectionId ffa = Connect("RezuDid2.2");
  Create(ffa);
  ConnectionId team = Connect("TeamBattle2.2");
  Send(team, wire::JoinRandomRoom{});
  Expect<wire::RandomJoinFailed>(team);
  ConnectionId ffa2 = Connect("RezuDid2.2");
  EXPECT_EQ(JoinRandom(ffa2).players.size(), 2u);
}

TEST_F(RoomCoreTest, InvisibleAndClosedRoomsAreNotJoinedAtRandom) {
  ConnectionId solo = Connect();
  Send(solo, wire::CreateRoom{"", 1, false, true});
  Expect<wire::RoomJoined>(solo);
  ConnectionId a = Connect();
  Create(a);
  // A successful close has no answer, so nothing is read here.
  Send(a, wire::CloseRoom{});
  ConnectionId b = Connect();
  Send(b, wire::JoinRandomRoom{});
  Expect<wire::RandomJoinFailed>(b);
}

TEST_F(RoomCoreTest, OnlyTheMasterClosesTheRoom) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  Send(b, wire::CloseRoom{});
  EXPECT_EQ(Expect<wire::Error>(b).code, ErrorCode::kNotAllowed);
  ConnectionId c = Connect();
  // The refused request must leave the room open: a third player still gets in.
  EXPECT_EQ(JoinRandom(c).players.size(), 3u);
}

TEST_F(RoomCoreTest, NamedRoomMustBeNewInItsLobby) {
  ConnectionId a = Connect();
  Send(a, wire::CreateRoom{"harbour", 4, true, true});
  EXPECT_EQ(Expect<wire::RoomJoined>(a).room_name, "harbour");
  ConnectionId b = Connect();
  Send(b, wire::CreateRoom{"harbour", 4, true, true});
  EXPECT_EQ(Expect<wire::Error>(b).code, ErrorCode::kRoomExists);
  // The same name is free again under another version string, because names are compared within
  // one lobby.
  ConnectionId other = Connect("TeamBattle2.2");
  Send(other, wire::CreateRoom{"harbour", 4, true, true});
  Expect<wire::RoomJoined>(other);
}

TEST_F(RoomCoreTest, MasterLeavingHandsTheRoleToTheLongestStayingPlayer) {
  ConnectionId a = Connect();
  wire::RoomJoined ja = Create(a);
  ConnectionId b = Connect();
  ConnectionId c = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  JoinRandom(c);
  Drain({a, b, c});
  core_.OnDisconnected(a);
  // The order matters to clients: first the departure, then the new master. The role goes to b,
  // who joined before c.
  for (ConnectionId id : {b, c}) {
    EXPECT_EQ(Expect<wire::PlayerLeft>(id).actor_id, ja.actor_id);
    EXPECT_EQ(Expect<wire::MasterChanged>(id).master_id, jb.actor_id);
  }
  // A player who was not master leaving changes nothing about the master.
  core_.OnDisconnected(c);
  Expect<wire::PlayerLeft>(b);
  ExpectNothing(b);
}

// Follows the role from a to b and back. A master may give it to another player in the room; any
// other player may ask only for itself, and only once the master has been silent for
// master_silence_s.
TEST_F(RoomCoreTest, MasterRoleOnRequest) {
  ConnectionId a = Connect();
  wire::RoomJoined ja = Create(a);
  ConnectionId b = Connect();
  ConnectionId c = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  wire::RoomJoined jc = JoinRandom(c);
  Drain({a, b, c});

  // A player may not make a third player master.
  Send(b, wire::RequestMaster{jc.actor_id});
  // Only the player who asked hears of a refusal.
  EXPECT_FALSE(Expect<wire::MasterRequestResult>(b).accepted);
  ExpectNothing(a);

  // The master hands the role away; everyone hears of it.
  Send(a, wire::RequestMaster{jb.actor_id});
  EXPECT_TRUE(Expect<wire::MasterRequestResult>(a).accepted);
  for (ConnectionId id : {a, b, c})
    EXPECT_EQ(Expect<wire::MasterChanged>(id).master_id, jb.actor_id);

  // A player may not take the role from a master that is still answering.
  Send(a, wire::RequestMaster{ja.actor_id});
  EXPECT_FALSE(Expect<wire::MasterRequestResult>(a).accepted);
  ExpectNothing(b);
  // The ping half a second before the limit starts the master's silence afresh. Without it the
  // request further down would come after almost twice the limit and be granted.
  clock_.Advance(core_.settings().master_silence_s - 0.5);
  Send(b, wire::Ping{0});
  Drain({b});
  // Counted from the ping, the master has now been silent for half a second less than the limit,
  // so the request is still refused. The half second added next reaches the limit exactly, and
  // that is enough.
  clock_.Advance(core_.settings().master_silence_s - 0.5);
  Send(a, wire::RequestMaster{ja.actor_id});
  EXPECT_FALSE(Expect<wire::MasterRequestResult>(a).accepted);

  // A player takes the role up itself (a room whose master stopped answering).
  clock_.Advance(0.5);
  Send(a, wire::RequestMaster{ja.actor_id});
  EXPECT_TRUE(Expect<wire::MasterRequestResult>(a).accepted);
  for (ConnectionId id : {a, b, c})
    EXPECT_EQ(Expect<wire::MasterChanged>(id).master_id, ja.actor_id);

  // Nobody can be made master who is not in the room.
  Send(a, wire::RequestMaster{99});
  EXPECT_FALSE(Expect<wire::MasterRequestResult>(a).accepted);
}

TEST_F(RoomCoreTest, AllViaServerReachesEveryPeerInOneServerOrder) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  ConnectionId c = Connect();
  JoinRandom(b);
  JoinRandom(c);
  Drain({a, b, c});
  for (int i = 0; i < 5; ++i) {
    // The two senders take turns, so the calls reach the core as a0, b0, a1, b1 and so on. This
    // target includes the sender, which gives each of the three peers ten calls.
    Send(a, Call(kControllerView, "mapEnd", CallTarget::kAllViaServer, {std::int32_t{i}}));
    Send(b, Call(kControllerView, "GetShipsReadyForNextMap", CallTarget::kAllViaServer,
                 {std::int32_t{i}}));
  }
  std::vector<std::pair<std::string, std::int32_t>> order[3];
  ConnectionId peers[] = {a, b, c};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < 10; ++i) {
      auto call = Expect<wire::RemoteCall>(peers[p]);
      order[p].emplace_back(call.method, std::get<std::int32_t>(call.args[0]));
    }
    ExpectNothing(peers[p]);
  }
  // Each peer's list of method and number must match the first peer's, entry by entry.
  EXPECT_EQ(order[0], order[1]);
  EXPECT_EQ(order[0], order[2]);
  // One sender's calls keep their order.
  std::vector<std::int32_t> from_a;
  for (const auto& [method, n] : order[2]) {
    if (method == "mapEnd") from_a.push_back(n);
  }
  EXPECT_EQ(from_a, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(RoomCoreTest, CallsReachOnlyTheirTargetGroup) {
  ConnectionId a = Connect();
  wire::RoomJoined ja = Create(a);
  ConnectionId b = Connect();
  ConnectionId c = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  JoinRandom(c);
  ConnectionId elsewhere = Connect();
  // A second room shows that a call to the others stays inside the sender's room.
  Create(elsewhere);
  Drain({a, b, c, elsewhere});

  Send(a, Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
               {std::string("Ana"), std::string("ahoy")}));
  ExpectNothing(a);
  EXPECT_EQ(Expect<wire::RemoteCall>(b).method, "sendChatMsg");
  EXPECT_EQ(Expect<wire::RemoteCall>(c).sender, ja.actor_id);

  wire::RemoteCall start =
      Call(kControllerView, "startGame", CallTarget::kPlayer, {std::int32_t{1}, std::int32_t{3}});
  // With the target kPlayer this field picks the receiver, by actor id and not by connection id.
  start.target_actor = jb.actor_id;
  Send(a, start);
  EXPECT_EQ(Expect<wire::RemoteCall>(b).method, "startGame");
  ExpectNothing(a);
  ExpectNothing(c);

  // A call to a player who is not in the room is refused and counted.
  std::uint64_t dropped = core_.stats().calls_dropped;
  start.target_actor = 42;
  Send(a, start);
  EXPECT_EQ(core_.stats().calls_dropped, dropped + 1);
  wire::Error refused = Expect<wire::Error>(a);
  EXPECT_EQ(refused.code, ErrorCode::kNoSuchPlayer);
  EXPECT_EQ(refused.reason, "call \"startGame\" to player 42 is not relayed");
  // The error was already read, so this shows that nobody received the call and that the sender
  // got no second answer.
  for (ConnectionId id : {a, b, c, elsewhere}) ExpectNothing(id);
}

TEST_F(RoomCoreTest, ServerStampsTheSenderWhateverTheClientClaims) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  Drain({a, b});
  wire::RemoteCall lie = Call(kControllerView, "updateMyData", CallTarget::kAllViaServer);
  lie.sender = 1;  // pretends to be the master
  Send(b, lie);
  // Both the other player and the sender itself see the id the server knows for this connection,
  // not the 1 written into the call.
  EXPECT_EQ(Expect<wire::RemoteCall>(a).sender, jb.actor_id);
  EXPECT_EQ(Expect<wire::RemoteCall>(b).sender, jb.actor_id);
}

TEST_F(RoomCoreTest, SendTimeIsClampedIntoAPlausibleWindow) {
  ConnectionId a = Connect();
  Create(a);
  Drain({a});
  // The clock stands at 100, and the oldest time let through is 95, five seconds back. A claimed
  // 99.5 passes unchanged, 130 becomes 100 and 10 becomes 95.
  struct Case {
    double claimed;
    double relayed;
  };
  const Case cases[] = {
      {99.5, 99.5},  // ordinary transit
      {130, 100},    // from the future: now
      {10, 95},      // far in the past: the oldest allowed
      {std::numeric_limits<double>::quiet_NaN(), 100},
      {std::numeric_limits<double>::infinity(), 100},
  };
  // NaN needs care in the core: comparisons with it are false, so a clamp made of plain
  // comparisons would pass it on.
  for (const Case& c : cases) {
    wire::RemoteCall call = Call(kControllerView, "x", CallTarget::kAllViaServer);
    call.send_time = c.claimed;
    Send(a, call);
    EXPECT_DOUBLE_EQ(Expect<wire::RemoteCall>(a).send_time, c.relayed) << c.claimed;
  }
}

TEST_F(RoomCoreTest, CallsOnViewsThatDoNotExistAreRefusedAndCounted) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  wire::ObjectCreated ship = CreateObject(a, "Etruscan");
  Drain({a, b});
  // Scene views exist from the start without creation.
  Send(a, Call(kControllerView, "updateMapAndTime", CallTarget::kOthers));
  Expect<wire::RemoteCall>(b);
  Send(a, Call(ship.view_id, "sincMyName", CallTarget::kOthers, {std::string("Ana")}));
  Expect<wire::RemoteCall>(b);
  Send(a, wire::RemoveObject{ship.view_id});
  Drain({a, b});
  // Four views follow: one just removed, zero, a negative one and one that was not handed out.
  // Each adds one to the counter and gets its own error.
  std::uint64_t dropped = core_.stats().calls_dropped;
  for (std::int32_t view : {ship.view_id, 0, -5, 5000}) {
    Send(a, Call(view, "ApplyDamage", CallTarget::kAllViaServer));
    wire::Error refused = Expect<wire::Error>(a);
    EXPECT_EQ(refused.code, ErrorCode::kNoSuchView);
    EXPECT_EQ(refused.reason,
              "call \"ApplyDamage\" on view " + std::to_string(view) + " is not relayed");
  }
  EXPECT_EQ(core_.stats().calls_dropped, dropped + 4);
  ExpectNothing(a);
  ExpectNothing(b);
  // A refused call costs the sender only that call. Its connection stays open, unlike after a
  // malformed frame.
  EXPECT_TRUE(sink_.closed.empty());
}

TEST_F(RoomCoreTest, CallsOutsideARoomAreRefusedWithACode) {
  ConnectionId a = Connect();
  Send(a, Call(kControllerView, "sendChatMsg", CallTarget::kOthers, {std::string("hi")}));
  wire::Error refused = Expect<wire::Error>(a);
  EXPECT_EQ(refused.code, ErrorCode::kNotInRoom);
  EXPECT_EQ(refused.reason, "call \"sendChatMsg\" outside a room is not relayed");
  // The call is counted as dropped although the sender has no room.
  EXPECT_EQ(core_.stats().calls_dropped, 1u);
  EXPECT_TRUE(sink_.closed.empty());
}

TEST_F(RoomCoreTest, RefusalsCarryTheRequestIdOfTheRequestTheyAnswer) {
  ConnectionId a = Connect();
  Send(a, wire::CreateRoom{"harbour", 4, true, true, 7});
  Expect<wire::RoomJoined>(a);
  ConnectionId b = Connect();
  ConnectionId lone = Connect();
  // This object has no resource name either, but the expected code is kNotInRoom, so being outside
  // a room is reported ahead of the missing name.
  wire::CreateObject nameless;
  nameless.request_id = 12;
  struct Case {
    const char* what;
    ConnectionId from;
    Message request;
    ErrorCode code;
    std::uint32_t request_id;
  };
  // Each request is refused and changes nothing: a stays in its room, b and lone stay in the
  // lobby. That is why the same connections can serve several cases. A request sent without an id
  // is answered with 0.
  const Case cases[] = {
      {"create with a taken name", b, wire::CreateRoom{"harbour", 4, true, true, 41},
       ErrorCode::kRoomExists, 41},
      {"create with too many players", b, wire::CreateRoom{"", 1000, true, true, 42},
       ErrorCode::kInvalidArgument, 42},
      {"create while in a room", a, wire::CreateRoom{"", 4, true, true, 43},
       ErrorCode::kAlreadyInRoom, 43},
      {"join while in a room", a, wire::JoinRandomRoom{44}, ErrorCode::kAlreadyInRoom, 44},
      {"object outside a room", lone, nameless, ErrorCode::kNotInRoom, 12},
      {"a request without an id", b, wire::CreateRoom{"harbour", 4, true, true},
       ErrorCode::kRoomExists, 0},
      {"leave outside a room", b, wire::LeaveRoom{}, ErrorCode::kNotInRoom, 0},
  };
  for (const Case& c : cases) {
    Send(c.from, c.request);
    wire::Error refused = Expect<wire::Error>(c.from);
    EXPECT_EQ(refused.code, c.code) << c.what;
    EXPECT_EQ(refused.request_id, c.request_id) << c.what;
  }
}

TEST_F(RoomCoreTest, ClientsOfEitherProtocolVersionAreServed) {
  // Connect sends only the current protocol version, so the hellos are written out here.
  for (std::uint16_t version : {wire::kOldestProtocolVersion, wire::kProtocolVersion}) {
    ConnectionId id = next_id_++;
    core_.OnConnected(id);
    Send(id, wire::Hello{version, "RezuDid2.2", "Captain"});
    EXPECT_TRUE(std::holds_alternative<wire::LobbyJoined>(Next(id))) << version;
  }
  ConnectionId newer = next_id_++;
  core_.OnConnected(newer);
  Send(newer, wire::Hello{wire::kProtocolVersion + 1, "RezuDid2.2", "Captain"});
  // The text holds the numbers themselves, so it has to change together with the protocol
  // constants.
  EXPECT_EQ(Expect<wire::Error>(newer).reason,
            "client speaks protocol 3, this server speaks 1 to 2");
  // The error is sent before the connection is closed, so the client can tell its user why.
  EXPECT_EQ(sink_.closed[newer], ErrorCode::kProtocolVersion);
}

TEST_F(RoomCoreTest, ViewIdsAreUniqueAndTheSameForEveryPeer) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  Drain({a, b});
  std::set<std::int32_t> ids;
  for (int i = 0; i < 5; ++i) {
    wire::CreateObject m;
    m.resource = "AI_nina";
    m.room_owned = true;
    // An object with two views takes two ids in a row, but the answer names only the first. Both
    // go into the set, so five objects must yield ten different ids.
    m.view_count = 2;
    m.request_id = 70 + i;
    Send(a, m);
    auto at_a = Expect<wire::ObjectCreated>(a);
    auto at_b = Expect<wire::ObjectCreated>(b);
    // The creator and the other player get equal messages, and with them the same view ids.
    EXPECT_EQ(at_a, at_b);
    EXPECT_EQ(at_a.request_id, 70u + i);
    EXPECT_GE(at_a.view_id, wire::kFirstCreatedViewId);
    EXPECT_TRUE(ids.insert(at_a.view_id).second);
    EXPECT_TRUE(ids.insert(at_a.view_id + 1).second);
  }
}

TEST_F(RoomCoreTest, LateJoinerGetsExistingObjectsInCreationOrderButNotRemovedOnes) {
  ConnectionId a = Connect();
  wire::RoomJoined ja = Create(a);
  wire::ObjectCreated ship = CreateObject(a, "Etruscan");
  wire::ObjectCreated ai1 = CreateObject(a, "AI_nina", true);
  wire::ObjectCreated ai2 = CreateObject(a, "AI_empress", true);
  wire::ObjectCreated ai3 = CreateObject(a, "AI_dying_gull", true);
  // Taking out the one in the middle shows that the list given to a joiner keeps the creation
  // order of the rest.
  Send(a, wire::RemoveObject{ai2.view_id});
  EXPECT_EQ(Expect<wire::ObjectRemoved>(a).view_id, ai2.view_id);
  ConnectionId b = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  EXPECT_EQ(jb.objects, (std::vector<wire::ObjectCreated>{ship, ai1, ai3}));
  EXPECT_EQ(jb.objects[0].owner, ja.actor_id);
  // An object owned by the room carries kRoomOwner instead of the actor id of the master who
  // created it.
  EXPECT_EQ(jb.objects[1].owner, wire::kRoomOwner);
}

TEST_F(RoomCoreTest, LeaversObjectsVanishAndRoomObjectsSurviveUnderTheNewMaster) {
  ConnectionId a = Connect();
  wire::RoomJoined ja = Create(a);
  ConnectionId b = Connect();
  wire::RoomJoined jb = JoinRandom(b);
  wire::ObjectCreated ship = CreateObject(a, "Etruscan");
  wire::ObjectCreated ai = CreateObject(a, "AI_nina", true);
  Drain({a, b});
  core_.OnDisconnected(a);
  // The leaver's object goes first, then the player, then the master role. There is no message
  // about the room's own object, because it stays.
  EXPECT_EQ(Expect<wire::ObjectRemoved>(b).view_id, ship.view_id);
  EXPECT_EQ(Expect<wire::PlayerLeft>(b).actor_id, ja.actor_id);
  EXPECT_EQ(Expect<wire::MasterChanged>(b).master_id, jb.actor_id);
  ExpectNothing(b);
  // The new master now controls the AI ship and may remove it.
  Send(b, wire::RemoveObject{ai.view_id});
  EXPECT_EQ(Expect<wire::ObjectRemoved>(b).view_id, ai.view_id);
  ConnectionId c = Connect();
  EXPECT_TRUE(JoinRandom(c).objects.empty());
}

// The last flag of CreateRoom is off here, so c's ship outlives c and even appears in the list for
// d, who joins later.
TEST_F(RoomCoreTest, WithoutCleanUpALeaversObjectsStayAndTheMasterMayRemoveThem) {
  ConnectionId a = Connect();
  Send(a, wire::CreateRoom{"", 4, true, false});
  Expect<wire::RoomJoined>(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  ConnectionId c = Connect();
  JoinRandom(c);
  wire::ObjectCreated ship = CreateObject(c, "nina");
  core_.OnDisconnected(c);
  ConnectionId d = Connect();
  EXPECT_EQ(JoinRandom(d).objects, (std::vector<wire::ObjectCreated>{ship}));
  Drain({a, b, d});
  // With its owner gone the ship still is not free for all: b is refused, and only the master, a,
  // may remove it.
  Send(b, wire::RemoveObject{ship.view_id});
  EXPECT_EQ(Expect<wire::Error>(b).code, ErrorCode::kNotAllowed);
  Send(a, wire::RemoveObject{ship.view_id});
  EXPECT_EQ(Expect<wire::ObjectRemoved>(d).view_id, ship.view_id);
}

TEST_F(RoomCoreTest, OwnershipDecidesWhoCreatesAndRemoves) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  wire::ObjectCreated ship_a = CreateObject(a, "Etruscan");
  Drain({a, b});
  struct Case {
    const char* what;
    ConnectionId who;
    Message request;
  };
  wire::CreateObject room_object;
  room_object.resource = "AI_nina";
  room_object.room_owned = true;
  wire::CreateObject nameless;
  const Case refused[] = {
      {"a player creates a room object", b, room_object},
      {"a player removes another's ship", b, wire::RemoveObject{ship_a.view_id}},
      {"the master removes a present player's ship", a, wire::RemoveObject{0}},
      {"a player removes a view that does not exist", b, wire::RemoveObject{777}},
      {"an object without a resource name", a, nameless},
  };
  wire::ObjectCreated ship_b = CreateObject(b, "nina");
  Drain({a, b});
  // Takes each case by copy, because the table is const and the placeholder view id is replaced
  // below.
  for (Case c : refused) {
    if (auto* remove = std::get_if<wire::RemoveObject>(&c.request);
        remove && remove->view_id == 0) {
      remove->view_id = ship_b.view_id;
    }
    Send(c.who, c.request);
    Message answer = Next(c.who);
    EXPECT_TRUE(std::holds_alternative<wire::Error>(answer)) << c.what;
    // The requester's error was read above, so both queues must be empty: a refused request is not
    // announced to the room.
    ExpectNothing(a);
    ExpectNothing(b);
  }
  Send(b, wire::RemoveObject{ship_b.view_id});
  EXPECT_EQ(Expect<wire::ObjectRemoved>(a).view_id, ship_b.view_id);
  EXPECT_TRUE(sink_.closed.empty());
}

TEST_F(RoomCoreTest, AJoinerWhoseRoomSentNoStateClosesItOnceTheMasterIsSilent) {
  ConnectionId master = Connect();
  Create(master);
  ConnectionId joiner = Connect();
  wire::RoomJoined joined = JoinRandom(joiner);
  Drain({master, joiner});
  // The master stopped answering, so the battle's state never came: the joiner takes the role,
  // closes the room and leaves it for a room of its own.
  clock_.Advance(core_.settings().master_silence_s);
  Send(joiner, wire::RequestMaster{joined.actor_id});
  EXPECT_TRUE(Expect<wire::MasterRequestResult>(joiner).accepted);
  EXPECT_EQ(Expect<wire::MasterChanged>(joiner).master_id, joined.actor_id);
  Send(joiner, wire::CloseRoom{});
  ExpectNothing(joiner);
  // The change of master is still unread in this queue and would come before the departure
  // expected next.
  Drain({master});
  Send(joiner, wire::LeaveRoom{});
  Expect<wire::PlayerLeft>(master);
  ConnectionId late = Connect();
  Send(late, wire::JoinRandomRoom{});
  // The old master still sits in the room and there are free places, but a closed room takes no
  // one, so the join fails.
  Expect<wire::RandomJoinFailed>(late);
}

TEST_F(RoomCoreTest, ARoomHoldsItsCaptainsShipsAndAiShipsUpToItsCap) {
  // As many captains as this service takes, with a ship each, and eight AI ships of the master's.
  ConnectionId master = Connect();
  Create(master);
  std::vector<ConnectionId> captains = {master};
  for (int i = 1; i < core_.settings().max_users; ++i) {
    captains.push_back(Connect());
    JoinRandom(captains.back());
  }
  for (ConnectionId captain : captains) CreateObject(captain, "Etruscan");
  for (int i = 0; i < 8; ++i) CreateObject(master, "AI_nina", true);
  // Eight captains with a ship each and eight AI ships make 16 objects. The loop adds 48 more to
  // reach the cap of 64.
  std::size_t created = captains.size() + 8;
  // Room for ships that outlive their leavers, up to the cap and not one more.
  for (; created < core_.settings().max_objects_per_room; ++created) {
    // A tenth of a second brings back five messages at 50 a second, more than the one sent, so the
    // message limit does not get in the way.
    clock_.Advance(0.1);
    CreateObject(master, "AI_empress", true);
  }
  // The captains' ships were announced to the master as well, and CreateObject takes only one
  // announcement per call. Some are still queued and would hide the error.
  Drain({master});
  wire::CreateObject one_more;
  one_more.resource = "AI_empress";
  one_more.room_owned = true;
  Send(master, one_more);
  EXPECT_EQ(Expect<wire::Error>(master).code, ErrorCode::kInvalidArgument);
  EXPECT_EQ(core_.settings().max_objects_per_room, 64u);
}

TEST_F(RoomCoreTest, ASenderOverTheByteRateHearsTheLimitAndIsClosed) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  Drain({a, b});
  // Calls of about 1000 bytes: a burst's worth goes through at once, and the steady rate after.
  wire::RemoteCall big =
      Call(kControllerView, "sendChatMsg", CallTarget::kOthers, {std::string(960, 'x')});
  // The length of the encoded frame, not of the 960 characters in it, decides how many calls fit
  // into the burst.
  std::size_t size = wire::Encode(big).size();
  double rate = core_.settings().bytes_per_second;
  int burst = static_cast<int>(core_.settings().ByteBurst() / static_cast<double>(size));
  int each_second = static_cast<int>(rate / static_cast<double>(size));
  // A message burst holds more than a second of the byte rate, and the calls here stay within it.
  ASSERT_GT(burst, each_second);
  // The two taken off leave room for the hello and the room creation that this sender has already
  // spent from its message burst.
  ASSERT_LT(burst, static_cast<int>(core_.settings().message_burst) - 2);
  for (int i = 0; i < burst; ++i) Send(a, big);
  for (int i = 0; i < 5 * each_second; ++i) {
    // Waits a thousandth longer than one call needs at the byte rate, so rounding cannot leave the
    // budget a fraction short.
    clock_.Advance(1.001 * static_cast<double>(size) / rate);
    Send(a, big);
  }
  EXPECT_EQ(sink_.inbox[b].size(), static_cast<std::size_t>(burst + 5 * each_second));
  EXPECT_EQ(sink_.closed.count(a), 0u);
  Drain({b});
  // Twice the rate, well inside the message rate.
  Send(a, big);
  Send(a, big);
  auto error = Expect<wire::Error>(a);
  EXPECT_EQ(error.code, ErrorCode::kFlood);
  EXPECT_EQ(error.reason,
            "more than " + std::to_string(static_cast<int>(rate)) + " bytes per second");
  EXPECT_EQ(sink_.closed[a], ErrorCode::kFlood);
  // The next thing b hears is the departure, so neither of the last two calls was relayed. The
  // core took the player out of the room itself; the test does not report a disconnect.
  EXPECT_TRUE(std::holds_alternative<wire::PlayerLeft>(Next(b)));
}

TEST_F(RoomCoreTest, PongCarriesTheServerClock) {
  ConnectionId a = Connect();
  clock_.Set(250.75);
  // The client's own time comes back unchanged, next to the server's, so the client can match the
  // answer to its ping.
  Send(a, wire::Ping{3.5});
  wire::Pong pong = Expect<wire::Pong>(a);
  EXPECT_DOUBLE_EQ(pong.client_time, 3.5);
  EXPECT_DOUBLE_EQ(pong.server_time, 250.75);
}

TEST_F(RoomCoreTest, LeavingARoomReturnsToTheLobbyAndEmptyRoomsGo) {
  ConnectionId a = Connect();
  Create(a);
  EXPECT_EQ(core_.stats().rooms, 1u);
  Send(a, wire::LeaveRoom{});
  Expect<wire::LobbyJoined>(a);
  // A room goes as soon as its last player leaves, without waiting for a Tick.
  EXPECT_EQ(core_.stats().rooms, 0u);
  Send(a, wire::LeaveRoom{});
  EXPECT_EQ(Expect<wire::Error>(a).code, ErrorCode::kNotInRoom);
  // The refused leave did no harm: the same connection can still create a room.
  Create(a);
  Send(a, wire::JoinRandomRoom{});
  EXPECT_EQ(Expect<wire::Error>(a).code, ErrorCode::kAlreadyInRoom);
}

TEST_F(RoomCoreTest, ConcurrentUserLimitIsAnsweredAndTheConnectionClosed) {
  std::vector<ConnectionId> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(Connect());
  ConnectionId extra = next_id_++;
  core_.OnConnected(extra);
  Send(extra, wire::Hello{wire::kProtocolVersion, "RezuDid2.2", "late"});
  // The ninth user hears the limit before being closed; 8 comes from Settings().
  EXPECT_EQ(Expect<wire::UserLimitReached>(extra).limit, 8);
  EXPECT_EQ(sink_.closed[extra], ErrorCode::kServerFull);
  core_.OnDisconnected(ids[0]);
  // Connect itself checks for the lobby answer, so this call is the proof that the departure freed
  // a place.
  Connect();
}

TEST_F(RoomCoreTest, BadInputClosesOnlyTheOffendingConnection) {
  ConnectionId a = Connect();
  Create(a);
  ConnectionId b = Connect();
  JoinRandom(b);
  Drain({a, b});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> frame;
    ErrorCode code;
    // When set, the frame is the first thing the connection sends. Otherwise the connection has
    // said hello and joined the room.
    bool before_hello = false;
  };
  std::vector<std::uint8_t> truncated = wire::Encode(Call(1, "ShootSR", CallTarget::kOthers));
  // One byte less than a valid call: the operation is still recognised, so the code is
  // kMalformedFrame and not kUnknownOperation.
  truncated.pop_back();
  const Case cases[] = {
      {"garbage", {0xde, 0xad, 0xbe, 0xef}, ErrorCode::kUnknownOperation},
      {"empty", {}, ErrorCode::kUnknownOperation},
      {"a server message from a client", wire::Encode(wire::MasterChanged{1}),
       ErrorCode::kUnknownOperation},
      {"truncated call", truncated, ErrorCode::kMalformedFrame},
      {"oversized", std::vector<std::uint8_t>(2000, 20), ErrorCode::kFrameTooLarge},
      {"call before hello", wire::Encode(Call(1, "x", CallTarget::kOthers)),
       ErrorCode::kHelloExpected, true},
      {"old protocol", wire::Encode(wire::Hello{0, "RezuDid2.2", "old"}),
       ErrorCode::kProtocolVersion, true},
      {"no version string", wire::Encode(wire::Hello{wire::kProtocolVersion, "", "x"}),
       ErrorCode::kInvalidArgument, true},
  };
  for (const Case& c : cases) {
    ConnectionId bad = c.before_hello ? next_id_++ : Connect();
    if (c.before_hello) {
      core_.OnConnected(bad);
    } else {
      JoinRandom(bad);
      // The join was announced to both players, and b's queue must be clear for the check at the
      // end of the round.
      Drain({a, b});
    }
    SendRaw(bad, c.frame);
    auto error = Expect<wire::Error>(bad);
    EXPECT_EQ(error.code, c.code) << c.what << ": " << error.reason;
    EXPECT_FALSE(error.reason.empty()) << c.what;
    EXPECT_EQ(sink_.closed[bad], c.code) << c.what;
    // The room keeps running for the others.
    Drain({a, b});
    Send(a, Call(kControllerView, "sendChatMsg", CallTarget::kOthers));
    EXPECT_EQ(Expect<wire::RemoteCall>(b).method, "sendChatMsg") << c.what;
  }
  // Only a and b are left. The core forgot each closed connection on its own, without a call to
  // OnDisconnected.
  EXPECT_EQ(core_.stats().connections, 2u);
  EXPECT_EQ(core_.stats().users, 2u);
}

TEST_F(RoomCoreTest, SilentConnectionsAreDroppedAfterTheirTimeOuts) {
  ConnectionId talker = Connect();
  ConnectionId mute = Connect();
  ConnectionId shy = next_id_++;
  core_.OnConnected(shy);
  clock_.Advance(5.5);
  // Tick applies the time-outs. After 5.5 s the connection without a hello is over its limit,
  // while the two that said hello are still within theirs.
  core_.Tick();
  EXPECT_EQ(sink_.closed[shy], ErrorCode::kHelloTimeout);
  EXPECT_EQ(sink_.closed.count(mute), 0u);
  // The ping at 5.5 s restarts the count for this connection. At 10.5 s it has been silent for 5
  // s, the mute one for the whole 10.5 s, and only that one is closed.
  Send(talker, wire::Ping{0});
  clock_.Advance(5);
  core_.Tick();
  EXPECT_EQ(sink_.closed[mute], ErrorCode::kIdleTimeout);
  EXPECT_EQ(sink_.closed.count(talker), 0u);
  EXPECT_EQ(core_.stats().connections, 1u);
}

TEST_F(RoomCoreTest, EveryCallOfABurstIsRelayedAndTheFirstOverItClosesWithTheLimit) {
  ConnectionId b = Connect();
  Create(b);
  ConnectionId a = Connect();
  JoinRandom(a);
  Drain({a, b});
  const int burst = static_cast<int>(core_.settings().message_burst);
  const double rate = core_.settings().messages_per_second;
  // A whole burst at once (the hello and the room's creation spent, refilled), then the steady
  // rate for a few seconds: nothing is lost.
  clock_.Advance(5);
  for (int i = 0; i < burst; ++i) Send(a, Call(kControllerView, "x", CallTarget::kOthers));
  // Each step waits 0.02002 s at 50 a second and so brings back 1.001 messages for the one sent.
  // After 150 steps 0.15 of a message is left over, too little for one more call without waiting.
  for (int i = 0; i < 3 * static_cast<int>(rate); ++i) {
    clock_.Advance(1.001 / rate);
    Send(a, Call(kControllerView, "x", CallTarget::kOthers));
  }
  EXPECT_EQ(sink_.inbox[b].size(), static_cast<std::size_t>(burst + 3 * static_cast<int>(rate)));
  EXPECT_EQ(sink_.closed.count(a), 0u);
  EXPECT_EQ(core_.stats().calls_dropped, 0u);
  Drain({b});
  // Faster than the rate with the burst spent: the first call over it is answered and closed.
  Send(a, Call(kControllerView, "x", CallTarget::kOthers));
  Send(a, Call(kControllerView, "x", CallTarget::kOthers));
  // Two calls were sent but only one error came: once the connection is closed, the second call is
  // ignored.
  ASSERT_EQ(sink_.inbox[a].size(), 1u);
  wire::Error error = Expect<wire::Error>(a);
  EXPECT_EQ(error.code, ErrorCode::kFlood);
  EXPECT_EQ(error.reason, "more than 50 messages per second, in bursts of 320");
  EXPECT_EQ(sink_.closed[a], ErrorCode::kFlood);
  EXPECT_TRUE(std::holds_alternative<wire::PlayerLeft>(Next(b)));
  ExpectNothing(b);
}

TEST_F(RoomCoreTest, ShutdownClosesEveryConnectionWithAReason) {
  ConnectionId a = Connect();
  Create(a);
  // This one stays in the lobby, so the shutdown is checked both inside and outside a room.
  ConnectionId b = Connect();
  core_.Shutdown();
  EXPECT_EQ(sink_.closed[a], ErrorCode::kShuttingDown);
  EXPECT_EQ(sink_.closed[b], ErrorCode::kShuttingDown);
  EXPECT_EQ(core_.stats().connections, 0u);
  EXPECT_EQ(core_.stats().rooms, 0u);
}

}  // namespace
}  // namespace bs::net::rooms
