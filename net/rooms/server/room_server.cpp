#include "net/rooms/server/room_server.h"

#include <malloc.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <iostream>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>

#include "net/rooms/metrics_text.h"
#include "net/rooms/room_core.h"
#include "net/rooms/server/address_limits.h"
#include "net/rooms/server/gathering_stream.h"
#include "net/rooms/server/inbound_batch.h"
#include "net/rooms/server/redis_directory.h"
#include "net/rooms/server/write_window.h"

namespace bs::net::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using wire::ErrorCode;

namespace {

constexpr auto kHandshakeTime = std::chrono::seconds(5);
constexpr auto kCloseTime = std::chrono::seconds(3);
constexpr auto kTickInterval = std::chrono::milliseconds(100);
// Out of descriptors, the accept loop waits this long before it tries again rather than spin.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// A connection keeps a read buffer this large between messages; a larger one is given back.
constexpr std::size_t kKeptReadBuffer = 4096;
// How often, at most, memory that left with rooms and players is handed back to the system.
constexpr auto kGiveBackInterval = std::chrono::seconds(1);
// Sockets past the cap that still answer health and metrics queries (never a player's).
constexpr std::size_t kQueryReserve = 16;
// A refused origin is shown this long at most, so that the close reason stays in its frame.
constexpr std::size_t kShownOriginLength = 80;

// A client's text made safe for a log line and a close reason.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  }
  return out;
}

// Accepting fails like this while the process or the system has no descriptor or buffer left;
// trying again at once would only fail again.
bool OutOfResources(const beast::error_code& ec) {
  return ec == asio::error::no_descriptors ||
         ec == boost::system::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}

// Network time: seconds since the server started, from a clock that never jumps.
class SteadyClock : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

websocket::close_code CloseCodeFor(ErrorCode code) {
  switch (code) {
    case ErrorCode::kFrameTooLarge:
      return websocket::close_code::too_big;
    case ErrorCode::kShuttingDown:
    case ErrorCode::kIdleTimeout:
    case ErrorCode::kHelloTimeout:
      return websocket::close_code::going_away;
    case ErrorCode::kServerFull:
      return websocket::close_code::try_again_later;
    default:
      return websocket::close_code::policy_error;
  }
}

// A connection's side that the core thread drives; every call arrives on the session's own I/O
// thread.
class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void Registered(ConnectionId id) = 0;
  virtual void Enqueue(const SharedFrame& frame) = 0;
  virtual void CloseWith(ErrorCode code, const std::string& reason) = 0;
  // The write window the session waits in has ended: what is queued goes out.
  virtual void WindowEnded() = 0;
};

// What a session needs of the server, called on the session's own I/O thread (worker): the work
// is handed to the core thread.
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  virtual const ServerSettings& settings() const = 0;
  // The session hears its id through Registered, on its own thread.
  virtual void Register(std::shared_ptr<SessionBase> session, std::size_t worker) = 0;
  virtual void Ended(std::size_t worker, ConnectionId id) = 0;
  virtual void Drop(std::size_t worker, ConnectionId id, ErrorCode code,
                    const std::string& reason) = 0;
  virtual void Message(std::size_t worker, ConnectionId id,
                       std::span<const std::uint8_t> frame) = 0;
  // The session's queued bytes go out once the handlers waiting on its thread have run, or, for
  // a session that wrote within the write window, when the thread's current window ends.
  virtual void WriteSoon(std::size_t worker, std::shared_ptr<SessionBase> session,
                         bool wrote_lately) = 0;
  // The metrics text, handed to done on the given executor.
  virtual void Metrics(asio::any_io_executor executor, std::function<void(std::string)> done) = 0;
};

}  // namespace

// A queue must hold a few of the largest messages, or every reader would look slow.
ServerSettings WithRoomForMessages(ServerSettings settings) {
  settings.max_send_queue_bytes =
      std::max(settings.max_send_queue_bytes, 4 * settings.rooms.max_message_bytes);
  return settings;
}

