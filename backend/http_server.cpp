#include "backend/http_server.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/version.hpp>
#include <cstdio>
#include <thread>
#include <unordered_set>
#include <vector>

#include "backend/connection_limits.h"
#include "backend/usable_cores.h"

namespace bs::backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// Connections being told "too many connections" at leisure; beyond this they are told at once.
constexpr int kMaxRefusing = 32;
// Descriptors kept free of connections: database files, reader connections, logs, refusals.
constexpr std::size_t kReservedDescriptors = 64 + kMaxRefusing;
constexpr auto kRefusalLinger = std::chrono::seconds(1);
// How long running out of descriptors counts as being busy.
constexpr auto kStarvedFor = std::chrono::seconds(10);
constexpr auto kFirstAcceptPause = std::chrono::milliseconds(10);
constexpr auto kLongestAcceptPause = std::chrono::milliseconds(1000);

void LogLine(const std::string& line) {
  std::fprintf(stderr, "backend: %s\n", line.c_str());
}

// The most connections the process's descriptor limit leaves room for.
std::size_t DescriptorRoom() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return SIZE_MAX;
  }
  auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
  return descriptors > kReservedDescriptors + 1 ? descriptors - kReservedDescriptors : 1;
}

// The answer to a connection shed while the process is out of descriptors, written at once.
const std::string& ShedAnswer() {
  static const std::string answer = [] {
    std::string body = Api::Error(503, "too_many_connections",
                                  "the server is out of connections; try again "
                                  "shortly")
                           .body;
    return "HTTP/1.1 503 Service Unavailable\r\nServer: broadside-backend\r\n"
           "Content-Type: application/json\r\nRetry-After: 1\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  }();
  return answer;
}

// Writes the answer into the socket's empty send buffer and closes: for connections turned away
// when lingering over them would cost what is short.
void TellAndClose(tcp::socket& socket) {
  beast::error_code ec;
  socket.non_blocking(true, ec);
  socket.write_some(asio::buffer(ShedAnswer()), ec);
  socket.shutdown(tcp::socket::shutdown_both, ec);
  socket.close(ec);
}

std::string CoreList(const std::vector<int>& cores) {
  std::string list;
  for (int core : cores) list += (list.empty() ? "" : ",") + std::to_string(core);
  return list;
}

bool OutOfDescriptors(const beast::error_code& ec) {
  namespace errc = boost::system::errc;
  return ec == errc::too_many_files_open || ec == errc::too_many_files_open_in_system ||
         ec == errc::no_buffer_space || ec == errc::not_enough_memory;
}

// What every connection of one server shares.
struct Shared {
  Shared(Api& api, const HttpServer::Options& options, std::size_t max_connections)
      : api(api),
        limits(max_connections, options.max_connections_per_address),
        body_limit(options.body_limit),
        idle_timeout(options.idle_timeout),
        busy_idle_timeout(options.busy_idle_timeout),
        files(options.files) {}

  // Near the cap, or recently so, or recently out of descriptors.
  bool Busy() const {
    return limits.Busy() || SteadyClock::now().time_since_epoch().count() < busy_until.load();
  }
  // Counts as busy until at least `until`.
  void BusyUntil(SteadyClock::time_point until) {
    SteadyClock::rep ticks = until.time_since_epoch().count();
    SteadyClock::rep seen = busy_until.load();
    while (seen < ticks && !busy_until.compare_exchange_weak(seen, ticks)) {
    }
  }

  Api& api;
  ConnectionLimits limits;
  std::size_t body_limit;
  std::chrono::milliseconds idle_timeout;
  std::chrono::milliseconds busy_idle_timeout;
  const StaticFiles* files;
  std::atomic<SteadyClock::rep> busy_until{0};
  std::atomic<int> refusing{0};
};

class Connection;

// One event loop, and the connections on it that are waiting for a request (touched only on
// the loop's own thread).
struct Loop {
  asio::io_context context{1};
  std::unordered_set<Connection*> waiting;
  asio::steady_timer trim{context};
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, std::string address, Loop& loop, Shared& shared)
      : stream_(std::move(socket)), address_(std::move(address)), loop_(loop), shared_(shared) {
    beast::error_code ec;
    stream_.socket().set_option(tcp::no_delay(true), ec);
  }
  ~Connection() { shared_.limits.Close(address_); }

  void Start() { ReadNext(); }

  // Closes the connection when it has waited longer than `limit` for a request.
  void CloseIfWaitingSince(SteadyClock::time_point before) {
    if (waiting_since_ <= before) Close();
  }

 private:
  void ReadNext() {
    parser_.emplace();
    parser_->body_limit(shared_.body_limit);
    parser_->header_limit(kHeaderLimit);
    waiting_since_ = SteadyClock::now();
    stream_.expires_after(shared_.Busy() ? shared_.busy_idle_timeout : shared_.idle_timeout);
    loop_.waiting.insert(this);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    loop_.waiting.erase(this);
    if (closed_ || ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted) {
      Close();
      return;
    }
    if (ec == http::error::body_limit) {
      Send(Api::Error(413, "body_too_large", "the body is larger than the server takes"), false);
      return;
    }
    if (ec == http::error::header_limit) {
      Send(Api::Error(431, "bad_request", "the request headers are too large"), false);
      return;
    }
    if (ec) {
      Send(Api::Error(400, "bad_request", "the request is not valid HTTP/1.1"), false);
      return;
    }
    http::request<http::string_body> request = parser_->release();
    keep_alive_ = request.keep_alive();
    HttpRequest call;
    call.method = std::string(request.method_string());
    call.target = std::string(request.target());
    call.body = std::move(request.body());
    call.api_key = std::string(request["X-Api-Key"]);
    call.api_secret = std::string(request["X-Api-Secret"]);
    call.authorization = std::string(request[http::field::authorization]);
    call.remote_address = address_;
    auto [first, last] = request.equal_range("X-Forwarded-For");
    for (auto field = first; field != last; ++field) {
      if (!call.forwarded_for.empty()) call.forwarded_for += ',';
      call.forwarded_for += field->value();
    }
    call.accept_encoding = std::string(request[http::field::accept_encoding]);
    call.if_none_match = std::string(request[http::field::if_none_match]);
    if (shared_.files != nullptr && !Api::HasRoute(call.target)) {
      Send(shared_.files->Serve(call), keep_alive_);
      return;
    }
    Api::Reply reply = [self = shared_from_this()](HttpResponse response) {
      asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        self->Send(std::move(response), self->keep_alive_);
      });
    };
    shared_.api.Handle(std::move(call), reply);
  }

  // Writes the answer as one buffer: the status line and headers Beast would write for it, then
  // the body, so that each answer costs one system call and no field container.
  void Send(HttpResponse answer, bool keep_alive) {
    if (closed_) return;
    auto status = static_cast<http::status>(answer.status);
    out_.clear();
    out_.append("HTTP/1.1 ")
        .append(std::to_string(answer.status))
        .append(" ")
        .append(http::obsolete_reason(status))
        .append("\r\nServer: broadside-backend\r\nContent-Type: ")
        .append(answer.content_type)
        .append("\r\n");
    if (answer.retry_after_s > 0) {
      out_.append("Retry-After: ").append(std::to_string(answer.retry_after_s)).append("\r\n");
    }
    for (const auto& [name, value] : answer.headers) {
      out_.append(name).append(": ").append(value).append("\r\n");
    }
    if (!keep_alive) out_.append("Connection: close\r\n");
    // A HEAD answer names the length of the body it leaves out.
    out_.append("Content-Length: ").append(std::to_string(answer.body.size())).append("\r\n\r\n");
    if (!answer.head) out_.append(answer.body);
    stream_.expires_after(shared_.idle_timeout);
    asio::async_write(stream_, asio::buffer(out_),
                      [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
                        if (ec || !keep_alive) {
                          self->Close();
                          return;
                        }
                        self->ReadNext();
                      });
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  std::string address_;
  Loop& loop_;
  Shared& shared_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  SteadyClock::time_point waiting_since_;
  std::string out_;  // the answer being written
  bool keep_alive_ = true;
  bool closed_ = false;
};

