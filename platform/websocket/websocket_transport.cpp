/*
 * Runs a room connection on an I/O thread of its own, so that resolving, TLS and socket waits do
 * not hold up the main thread. Open, Send and Close post work to that thread, which runs it in the
 * order given; a Session carries the connection as coroutines and puts its events into the Inbox,
 * which Poll empties. The mutex guards the Inbox and confidential_ is atomic; the Session's own
 * flags need no lock, because just the I/O thread touches them.
 */
#include "platform/websocket/websocket_transport.h"

#include <openssl/ssl.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <optional>
#include <string>

#include "platform/websocket/room_server_address.h"

namespace bs {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using net::TransportEvent;

namespace {

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

}  // namespace

// What the I/O thread hands to the main thread. Events of a connection that the main thread
// has since closed or replaced are dropped by their generation.
struct Inbox {
  void Push(std::uint64_t from_generation, TransportEvent event) {
    std::lock_guard<std::mutex> lock(mutex);
    // The test and the push share one lock, so Next cannot slip between them and let in an event
    // of an older connection.
    if (from_generation == generation) events.push_back(std::move(event));
  }
  // Starts a new generation; from here on, pushes that carry an earlier number are ignored.
  std::uint64_t Next() {
    std::lock_guard<std::mutex> lock(mutex);
    return ++generation;
  }

  std::mutex mutex;
  std::uint64_t generation = 0;
  std::vector<TransportEvent> events;
};

// Hides the stream type, so that one pointer can hold a plain or a TLS session.
class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void Start() = 0;
  virtual void Send(std::vector<std::uint8_t> frame) = 0;
  virtual void Close() = 0;
};