// The core runs on one thread (the one that calls Run), so it needs no locks; the sockets are
// spread over I/O threads, which do the framing, encryption and system calls, or served on the
// core's own thread when there are none (one core then serves without any hand-over between
// threads). What the core sends is handed to each I/O thread in batches, and what an I/O thread
// reads reaches the core in batches too.
class RoomServer::Impl : public Sink, public SessionHost {
 public:
  explicit Impl(const ServerSettings& settings)
      : settings_(WithRoomForMessages(settings)),
        addresses_(settings.max_connections_per_address),
        ssl_(asio::ssl::context::tls_server),
        acceptor_(ioc_),
        signals_(ioc_, SIGTERM, SIGINT),
        tick_(ioc_),
        accept_pause_(ioc_),
        core_(settings.rooms, clock_, *this) {
    for (std::size_t i = 0; i < settings_.io_threads; ++i) {
      workers_.push_back(std::make_unique<asio::io_context>(1));
      guards_.emplace_back(workers_.back()->get_executor());
    }
    std::size_t served_by = std::max<std::size_t>(1, workers_.size());
    pending_.resize(served_by);
    inboxes_.resize(served_by);
    for (std::size_t w = 0; w < served_by; ++w) {
      auto executor = Context(w).get_executor();
      windows_.push_back({std::make_unique<Window>(executor, std::chrono::milliseconds(0)),
                          std::make_unique<Window>(executor, settings_.write_window)});
    }
  }

  bool Start();
  void Run();

  // Sink: only ever called by the core, on the core thread.
  void Send(ConnectionId connection, std::vector<std::uint8_t> frame) override {
    SendShared(connection, ShareFrame(std::move(frame)));
  }
  void SendShared(ConnectionId connection, const SharedFrame& frame) override {
    auto it = sessions_.find(connection);
    if (it != sessions_.end()) {
      pending_[it->second.worker].push_back({it->second.session, frame});
    }
  }
  void Close(ConnectionId connection, ErrorCode code, const std::string& reason) override {
    auto it = sessions_.find(connection);
    if (it != sessions_.end()) {
      pending_[it->second.worker].push_back({it->second.session, {}, true, code, reason});
    }
  }

  void Register(std::shared_ptr<SessionBase> session, std::size_t worker) override {
    asio::post(ioc_, [this, session = std::move(session), worker] {
      ConnectionId id = next_id_++;
      sessions_.emplace(id, Entry{session, worker});
      core_.OnConnected(id);
      asio::post(Context(worker), [session, id] { session->Registered(id); });
      Flush();
    });
  }
  void Ended(std::size_t worker, ConnectionId id) override {
    inboxes_[worker].batch.AddEnded(id);
    HandOverSoon(worker);
  }
  void Drop(std::size_t worker, ConnectionId id, ErrorCode code,
            const std::string& reason) override {
    inboxes_[worker].batch.AddDrop(id, code, reason);
    HandOverSoon(worker);
  }
  void Message(std::size_t worker, ConnectionId id, std::span<const std::uint8_t> frame) override {
    inboxes_[worker].batch.AddMessage(id, frame);
    HandOverSoon(worker);
  }
  void WriteSoon(std::size_t worker, std::shared_ptr<SessionBase> session,
                 bool wrote_lately) override {
    Windows& windows = windows_[worker];
    (wrote_lately ? windows.timed : windows.at_once)->Add(std::move(session));
  }
  void Metrics(asio::any_io_executor executor, std::function<void(std::string)> done) override {
    asio::post(ioc_, [this, executor, done = std::move(done)]() mutable {
      asio::post(executor,
                 [done = std::move(done), text = MetricsText(core_.stats())] { done(text); });
    });
  }
  const ServerSettings& settings() const override { return settings_; }

  std::uint16_t port_ = 0;
  bool tls_ = false;
  std::string error_;