// Tells a connection beyond the cap why it is closed, then closes it once the client has had a
// moment to read that (closing at once could reset the connection before the answer is read).
class Refusal : public std::enable_shared_from_this<Refusal> {
 public:
  Refusal(tcp::socket socket, std::string_view message, Shared& shared)
      : stream_(std::move(socket)), shared_(shared) {
    HttpResponse answer = Api::Error(503, "too_many_connections", message);
    response_.result(http::status::service_unavailable);
    response_.version(11);
    response_.set(http::field::server, "broadside-backend");
    response_.set(http::field::content_type, answer.content_type);
    response_.set(http::field::retry_after, "1");
    response_.keep_alive(false);
    response_.body() = std::move(answer.body);
    response_.prepare_payload();
  }
  ~Refusal() { --shared_.refusing; }

  void Start() {
    stream_.expires_after(kRefusalLinger);
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) return;
                        beast::error_code ignored;
                        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                        self->Drain();
                      });
  }

 private:
  void Drain() {
    stream_.async_read_some(asio::buffer(sink_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (!ec) self->Drain();
                            });
  }

  beast::tcp_stream stream_;
  Shared& shared_;
  http::response<http::string_body> response_;
  char sink_[512];
};

}  // namespace

// One event loop per thread, each connection on one of them for its life: no locks between
// threads on the way of a read, and no hand-over of a connection from thread to thread. Given
// exactly as many cores as loops, each loop keeps to its own core: left to the system, two loops
// woken on one core took turns there for up to a few milliseconds while the other core ran the
// score writer or nothing.
class HttpServer::Impl {
 public:
  Impl(Api& api, const Options& options)
      : shared_(api, options, MaxConnections(options)),
        loops_(MakeLoops(options.threads)),
        acceptor_(loops_.front()->context),
        accept_pause_timer_(loops_.front()->context),
        signals_(loops_.front()->context, SIGTERM, SIGINT) {
    tcp::endpoint endpoint(asio::ip::make_address(options.host), options.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    spare_descriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    signals_.async_wait([this](beast::error_code ec, int) {
      if (!ec) Stop();
    });
  }

  ~Impl() {
    if (spare_descriptor_ >= 0) ::close(spare_descriptor_);
  }

  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

  void Run() {
    Accept();
    for (auto& loop : loops_) Trim(*loop);
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
    for (auto& loop : loops_) busy.push_back(asio::make_work_guard(loop->context));
    std::vector<int> cores = CoresForLoops(static_cast<int>(loops_.size()), UsableCoreIds());
    if (!cores.empty()) LogLine("each event loop keeps to one core: " + CoreList(cores));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < loops_.size(); ++i) {
      threads.emplace_back([loop = loops_[i].get(), core = i < cores.size() ? cores[i] : -1] {
        if (core >= 0 && !KeepThisThreadOn(core)) {
          LogLine("cannot keep an event loop on core " + std::to_string(core));
        }
        loop->context.run();
      });
    }
    for (std::thread& thread : threads) thread.join();
  }

