#include "net/rooms/server/room_server.h"

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "net/rooms/metrics_text.h"
#include "net/rooms/room_core.h"
#include "net/rooms/server/redis_directory.h"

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
  virtual void Enqueue(std::vector<std::uint8_t> frame) = 0;
  virtual void CloseWith(ErrorCode code, const std::string& reason) = 0;
};

// What a session needs of the server. Safe to call from any I/O thread: the work is handed to
// the core thread.
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  virtual const ServerSettings& settings() const = 0;
  // The session hears its id through Registered, on its own thread.
  virtual void Register(std::shared_ptr<SessionBase> session, std::size_t worker) = 0;
  virtual void Ended(ConnectionId id) = 0;
  virtual void Drop(ConnectionId id, ErrorCode code, const std::string& reason) = 0;
  virtual void Message(ConnectionId id, std::vector<std::uint8_t> frame) = 0;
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
// spread over I/O threads, which do the framing, encryption and system calls. What the core
// sends during one event is handed to each I/O thread in one batch.
class RoomServer::Impl : public Sink, public SessionHost {
 public:
  explicit Impl(const ServerSettings& settings)
      : settings_(WithRoomForMessages(settings)),
        ssl_(asio::ssl::context::tls_server),
        acceptor_(ioc_),
        signals_(ioc_, SIGTERM, SIGINT),
        tick_(ioc_),
        core_(settings.rooms, clock_, *this) {
    std::size_t threads = std::max<std::size_t>(1, settings_.io_threads);
    for (std::size_t i = 0; i < threads; ++i) {
      workers_.push_back(std::make_unique<asio::io_context>(1));
      guards_.emplace_back(workers_.back()->get_executor());
    }
    pending_.resize(threads);
  }

  bool Start();
  void Run();

  // Sink: only ever called by the core, on the core thread.
  void Send(ConnectionId connection, std::vector<std::uint8_t> frame) override {
    auto it = sessions_.find(connection);
    if (it != sessions_.end()) {
      pending_[it->second.worker].push_back({it->second.session, std::move(frame)});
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
      asio::post(*workers_[worker], [session, id] { session->Registered(id); });
      Flush();
    });
  }
  void Ended(ConnectionId id) override {
    asio::post(ioc_, [this, id] {
      core_.OnDisconnected(id);
      sessions_.erase(id);
      Flush();
      // Once the last player is gone a stopping server need not wait out its grace period.
      if (stopping_ && sessions_.empty()) FinishStop();
    });
  }
  void Drop(ConnectionId id, ErrorCode code, const std::string& reason) override {
    asio::post(ioc_, [this, id, code, reason] {
      core_.Drop(id, code, reason);
      Flush();
    });
  }
  void Message(ConnectionId id, std::vector<std::uint8_t> frame) override {
    asio::post(ioc_, [this, id, frame = std::move(frame)] {
      core_.OnMessage(id, frame);
      Flush();
    });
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
  struct Outgoing {
    std::shared_ptr<SessionBase> session;
    std::vector<std::uint8_t> frame;
    bool close = false;
    ErrorCode code = ErrorCode::kNone;
    std::string reason;
  };

  // Hands what the core produced to the I/O threads, one batch per thread, in order.
  void Flush() {
    for (std::size_t w = 0; w < pending_.size(); ++w) {
      if (pending_[w].empty()) continue;
      asio::post(*workers_[w], [batch = std::move(pending_[w])]() mutable {
        for (Outgoing& out : batch) {
          if (out.close) {
            out.session->CloseWith(out.code, out.reason);
          } else {
            out.session->Enqueue(std::move(out.frame));
          }
        }
      });
      pending_[w].clear();
    }
  }

  void Accept();
  void Tick();
  void Stop();
  void FinishStop();

  ServerSettings settings_;
  std::atomic<std::size_t> open_sockets_{0};
  // The I/O threads' contexts outlive everything that holds their sockets.
  std::vector<std::unique_ptr<asio::io_context>> workers_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::size_t next_worker_ = 0;
  std::map<ConnectionId, Entry> sessions_;
  std::vector<std::vector<Outgoing>> pending_;
  asio::io_context ioc_{1};
  asio::ssl::context ssl_;
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  asio::steady_timer tick_;
  SteadyClock clock_;
  std::unique_ptr<RoomDirectory> directory_;
  RoomCore core_;
  ConnectionId next_id_ = 1;
  bool stopping_ = false;
};

namespace {

// One accepted socket: an HTTP request first, which is either a WebSocket upgrade (then the
// connection belongs to the room core) or a health or metrics query.
template <typename Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  template <typename... Args>
  Session(SessionHost& server, std::atomic<std::size_t>& open_sockets, std::size_t worker,
          Args&&... args)
      : server_(server),
        open_sockets_(open_sockets),
        worker_(worker),
        ws_(std::forward<Args>(args)...),
        close_timer_(ws_.get_executor()) {
    ++open_sockets_;
  }
  ~Session() override { --open_sockets_; }