 private:
  struct Entry {
    std::shared_ptr<SessionBase> session;
    std::size_t worker;
  };
  // What an I/O thread has read since its last hand-over; touched only on that thread.
  struct Inbox {
    InboundBatch batch;
    bool posted = false;
  };
  // The core's side of a batch from an I/O thread.
  struct CoreEvents {
    Impl& impl;
    void Message(ConnectionId id, std::span<const std::uint8_t> frame) {
      impl.core_.OnMessage(id, frame);
    }
    void Ended(ConnectionId id) {
      impl.core_.OnDisconnected(id);
      impl.sessions_.erase(id);
    }
    void Drop(ConnectionId id, ErrorCode code, const std::string& reason) {
      impl.core_.Drop(id, code, reason);
    }
  };
  struct Outgoing {
    std::shared_ptr<SessionBase> session;
    SharedFrame frame;
    bool close = false;
    ErrorCode code = ErrorCode::kNone;
    std::string reason;
  };

  // The context that serves a worker's sockets: its own thread's, or the core's when the core
  // serves them itself.
  asio::io_context& Context(std::size_t worker) {
    return workers_.empty() ? ioc_ : *workers_[worker];
  }

  // Hands what an I/O thread has read to the core once the handlers already waiting on that
  // thread have run, so that the reads of one wake-up travel together.
  void HandOverSoon(std::size_t worker) {
    Inbox& inbox = inboxes_[worker];
    if (inbox.posted) return;
    inbox.posted = true;
    asio::post(Context(worker), [this, worker] {
      Inbox& inbox = inboxes_[worker];
      inbox.posted = false;
      asio::post(ioc_, [this, batch = std::exchange(inbox.batch, {})] {
        CoreEvents events{*this};
        batch.ForEach(events);
        FlushSoon();
        // Once the last player is gone a stopping server need not wait out its grace period.
        if (stopping_ && sessions_.empty()) FinishStop();
      });
    });
  }

  // Hands what the core produced to the I/O threads, one batch per thread, in order.
  void Flush() {
    for (std::size_t w = 0; w < pending_.size(); ++w) {
      if (pending_[w].empty()) continue;
      std::size_t size = pending_[w].size();
      asio::post(Context(w), [batch = std::move(pending_[w])]() mutable {
        for (Outgoing& out : batch) {
          if (out.close) {
            out.session->CloseWith(out.code, out.reason);
          } else {
            out.session->Enqueue(out.frame);
          }
        }
      });
      // The next batch is likely as large: one allocation rather than one per doubling.
      pending_[w].clear();
      pending_[w].reserve(size);
    }
  }

  // Hands the output over once the messages already waiting for the core are handled too, so
  // that a busy core wakes each I/O thread once for many messages rather than once for each.
  void FlushSoon() {
    if (flush_posted_) return;
    flush_posted_ = true;
    asio::post(ioc_, [this] {
      flush_posted_ = false;
      Flush();
    });
  }

  void Accept();
  template <typename Stream, typename... Args>
  void StartSession(std::size_t worker, AddressLimits::Slot slot, bool queries_only,
                    Args&&... args);
  void Tick();
  void GiveBackMemory();
  void Stop();
  void FinishStop();

  ServerSettings settings_;
  std::atomic<std::size_t> open_sockets_{0};
  AddressLimits addresses_;
  // The I/O threads' contexts outlive everything that holds their sockets.
  std::vector<std::unique_ptr<asio::io_context>> workers_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::size_t next_worker_ = 0;
  // Looked up for every frame the core sends.
  std::unordered_map<ConnectionId, Entry> sessions_;
  std::vector<std::vector<Outgoing>> pending_;
  std::vector<Inbox> inboxes_;
  asio::io_context ioc_{1};
  // After every context whose timers they use, so that they go first.
  // A connection that has not written for a window's length writes at once; one that has waits
  // for the thread's window, with whatever else comes for it by then.
  using Window = WriteWindow<std::shared_ptr<SessionBase>>;
  struct Windows {
    std::unique_ptr<Window> at_once;
    std::unique_ptr<Window> timed;
  };
  std::vector<Windows> windows_;
  asio::ssl::context ssl_;
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  asio::steady_timer tick_;
  asio::steady_timer accept_pause_;
  bool accept_paused_ = false;
  // Rooms and connections at most since memory was last handed back, and when that was.
  std::uint64_t held_peak_ = 0;
  std::chrono::steady_clock::time_point last_give_back_{};
  SteadyClock clock_;
  std::unique_ptr<RoomDirectory> directory_;
  RoomCore core_;
  ConnectionId next_id_ = 1;
  bool flush_posted_ = false;
  bool stopping_ = false;
};