// One connection, all of it on the I/O thread.
template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  Session(asio::io_context& io, ssl::context& tls, const WebSocketSettings& settings,
          RoomServerAddress address, Inbox& inbox, std::uint64_t generation,
          std::atomic<bool>& confidential)
      : io_(io),
        ws_(MakeStream(io, tls)),
        settings_(settings),
        address_(std::move(address)),
        inbox_(inbox),
        generation_(generation),
        confidential_(confidential) {}

  void Start() override { asio::co_spawn(io_, Run(this->shared_from_this()), asio::detached); }

  void Send(std::vector<std::uint8_t> frame) override {
    if (closing_) return;
    outbox_.push_back(std::move(frame));
    // Before the opening, frames wait in the outbox and Run starts the writer once the handshake
    // is done.
    if (open_ && !writing_) {
      asio::co_spawn(io_, Write(this->shared_from_this()), asio::detached);
    }
  }

  void Close() override {
    if (closing_) return;
    closing_ = true;
    // Nothing can be said to the server before the handshake, so the socket is closed and the
    // lookup cancelled. The step Run is waiting on then fails, and Fail stays silent because
    // closing_ is set.
    if (!open_) {
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().close(ignored);
      resolver_.cancel();
      return;
    }
    // A running Write sends what is queued and then calls Shut itself; starting it here would cut
    // those frames off.
    if (!writing_) asio::co_spawn(io_, Shut(this->shared_from_this()), asio::detached);
  }

 private:
  using Ws = websocket::stream<Stream>;

  static Ws MakeStream(asio::io_context& io, ssl::context& tls) {
    if constexpr (kTls) {
      return Ws(io, tls);
    } else {
      (void)tls;
      return Ws(io);
    }
  }

  // Reports the end of the connection once. closing_ also marks a close asked for by the owner, so
  // the errors that such a close causes are not reported.
  void Fail(const std::string& reason, bool refused_insecure = false, bool untrusted = false) {
    if (closing_) return;
    closing_ = true;
    TransportEvent event;
    event.kind = TransportEvent::Kind::kClosed;
    event.reason = reason;
    event.was_open = open_;
    event.refused_insecure = refused_insecure;
    event.untrusted = untrusted;
    inbox_.Push(generation_, std::move(event));
  }

  // Judges the resolved address, not the name. If localhost resolves to ::1 and to a network
  // address, a plain connection may try only ::1.
  bool Allowed(const tcp::endpoint& endpoint) const {
    return kTls || settings_.allow_plain_remote || endpoint.address().is_loopback();
  }

  // Carries the connection from lookup to last frame. The coroutine holds self, so the Session
  // outlives the owner's pointer while a step is pending. Failed steps throw and end in the catch
  // below.
  asio::awaitable<void> Run(std::shared_ptr<Session> self) {
    (void)self;
    try {
      auto found = co_await resolver_.async_resolve(address_.host, std::to_string(address_.port),
                                                    asio::use_awaitable);
      std::vector<tcp::endpoint> endpoints;
      for (const auto& entry : found) {
        if (Allowed(entry.endpoint())) endpoints.push_back(entry.endpoint());
      }
      if (endpoints.empty()) {
        Fail(address_.host + " has no loopback address for a plain connection", true);
        co_return;
      }
      auto& layer = beast::get_lowest_layer(ws_);
      // One deadline covers both the TCP connect and the TLS handshake; the WebSocket handshake
      // gets its own. With the default of 10 s, the two stages may take up to 20 s together.
      layer.expires_after(Seconds(settings_.connect_timeout_s));
      tcp::endpoint peer = co_await layer.async_connect(endpoints, asio::use_awaitable);
      // Known only now for a plain link: the address actually reached decides.
      confidential_ = kTls || peer.address().is_loopback();
      if constexpr (kTls) {
        auto& tls_stream = ws_.next_layer();
        // Sends the host name in the TLS handshake, so a server with several names can pick the
        // right certificate.
        if (!SSL_set_tlsext_host_name(tls_stream.native_handle(), address_.host.c_str())) {
          Fail("cannot name the server for TLS");
          co_return;
        }
        tls_stream.set_verify_mode(ssl::verify_peer);
        // verify_peer checks the chain of trust; this also ties the certificate to the host.
        // Without it, a certificate issued for another name would pass. Both must be set before
        // the handshake.
        tls_stream.set_verify_callback(ssl::host_name_verification(address_.host));
        co_await tls_stream.async_handshake(ssl::stream_base::client, asio::use_awaitable);
      }
      // The WebSocket stream has timers of its own from here, and the TCP deadline would otherwise
      // cut off a healthy connection.
      layer.expires_never();
      websocket::stream_base::timeout timeout{};
      timeout.handshake_timeout = Seconds(settings_.connect_timeout_s);
      timeout.idle_timeout = websocket::stream_base::none();  // the room client times out
      timeout.keep_alive_pings = false;
      ws_.set_option(timeout);
      ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
        request.set(beast::http::field::user_agent, "broadside");
      }));
      ws_.binary(true);
      // A larger message makes the read below fail, which ends the connection.
      ws_.read_message_max(settings_.max_frame_bytes);
      co_await ws_.async_handshake(address_.HostHeader(), address_.target, asio::use_awaitable);
      open_ = true;
      // Close may come when the handshake has already finished but this coroutine has not resumed.
      // The connection is then shut properly and no kOpened event is sent.
      if (closing_) {
        co_await Shut(this->shared_from_this());
        co_return;
      }
      TransportEvent opened;
      opened.kind = TransportEvent::Kind::kOpened;
      inbox_.Push(generation_, std::move(opened));
      if (!outbox_.empty() && !writing_) {
        asio::co_spawn(io_, Write(this->shared_from_this()), asio::detached);
      }
      for (;;) {
        // A fresh buffer for each message; flat_buffer keeps it in one contiguous block, so it can
        // be copied as a plain byte range.
        beast::flat_buffer buffer;
        co_await ws_.async_read(buffer, asio::use_awaitable);
        TransportEvent frame;
        frame.kind = TransportEvent::Kind::kFrame;
        auto data = buffer.cdata();
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        frame.frame.assign(bytes, bytes + data.size());
        inbox_.Push(generation_, std::move(frame));
      }
    } catch (const boost::system::system_error& e) {
      // The server sent a close frame, whose reason the stream has kept. Other errors mean a
      // broken link or a failed step.
      if (e.code() == websocket::error::closed) {
        Fail("the server closed the connection: " + std::string(ws_.reason().reason.c_str()));
      } else if (kTls && !open_ && e.code().category() == asio::error::get_ssl_category()) {
        Fail("TLS handshake failed: " + e.code().message(), false, true);
      } else {
        Fail(e.code().message());
      }
    }
  }

  asio::awaitable<void> Write(std::shared_ptr<Session> self) {
    (void)self;
    writing_ = true;
    try {
      while (!outbox_.empty() && !shut_) {
        // The buffer passed to async_write does not own its bytes, so the frame must live in the
        // coroutine until the write completes.
        std::vector<std::uint8_t> frame = std::move(outbox_.front());
        outbox_.pop_front();
        co_await ws_.async_write(asio::buffer(frame), asio::use_awaitable);
      }
    } catch (const boost::system::system_error& e) {
      writing_ = false;
      Fail(e.code().message());
      co_return;
    }
    writing_ = false;
    // A close that came during the writing was left to this point: with three frames queued, all
    // three go out before the close frame.
    if (closing_ && !shut_) co_await Shut(this->shared_from_this());
  }

  // Ends the connection after what was queued before the close.
  asio::awaitable<void> Shut(std::shared_ptr<Session> self) {
    (void)self;
    // Both Close and Run can lead here; the closing handshake is started once.
    if (shut_) co_return;
    shut_ = true;
    try {
      co_await ws_.async_close(websocket::close_code::normal, asio::use_awaitable);
    } catch (const boost::system::system_error&) {
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().close(ignored);
    }
  }

  asio::io_context& io_;
  tcp::resolver resolver_{io_};
  Ws ws_;
  const WebSocketSettings& settings_;
  RoomServerAddress address_;
  Inbox& inbox_;
  std::uint64_t generation_;
  std::atomic<bool>& confidential_;
  std::deque<std::vector<std::uint8_t>> outbox_;
  bool open_ = false;
  bool writing_ = false;
  bool closing_ = false;
  bool shut_ = false;
};

