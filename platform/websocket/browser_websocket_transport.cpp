/*
 * Drives one browser socket at a time through Emscripten's WebSocket API. Open checks the address,
 * creates the socket and gives its callbacks a pointer to the Connection; they turn what the
 * browser reports into events in the transport's queue, which Poll hands over. A Connection that
 * ends is only marked by the callbacks and destroyed later, outside them, so no callback frees the
 * object it is working on.
 */
#include "platform/websocket/browser_websocket_transport.h"

#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include <string>
#include <utility>

// Sorts an address into one of the AddressKind values below. The result crosses as a plain int, so
// the enum's numbers must match what this returns.
extern "C" int bs_websocket_address_kind(const char* address);

namespace bs {
namespace {

enum AddressKind { kBadAddress = -1, kPlainRemote = 0, kPlainLoopback = 1, kSecure = 2 };

net::TransportEvent Closed(std::string reason, bool was_open) {
  net::TransportEvent event;
  event.kind = net::TransportEvent::Kind::kClosed;
  event.reason = std::move(reason);
  event.was_open = was_open;
  return event;
}

}  // namespace

struct BrowserWebSocketTransport::Connection {
  EMSCRIPTEN_WEBSOCKET_T socket = 0;
  std::size_t max_frame_bytes = 0;
  // Deadline on emscripten_get_now's millisecond clock: opening at 5000 with a timeout of 10 s
  // gives 15000.
  double opened_by_ms = 0.0;
  bool open = false;
  bool ended = false;
  // Points at the transport's own queue, so events outlive the Connection that queued them.
  std::vector<net::TransportEvent>* events = nullptr;

  ~Connection() {
    if (socket <= 0) return;
    // Deleting takes the callbacks off the browser's socket, so none comes after this.
    unsigned short state = 0;
    emscripten_websocket_get_ready_state(socket, &state);
    // States 0 and 1 are connecting and open; a socket already closing (2) or closed (3) gets no
    // second close. 1000 is the code for a normal closure.
    if (state <= 1) emscripten_websocket_close(socket, 1000, "");
    emscripten_websocket_delete(socket);
  }

  // Queues at most one kClosed event for the connection. A failure can bring several calls, such
  // as OnError and then OnClose; the first reason is kept.
  void End(std::string reason) {
    if (ended) return;
    ended = true;
    events->push_back(Closed(std::move(reason), open));
  }
};

namespace {

using Connection = BrowserWebSocketTransport::Connection;

EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* data) {
  auto* connection = static_cast<Connection*>(data);
  connection->open = true;
  net::TransportEvent event;
  event.kind = net::TransportEvent::Kind::kOpened;
  connection->events->push_back(std::move(event));
  return EM_TRUE;
}

EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* message, void* data) {
  auto* connection = static_cast<Connection*>(data);
  // Frames can still arrive while a refused connection is closing; none may follow its kClosed
  // event.
  if (connection->ended) return EM_TRUE;
  if (message->isText) {
    connection->End("the server sent text; room servers speak binary frames");
  } else if (message->numBytes > connection->max_frame_bytes) {
    connection->End("the server sent a frame of " + std::to_string(message->numBytes) +
                    " bytes, more than " + std::to_string(connection->max_frame_bytes));
  } else {
    net::TransportEvent event;
    event.frame.assign(message->data, message->data + message->numBytes);
    connection->events->push_back(std::move(event));
    return EM_TRUE;
  }
  emscripten_websocket_close(connection->socket, 1009, "");
  return EM_TRUE;
}

EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* data) {
  auto* connection = static_cast<Connection*>(data);
  // An error before the opening means the server was never reached, so the text differs.
  connection->End(connection->open ? "the connection failed"
                                   : "the browser could not connect to the room server");
  return EM_TRUE;
}

EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* close, void* data) {
  auto* connection = static_cast<Connection*>(data);
  std::string reason = "the server closed the connection (" + std::to_string(close->code);
  if (close->reason[0] != '\0') reason += ": " + std::string(close->reason);
  connection->End(reason + ")");
  return EM_TRUE;
}

}  // namespace