namespace {

// One accepted socket: an HTTP request first, which is either a WebSocket upgrade (then the
// connection belongs to the room core) or a health or metrics query.
template <typename Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  // queries_only: a socket past the cap, kept for health and metrics queries.
  template <typename... Args>
  Session(SessionHost& server, std::atomic<std::size_t>& open_sockets, AddressLimits::Slot slot,
          std::size_t worker, bool queries_only, Args&&... args)
      : server_(server),
        open_sockets_(open_sockets),
        slot_(std::move(slot)),
        worker_(worker),
        queries_only_(queries_only),
        ws_(std::forward<Args>(args)...),
        close_timer_(ws_.get_executor()) {
    ++open_sockets_;
    ws_.next_layer().OnBytesWaiting([this] { WriteSoon(); });
  }
  ~Session() override { --open_sockets_; }

  void Start() {
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTime);
    if constexpr (kTls) {
      socket().async_handshake(asio::ssl::stream_base::server,
                               [self = this->shared_from_this()](beast::error_code ec) {
                                 if (!ec) self->ReadRequest();
                               });
    } else {
      ReadRequest();
    }
  }

  void Enqueue(const SharedFrame& frame) override {
    if (closing_) return;
    // An empty queue takes any frame, so that a limit below the message size still works.
    std::size_t queued = ws_.next_layer().queued_bytes();
    if (queued > 0 && queued + frame->size() > server_.settings().max_send_queue_bytes) {
      closing_ = true;
      slow_ = true;
      if (registered_) {
        server_.Drop(worker_, id_, ErrorCode::kSlowReader,
                     "the client does not read what it is sent");
      }
      return;
    }
    ws_.next_layer().AppendMessage(*frame);
  }

  void CloseWith(ErrorCode code, const std::string& reason) override {
    closing_ = true;
    close_reason_ = websocket::close_reason(CloseCodeFor(code), reason.substr(0, 120));
    close_timer_.expires_after(kCloseTime);
    close_timer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
      if (!ec) self->HardClose();
    });
    // The close frame goes out behind every message queued before it.
    if (slow_) {
      HardClose();
    } else {
      SendClose();
    }
  }

 private:
  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(4 * 1024);
    http::async_read(socket(), buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                       if (!ec) self->OnRequest();
                     });
  }

  void OnRequest() {
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request) && !queries_only_) {
      JudgeOrigin(request);
      beast::get_lowest_layer(ws_).expires_never();
      websocket::stream_base::timeout timeout{};
      timeout.handshake_timeout = kHandshakeTime;
      timeout.idle_timeout = websocket::stream_base::none();  // the core drops silent ones
      timeout.keep_alive_pings = false;
      ws_.set_option(timeout);
      ws_.binary(true);
      // Messages are read piece by piece and measured here (Read), so that one over the limit
      // is answered with the error before the close, and is never buffered whole.
      ws_.read_message_max(0);
      ws_.async_accept(request, [self = this->shared_from_this()](beast::error_code ec) {
        if (!ec) self->Accepted();
      });
      return;
    }
    Respond(request);
  }

  void Respond(const http::request<http::string_body>& request) {
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(request.version());
    response->keep_alive(false);
    response->set(http::field::server, "broadside-rooms");
    std::string target(request.target());
    if (websocket::is_upgrade(request)) {
      response->result(http::status::service_unavailable);
      response->set(http::field::content_type, "text/plain");
      response->body() = "the server is full\n";
    } else if (request.method() != http::verb::get) {
      response->result(http::status::method_not_allowed);
      response->set(http::field::content_type, "text/plain");
      response->body() = "only GET is served here\n";
    } else if (target == "/healthz") {
      response->result(http::status::ok);
      response->set(http::field::content_type, "text/plain");
      response->body() = "ok\n";
    } else if (target == "/metrics") {
      response->result(http::status::ok);
      response->set(http::field::content_type, "text/plain; version=0.0.4");
      server_.Metrics(ws_.get_executor(),
                      [self = this->shared_from_this(), response](std::string text) {
                        response->body() = std::move(text);
                        self->Answer(response);
                      });
      return;
    } else {
      response->result(http::status::not_found);
      response->set(http::field::content_type, "text/plain");
      response->body() = "not found: " + target.substr(0, 200) + "\n";
    }
    Answer(response);
  }

  void Answer(std::shared_ptr<http::response<http::string_body>> response) {
    response->prepare_payload();
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTime);
    http::async_write(socket(), *response,
                      [self = this->shared_from_this(), response](beast::error_code, std::size_t) {
                        self->Shutdown();
                      });
  }

  void Shutdown() {
    if constexpr (kTls) {
      socket().async_shutdown([self = this->shared_from_this()](beast::error_code) {});
    } else {
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    }
  }

  // A page that is not on the allow-list is still accepted, then closed with the reason: a
  // browser shows a page nothing of a refused upgrade (no status, no body, close code 1006),
  // whereas the close frame's code and reason reach its WebSocket's close event.
  void JudgeOrigin(const http::request<http::string_body>& request) {
    auto origin = request.find(http::field::origin);
    if (origin == request.end()) return;
    std::string_view given(origin->value().data(), origin->value().size());
    if (server_.settings().allowed_origins.Allows(given)) return;
    refused_origin_ = Printable(given.substr(0, kShownOriginLength));
  }

  void Accepted() {
    if (refused_origin_) {
      std::cerr << "broadside-rooms: refused a browser page from origin " << *refused_origin_
                << std::endl;
      CloseWith(ErrorCode::kNotAllowed, "this page's origin is not allowed: " + *refused_origin_);
      return;
    }
    server_.Register(this->shared_from_this(), worker_);
  }

  void Registered(ConnectionId id) override {
    id_ = id;
    registered_ = true;
    if (ended_) {
      server_.Ended(worker_, id_);
    } else if (!closing_) {
      Read();
    }
  }

  // Reads at most one byte past the size limit: a message that gets there is too large.
  void Read() {
    std::size_t limit = server_.settings().rooms.max_message_bytes;
    ws_.async_read_some(
        read_buffer_, limit + 1 - read_buffer_.size(),
        [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) {
      End();
      return;
    }
    std::size_t limit = server_.settings().rooms.max_message_bytes;
    if (read_buffer_.size() > limit) {
      // Nothing more is read; the core sends the error, then the close follows it.
      server_.Drop(worker_, id_, ErrorCode::kFrameTooLarge,
                   "message over the limit of " + std::to_string(limit) + " bytes");
      return;
    }
    if (!ws_.is_message_done()) {
      Read();
      return;
    }
    auto data = read_buffer_.cdata();
    const auto* bytes = static_cast<const std::uint8_t*>(data.data());
    server_.Message(worker_, id_, std::span(bytes, data.size()));
    read_buffer_.consume(read_buffer_.size());
    // A large message's buffer is given back rather than kept for the connection's life.
    if (read_buffer_.capacity() > kKeptReadBuffer) read_buffer_.shrink_to_fit();
    if (!closing_) Read();
  }

  // The underlying stream (TLS or plain TCP), beneath the gathering of messages.
  Stream& socket() { return ws_.next_layer().next_layer(); }

  // One write for everything queued by the time it starts. A connection that wrote within the
  // write window waits for the window's end, so that under load the frames of several of the
  // core's batches share a write; a quiet one writes once the current batch is queued.
  void WriteSoon() {
    if (write_posted_) return;
    write_posted_ = true;
    bool wrote_lately =
        std::chrono::steady_clock::now() - last_write_ < server_.settings().write_window;
    server_.WriteSoon(worker_, this->shared_from_this(), wrote_lately);
  }

  void WindowEnded() override {
    write_posted_ = false;
    Write();
  }

  void Write() {
    ws_.next_layer().WritePending(
        [self = this->shared_from_this()](beast::error_code ec) { self->OnWrite(ec); });
    if (ws_.next_layer().writing()) last_write_ = std::chrono::steady_clock::now();
  }

  void OnWrite(beast::error_code ec) {
    if (ec) {
      End();
      return;
    }
    // What was queued while that write went goes out in the next.
    Write();
  }

  void SendClose() {
    if (close_sent_) return;
    close_sent_ = true;
    ws_.async_close(*close_reason_,
                    [self = this->shared_from_this()](beast::error_code) { self->End(); });
  }

  void HardClose() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    End();
  }

  void End() {
    if (ended_) return;
    ended_ = true;
    close_timer_.cancel();
    if (registered_) server_.Ended(worker_, id_);
  }

  SessionHost& server_;
  std::atomic<std::size_t>& open_sockets_;
  AddressLimits::Slot slot_;
  std::size_t worker_;
  bool queries_only_;
  websocket::stream<GatheringStream<Stream>> ws_;
  asio::steady_timer close_timer_;
  beast::flat_buffer buffer_;
  beast::flat_buffer read_buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<websocket::close_reason> close_reason_;
  std::optional<std::string> refused_origin_;
  ConnectionId id_ = 0;
  bool registered_ = false;
  bool write_posted_ = false;
  std::chrono::steady_clock::time_point last_write_{};
  bool closing_ = false;
  bool close_sent_ = false;
  bool slow_ = false;
  bool ended_ = false;
};

}  // namespace