  void Stop() {
    asio::post(loops_.front()->context, [this] {
      beast::error_code ec;
      acceptor_.close(ec);
      signals_.cancel(ec);
      accept_pause_timer_.cancel();
      for (auto& loop : loops_) loop->context.stop();
    });
  }

 private:
  static std::size_t MaxConnections(const Options& options) {
    std::size_t room = DescriptorRoom();
    if (options.max_connections <= room) return options.max_connections;
    LogLine("--max-connections " + std::to_string(options.max_connections) + " lowered to " +
            std::to_string(room) + ": the process may open only " +
            std::to_string(room + kReservedDescriptors) + " descriptors");
    return room;
  }

  static std::vector<std::unique_ptr<Loop>> MakeLoops(int count) {
    std::vector<std::unique_ptr<Loop>> loops;
    for (int i = 0; i < std::max(1, count); ++i) loops.push_back(std::make_unique<Loop>());
    return loops;
  }

  // While busy, connections that have waited longer than the busy idle time for a request are
  // closed; checked a few times per busy idle time. Once near the cap, the server stays busy for
  // twice the busy idle time, so that every loop lets its idle connections go, also those that
  // went idle just before, not only the first few that bring it below the mark.
  void Trim(Loop& loop) {
    auto every = std::clamp<std::chrono::milliseconds>(shared_.busy_idle_timeout / 4,
                                                       std::chrono::milliseconds(50),
                                                       std::chrono::milliseconds(1000));
    loop.trim.expires_after(every);
    loop.trim.async_wait([this, &loop](beast::error_code ec) {
      if (ec) return;
      if (shared_.limits.Busy()) {
        shared_.BusyUntil(SteadyClock::now() + 2 * shared_.busy_idle_timeout);
      }
      if (shared_.Busy()) {
        auto before = SteadyClock::now() - shared_.busy_idle_timeout;
        for (Connection* connection : loop.waiting) connection->CloseIfWaitingSince(before);
      }
      Trim(loop);
    });
  }