BrowserWebSocketTransport::BrowserWebSocketTransport(WebSocketSettings settings)
    : settings_(std::move(settings)) {}

BrowserWebSocketTransport::~BrowserWebSocketTransport() = default;

// Reports a failed Open through the queue, so the caller learns of it from Poll as it does of a
// lost connection.
void BrowserWebSocketTransport::Fail(net::TransportEvent event) {
  connection_.reset();
  events_.push_back(std::move(event));
}

void BrowserWebSocketTransport::Open() {
  // A connection that is opening or open is kept, so a repeated Open changes nothing. An ended one
  // is replaced, and its kClosed event stays queued.
  if (connection_ && !connection_->ended) return;
  connection_.reset();
  const int kind = bs_websocket_address_kind(settings_.address.c_str());
  if (kind == kBadAddress) {
    net::TransportEvent event =
        Closed("not a ws:// or wss:// address: " + settings_.address.substr(0, 200), false);
    event.bad_address = true;
    Fail(std::move(event));
    return;
  }
  if (kind == kPlainRemote && !settings_.allow_plain_remote) {
    net::TransportEvent event =
        Closed("plain ws:// is for loopback only; use wss:// for " + settings_.address, false);
    event.refused_insecure = true;
    Fail(std::move(event));
    return;
  }
  // Loopback traffic does not leave the machine, so it counts as confidential without TLS; an
  // allowed plain remote link does not.
  confidential_ = kind != kPlainRemote;
  auto connection = std::make_unique<Connection>();
  connection->max_frame_bytes = settings_.max_frame_bytes;
  connection->opened_by_ms = emscripten_get_now() + settings_.connect_timeout_s * 1000.0;
  connection->events = &events_;
  EmscriptenWebSocketCreateAttributes attributes;
  emscripten_websocket_init_create_attributes(&attributes);
  attributes.url = settings_.address.c_str();
  attributes.createOnMainThread = EM_TRUE;
  connection->socket = emscripten_websocket_new(&attributes);
  if (connection->socket <= 0) {
    Fail(Closed("the browser refused the address " + settings_.address.substr(0, 200), false));
    return;
  }
  // The browser reports from its event loop, not in the middle of this function, so callbacks set
  // after the creation miss nothing. The raw pointer stays valid when the unique_ptr is moved
  // below.
  emscripten_websocket_set_onopen_callback(connection->socket, connection.get(), OnOpen);
  emscripten_websocket_set_onmessage_callback(connection->socket, connection.get(), OnMessage);
  emscripten_websocket_set_onerror_callback(connection->socket, connection.get(), OnError);
  emscripten_websocket_set_onclose_callback(connection->socket, connection.get(), OnClose);
  connection_ = std::move(connection);
}

void BrowserWebSocketTransport::Send(std::vector<std::uint8_t> frame) {
  // Frames given before the socket opens or after it ends are dropped, not kept for later.
  if (!connection_ || !connection_->open || connection_->ended) return;
  emscripten_websocket_send_binary(connection_->socket, frame.data(),
                                   static_cast<std::uint32_t>(frame.size()));
}

void BrowserWebSocketTransport::Close() {
  // Queued events go too, so the caller hears nothing more from a connection it closed itself.
  connection_.reset();
  events_.clear();
}

std::vector<net::TransportEvent> BrowserWebSocketTransport::Poll() {
  // The connect timeout is tested here and not by a timer, so it takes effect at the first Poll
  // after the deadline.
  if (connection_ && !connection_->open && !connection_->ended &&
      emscripten_get_now() > connection_->opened_by_ms) {
    connection_->End("no connection to the room server in time");
  }
  // Destroying the ended Connection closes a socket that is still connecting. Its kClosed event is
  // in events_ and goes out below.
  if (connection_ && connection_->ended) connection_.reset();
  return std::exchange(events_, {});
}

}  // namespace bs