bool RoomServer::Impl::Start() {
  bool has_cert = !settings_.tls_cert_file.empty();
  bool has_key = !settings_.tls_key_file.empty();
  if (has_cert != has_key) {
    error_ = "TLS needs both a certificate file and a key file";
    return false;
  }
  tls_ = has_cert;
  beast::error_code ec;
  if (tls_) {
    ssl_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                     asio::ssl::context::no_tlsv1_1);
    ssl_.use_certificate_chain_file(settings_.tls_cert_file, ec);
    if (ec) {
      error_ = "cannot load the TLS certificate " + settings_.tls_cert_file + ": " + ec.message();
      return false;
    }
    ssl_.use_private_key_file(settings_.tls_key_file, asio::ssl::context::pem, ec);
    if (ec) {
      error_ = "cannot load the TLS key " + settings_.tls_key_file + ": " + ec.message();
      return false;
    }
  }
  std::string host = settings_.host == "localhost" ? "127.0.0.1" : settings_.host;
  asio::ip::address address = asio::ip::make_address(host, ec);
  if (ec) {
    error_ = "not an IP address: " + settings_.host;
    return false;
  }
  if (!tls_ && !address.is_loopback() && !settings_.allow_plain) {
    error_ = "plain WebSocket on " + settings_.host +
             " would carry secure calls in the clear: give a TLS certificate and key, or allow "
             "plain connections explicitly";
    return false;
  }
  tcp::endpoint endpoint(address, settings_.port);
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error_ = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) + ": " +
             ec.message();
    return false;
  }
  port_ = acceptor_.local_endpoint().port();
  directory_ = OpenRoomDirectory(settings_, port_, tls_);
  core_.SetDirectory(directory_.get());
  return true;
}