  void Accept() {
    Loop& loop = *loops_[next_loop_++ % loops_.size()];
    acceptor_.async_accept(loop.context, [this, &loop](beast::error_code ec, tcp::socket s) {
      if (ec == asio::error::operation_aborted) return;
      if (OutOfDescriptors(ec)) {
        if (ShedOne()) {
          Accept();
        } else {
          PauseAccepting(ec);
        }
        return;
      }
      accept_pause_ = {};
      shedding_ = false;
      if (!ec) Admit(std::move(s), loop);
      Accept();
    });
  }

  // Out of descriptors, a connection waiting in the listen queue would wait there until it gives
  // up. With the descriptor kept spare for this, it is accepted, told the server is out of
  // connections and closed at once, and the spare is taken again. False when there is no spare.
  bool ShedOne() {
    if (spare_descriptor_ < 0) return false;
    ::close(spare_descriptor_);
    spare_descriptor_ = -1;
    beast::error_code accepted;
    tcp::socket socket(loops_.front()->context);
    beast::error_code ec;
    acceptor_.non_blocking(true, ec);
    acceptor_.accept(socket, accepted);
    acceptor_.non_blocking(false, ec);
    if (!accepted) TellAndClose(socket);
    spare_descriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    shared_.BusyUntil(SteadyClock::now() + kStarvedFor);
    if (!shedding_) LogLine("out of descriptors: telling new connections to come back later");
    shedding_ = true;
    return !accepted && spare_descriptor_ >= 0;
  }

  // Without a spare descriptor every accept would fail at once: wait (longer each time) for
  // descriptors to come free, and meanwhile give idle connections only the busy idle time.
  void PauseAccepting(const beast::error_code& ec) {
    shared_.BusyUntil(SteadyClock::now() + kStarvedFor);
    if (accept_pause_ == std::chrono::milliseconds::zero()) {
      LogLine("cannot accept connections: " + ec.message() +
              "; pausing, idle connections get the busy idle time");
      accept_pause_ = kFirstAcceptPause;
    } else {
      accept_pause_ = std::min(accept_pause_ * 2, kLongestAcceptPause);
    }
    accept_pause_timer_.expires_after(accept_pause_);
    accept_pause_timer_.async_wait([this](beast::error_code wait_ec) {
      if (!wait_ec) Accept();
    });
  }

  void Admit(tcp::socket socket, Loop& loop) {
    beast::error_code ec;
    tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return;  // the client has gone already
    std::string address = peer.address().to_string();
    switch (shared_.limits.TryOpen(address)) {
      case ConnectionLimits::Admission::kAdmitted: {
        auto connection =
            std::make_shared<Connection>(std::move(socket), std::move(address), loop, shared_);
        asio::post(loop.context, [connection] { connection->Start(); });
        return;
      }
      case ConnectionLimits::Admission::kServerFull:
        Refuse(std::move(socket), loop, "the server has too many connections; try again shortly");
        return;
      case ConnectionLimits::Admission::kAddressFull:
        Refuse(std::move(socket), loop, "too many connections from this address");
        return;
    }
  }

  void Refuse(tcp::socket socket, Loop& loop, std::string_view message) {
    if (++shared_.refusing > kMaxRefusing) {
      --shared_.refusing;
      TellAndClose(socket);
      return;
    }
    auto refusal = std::make_shared<Refusal>(std::move(socket), message, shared_);
    asio::post(loop.context, [refusal] { refusal->Start(); });
  }

  Shared shared_;
  std::vector<std::unique_ptr<Loop>> loops_;
  tcp::acceptor acceptor_;
  asio::steady_timer accept_pause_timer_;
  std::chrono::milliseconds accept_pause_{0};
  int spare_descriptor_ = -1;
  bool shedding_ = false;
  asio::signal_set signals_;
  std::size_t next_loop_ = 0;
};

HttpServer::HttpServer(Api& api, const Options& options)
    : impl_(std::make_unique<Impl>(api, options)) {}
HttpServer::~HttpServer() = default;
std::uint16_t HttpServer::Port() const {
  return impl_->Port();
}
void HttpServer::Run() {
  impl_->Run();
}
void HttpServer::Stop() {
  impl_->Stop();
}

}  // namespace bs::backend