  void Start() {
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTime);
    if constexpr (kTls) {
      ws_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                       [self = this->shared_from_this()](beast::error_code ec) {
                                         if (!ec) self->ReadRequest();
                                       });
    } else {
      ReadRequest();
    }
  }

  void Enqueue(std::vector<std::uint8_t> frame) override {
    if (closing_) return;
    // An empty queue takes any frame, so that a limit below the message size still works.
    if (queued_bytes_ > 0 &&
        queued_bytes_ + frame.size() > server_.settings().max_send_queue_bytes) {
      closing_ = true;
      slow_ = true;
      if (registered_) {
        server_.Drop(id_, ErrorCode::kSlowReader, "the client does not read what it is sent");
      }
      return;
    }
    queued_bytes_ += frame.size();
    queue_.push_back(std::move(frame));
    if (!writing_) Write();
  }

  void CloseWith(ErrorCode code, const std::string& reason) override {
    closing_ = true;
    close_reason_ = websocket::close_reason(CloseCodeFor(code), reason.substr(0, 120));
    close_timer_.expires_after(kCloseTime);
    close_timer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
      if (!ec) self->HardClose();
    });
    if (slow_) {
      HardClose();
    } else if (!writing_) {
      SendClose();
    }
  }

 private:
  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(4 * 1024);
    http::async_read(ws_.next_layer(), buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                       if (!ec) self->OnRequest();
                     });
  }

  void OnRequest() {
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request)) {
      beast::get_lowest_layer(ws_).expires_never();
      websocket::stream_base::timeout timeout{};
      timeout.handshake_timeout = kHandshakeTime;
      timeout.idle_timeout = websocket::stream_base::none();  // the core drops silent ones
      timeout.keep_alive_pings = false;
      ws_.set_option(timeout);
      ws_.binary(true);
      // Frames a little over the limit still reach the core, which answers them with a reason;
      // far larger ones are refused by the WebSocket layer before they are buffered.
      ws_.read_message_max(2 * server_.settings().rooms.max_message_bytes + 4096);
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
    if (request.method() != http::verb::get) {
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
    http::async_write(ws_.next_layer(), *response,
                      [self = this->shared_from_this(), response](beast::error_code, std::size_t) {
                        self->Shutdown();
                      });
  }

  void Shutdown() {
    if constexpr (kTls) {
      ws_.next_layer().async_shutdown([self = this->shared_from_this()](beast::error_code) {});
    } else {
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    }
  }

  void Accepted() { server_.Register(this->shared_from_this(), worker_); }

  void Registered(ConnectionId id) override {
    id_ = id;
    registered_ = true;
    if (ended_) {
      server_.Ended(id_);
    } else if (!closing_) {
      Read();
    }
  }

  void Read() {
    ws_.async_read(read_buffer_, [self = this->shared_from_this()](
                                     beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) {
      if (ec == websocket::error::message_too_big) {
        server_.Drop(id_, ErrorCode::kFrameTooLarge, "message far over the size limit");
      }
      End();
      return;
    }
    auto data = read_buffer_.cdata();
    const auto* bytes = static_cast<const std::uint8_t*>(data.data());
    server_.Message(id_, std::vector<std::uint8_t>(bytes, bytes + data.size()));
    read_buffer_.consume(read_buffer_.size());
    if (!closing_) Read();
  }

  void Write() {
    writing_ = true;
    ws_.async_write(asio::buffer(queue_.front()),
                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                      self->OnWrite(ec);
                    });
  }

  void OnWrite(beast::error_code ec) {
    writing_ = false;
    if (ec) {
      End();
      return;
    }
    queued_bytes_ -= queue_.front().size();
    queue_.pop_front();
    if (!queue_.empty()) {
      Write();
    } else if (closing_ && close_reason_) {
      SendClose();
    }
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
    if (registered_) server_.Ended(id_);
  }

  SessionHost& server_;
  std::atomic<std::size_t>& open_sockets_;
  std::size_t worker_;
  websocket::stream<Stream> ws_;
  asio::steady_timer close_timer_;
  beast::flat_buffer buffer_;
  beast::flat_buffer read_buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::deque<std::vector<std::uint8_t>> queue_;
  std::size_t queued_bytes_ = 0;
  std::optional<websocket::close_reason> close_reason_;
  ConnectionId id_ = 0;
  bool registered_ = false;
  bool writing_ = false;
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
  next_worker_ = (next_worker_ + 1) % workers_.size();
  acceptor_.async_accept(
      workers_[worker]->get_executor(), [this, worker](beast::error_code ec, tcp::socket socket) {
        if (ec) {
          if (!stopping_) Accept();
          return;
        }
        // Sockets beyond the user limit (and some room for health checks and handshakes) are
        // not worth a handshake.
        std::size_t cap = static_cast<std::size_t>(settings_.rooms.max_users) + 128;
        if (open_sockets_.load() < cap) {
          // Calls are small and latency matters more than packing them.
          socket.set_option(tcp::no_delay(true), ec);
          if (tls_) {
            auto s = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                *this, open_sockets_, worker, std::move(socket), ssl_);
            asio::post(*workers_[worker], [s] { s->Start(); });
          } else {
            auto s = std::make_shared<Session<beast::tcp_stream>>(*this, open_sockets_, worker,
                                                                  std::move(socket));
            asio::post(*workers_[worker], [s] { s->Start(); });
          }
        }
        Accept();
      });
}

void RoomServer::Impl::Tick() {
  core_.Tick();
  Flush();
  tick_.expires_after(kTickInterval);
  tick_.async_wait([this](beast::error_code ec) {
    if (!ec) Tick();
  });
}

void RoomServer::Impl::Stop() {
  stopping_ = true;
  beast::error_code ignored;
  acceptor_.close(ignored);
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