void RoomServer::Impl::Run() {
  for (auto& worker : workers_) {
    threads_.emplace_back([&worker] { worker->run(); });
  }
  signals_.async_wait([this](beast::error_code ec, int) {
    if (!ec) Stop();
  });
  Accept();
  Tick();
  ioc_.run();
  // The core is done; what the I/O threads still hold is abandoned with them.
  for (auto& worker : workers_) worker->stop();
  for (auto& thread : threads_) thread.join();
  sessions_.clear();
}

void RoomServer::Impl::Accept() {
  std::size_t worker = next_worker_;
  next_worker_ = (next_worker_ + 1) % inboxes_.size();
  acceptor_.async_accept(
      Context(worker).get_executor(), [this, worker](beast::error_code ec, tcp::socket socket) {
        if (stopping_) return;
        if (OutOfResources(ec)) {
          if (!accept_paused_) {
            std::cerr << "broadside-rooms: cannot accept connections (" << ec.message()
                      << "); trying again every " << kAcceptPause.count() << " ms" << std::endl;
          }
          accept_paused_ = true;
          accept_pause_.expires_after(kAcceptPause);
          accept_pause_.async_wait([this](beast::error_code wait_ec) {
            if (!wait_ec && !stopping_) Accept();
          });
          return;
        }
        if (!ec) {
          if (accept_paused_) {
            std::cerr << "broadside-rooms: accepting connections again" << std::endl;
            accept_paused_ = false;
          }
          tcp::endpoint peer = socket.remote_endpoint(ec);
          std::optional<AddressLimits::Slot> slot =
              ec ? std::nullopt : addresses_.TryOpen(peer.address());
          // Sockets beyond the user limit (and some room for handshakes) are not worth a
          // handshake; a few more still answer health and metrics queries. A socket over its
          // address's limit is closed at once.
          std::size_t cap = static_cast<std::size_t>(settings_.rooms.max_users) + 128;
          std::size_t open = open_sockets_.load();
          if (slot && open < cap + kQueryReserve) {
            // Calls are small and latency matters more than packing them.
            socket.set_option(tcp::no_delay(true), ec);
            bool queries_only = open >= cap;
            if (tls_) {
              StartSession<beast::ssl_stream<beast::tcp_stream>>(
                  worker, std::move(*slot), queries_only, std::move(socket), ssl_);
            } else {
              StartSession<beast::tcp_stream>(worker, std::move(*slot), queries_only,
                                              std::move(socket));
            }
          }
        }
        Accept();
      });
}