struct WebSocketTransport::Impl {
  // The work guard keeps io.run() from returning while there is no connection.
  Impl() : tls(ssl::context::tls_client), work(asio::make_work_guard(io)) {}

  // Declared first so that the connections that use them go before them.
  ssl::context tls;
  Inbox inbox;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::shared_ptr<SessionBase> session;  // touched on the I/O thread only
  // A std::thread cannot be joined with a time limit, so the thread signals its end here and the
  // destructor waits on the future.
  std::promise<void> done;
  std::future<void> finished;
  std::thread thread;
  std::optional<std::string> tls_error;
};

WebSocketTransport::WebSocketTransport(WebSocketSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
  beast::error_code ec;
  impl_->tls.set_default_verify_paths(ec);
  // Leaves TLS 1.2 and newer.
  impl_->tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                         ssl::context::no_tlsv1_1);
  if (!settings_.ca_file.empty()) {
    impl_->tls.load_verify_file(settings_.ca_file, ec);
    if (ec) impl_->tls_error = "cannot read the certificate authorities in " + settings_.ca_file;
  }
  impl_->finished = impl_->done.get_future();
  impl_->thread = std::thread([impl = impl_.get()] {
    impl->io.run();
    impl->done.set_value();
  });
}

WebSocketTransport::~WebSocketTransport() {
  Close();
  // Without the guard, io.run() returns as soon as the posted close and the remaining coroutines
  // are done.
  impl_->work.reset();
  // A server that does not answer the close gets a second, then the thread ends regardless.
  if (impl_->finished.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
    impl_->io.stop();
  }
  // Sessions refer to settings_ and confidential_, so the thread must have ended before the
  // members are destroyed.
  impl_->thread.join();
}

void WebSocketTransport::Open() {
  // Taken before the checks, so that a refusal is reported under the current generation and Poll
  // returns it.
  std::uint64_t generation = impl_->inbox.Next();
  auto address = ParseRoomServerAddress(settings_.address);
  auto refuse = [&](TransportEvent event) {
    event.kind = TransportEvent::Kind::kClosed;
    impl_->inbox.Push(generation, std::move(event));
  };
  if (!address) {
    TransportEvent e;
    e.reason = "not a ws:// or wss:// address: " + settings_.address.substr(0, 200);
    e.bad_address = true;
    refuse(std::move(e));
    return;
  }
  // Decided from the text, before any lookup. For an address that passes as localhost, the Session
  // checks the resolved endpoints again.
  if (!address->secure && !settings_.allow_plain_remote && !IsLoopbackHost(address->host)) {
    TransportEvent e;
    e.reason = "plain ws:// is for loopback only; use wss:// for " + address->host;
    e.refused_insecure = true;
    refuse(std::move(e));
    return;
  }
  if (address->secure && impl_->tls_error) {
    TransportEvent e;
    e.reason = *impl_->tls_error;
    refuse(std::move(e));
    return;
  }
  // A plain link counts as not confidential until the Session has seen that its peer is loopback.
  confidential_ = address->secure;
  asio::post(impl_->io, [this, generation, a = *address] {
    // The old connection is closed on the thread that owns it. Its late events carry an older
    // generation and are dropped.
    if (impl_->session) impl_->session->Close();
    if (a.secure) {
      impl_->session = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
          impl_->io, impl_->tls, settings_, a, impl_->inbox, generation, confidential_);
    } else {
      impl_->session = std::make_shared<Session<beast::tcp_stream>>(
          impl_->io, impl_->tls, settings_, a, impl_->inbox, generation, confidential_);
    }
    impl_->session->Start();
  });
}

void WebSocketTransport::Send(std::vector<std::uint8_t> frame) {
  // Posted after Open's work, so a frame sent right after Open reaches the new session and waits
  // there for the opening.
  asio::post(impl_->io, [impl = impl_.get(), frame = std::move(frame)]() mutable {
    if (impl->session) impl->session->Send(std::move(frame));
  });
}

void WebSocketTransport::Close() {
  // Raised at once on the calling thread, so events pushed before the posted close runs are
  // already ignored.
  impl_->inbox.Next();
  asio::post(impl_->io, [impl = impl_.get()] {
    if (impl->session) impl->session->Close();
    impl->session.reset();
  });
}

std::vector<TransportEvent> WebSocketTransport::Poll() {
  std::lock_guard<std::mutex> lock(impl_->inbox.mutex);
  std::vector<TransportEvent> events;
  // Swapping holds the lock briefly and leaves an empty queue for the I/O thread.
  events.swap(impl_->inbox.events);
  return events;
}

}  // namespace bs