template <typename Stream, typename... Args>
void RoomServer::Impl::StartSession(std::size_t worker, AddressLimits::Slot slot, bool queries_only,
                                    Args&&... args) {
  auto session = std::make_shared<Session<Stream>>(*this, open_sockets_, std::move(slot), worker,
                                                   queries_only, std::forward<Args>(args)...);
  asio::post(Context(worker), [session] { session->Start(); });
}

void RoomServer::Impl::Tick() {
  core_.Tick();
  Flush();
  GiveBackMemory();
  tick_.expires_after(kTickInterval);
  tick_.async_wait([this](beast::error_code ec) {
    if (!ec) Tick();
  });
}

// What rooms and players leave behind goes back to the allocator, which keeps it for the process:
// emptied rooms would hold their peak memory for good. Once some have gone, it is handed back.
void RoomServer::Impl::GiveBackMemory() {
  std::uint64_t held = core_.stats().rooms + core_.stats().connections;
  held_peak_ = std::max(held_peak_, held);
  auto now = std::chrono::steady_clock::now();
  if (held >= held_peak_ || now - last_give_back_ < kGiveBackInterval) return;
  malloc_trim(0);
  held_peak_ = held;
  last_give_back_ = now;
}

void RoomServer::Impl::Stop() {
  stopping_ = true;
  beast::error_code ignored;
  acceptor_.close(ignored);
  accept_pause_.cancel();
  core_.Shutdown();
  Flush();
  if (sessions_.empty()) {
    FinishStop();
    return;
  }
  // Connections get a grace period to finish their close handshakes.
  tick_.expires_after(kCloseTime + std::chrono::seconds(1));
  tick_.async_wait([this](beast::error_code ec) {
    if (!ec) FinishStop();
  });
}

void RoomServer::Impl::FinishStop() {
  tick_.cancel();
  ioc_.stop();
}

RoomServer::RoomServer(const ServerSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

RoomServer::~RoomServer() = default;

bool RoomServer::Start() {
  return impl_->Start();
}
std::uint16_t RoomServer::port() const {
  return impl_->port_;
}
bool RoomServer::tls() const {
  return impl_->tls_;
}
const std::string& RoomServer::error() const {
  return impl_->error_;
}
void RoomServer::Run() {
  impl_->Run();
}

}  // namespace bs::net::rooms
