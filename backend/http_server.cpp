#include "backend/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/version.hpp>
#include <thread>
#include <vector>

namespace bs::backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::uint32_t kHeaderLimit = 16 * 1024;
constexpr auto kIdleTimeout = std::chrono::seconds(60);

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Api& api, std::size_t body_limit)
      : stream_(std::move(socket)), api_(api), body_limit_(body_limit) {
    beast::error_code ec;
    auto endpoint = stream_.socket().remote_endpoint(ec);
    if (!ec) address_ = endpoint.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), ec);
  }

  void Start() { ReadNext(); }

 private:
  void ReadNext() {
    parser_.emplace();
    parser_->body_limit(body_limit_);
    parser_->header_limit(kHeaderLimit);
    stream_.expires_after(kIdleTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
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
    api_.Handle(std::move(call), [self = shared_from_this()](HttpResponse response) {
      asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        self->Send(std::move(response), self->keep_alive_);
      });
    });
  }

  void Send(HttpResponse answer, bool keep_alive) {
    auto response = std::make_shared<http::response<http::string_body>>();
    response->result(static_cast<http::status>(answer.status));
    response->version(11);
    response->set(http::field::server, "broadside-backend");
    response->set(http::field::content_type, answer.content_type);
    if (answer.retry_after_s > 0) {
      response->set(http::field::retry_after, std::to_string(answer.retry_after_s));
    }
    response->keep_alive(keep_alive);
    response->body() = std::move(answer.body);
    response->prepare_payload();
    stream_.expires_after(kIdleTimeout);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response, keep_alive](beast::error_code ec, std::size_t) {
          if (ec || !keep_alive) {
            self->Close();
            return;
          }
          self->ReadNext();
        });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  Api& api_;
  std::size_t body_limit_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string address_;
  bool keep_alive_ = true;
};

}  // namespace

// One event loop per thread, each connection on one of them for its life: no locks between
// threads on the way of a request, and no hand-over of a connection from thread to thread.
class HttpServer::Impl {
 public:
  Impl(Api& api, const Options& options)
      : api_(api),
        options_(options),
        loops_(MakeLoops(options.threads)),
        acceptor_(*loops_.front()),
        signals_(*loops_.front(), SIGTERM, SIGINT) {
    tcp::endpoint endpoint(asio::ip::make_address(options.host), options.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    signals_.async_wait([this](beast::error_code ec, int) {
      if (!ec) Stop();
    });
  }

  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

  void Run() {
    Accept();
    std::vector<std::thread> threads;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
    for (auto& loop : loops_) busy.push_back(asio::make_work_guard(*loop));
    for (std::size_t i = 1; i < loops_.size(); ++i) {
      threads.emplace_back([loop = loops_[i].get()] { loop->run(); });
    }
    loops_.front()->run();
    for (std::thread& thread : threads) thread.join();
  }

  void Stop() {
    asio::post(*loops_.front(), [this] {
      beast::error_code ec;
      acceptor_.close(ec);
      signals_.cancel(ec);
      for (auto& loop : loops_) loop->stop();
    });
  }

 private:
  static std::vector<std::unique_ptr<asio::io_context>> MakeLoops(int count) {
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (int i = 0; i < std::max(1, count); ++i) {
      loops.push_back(std::make_unique<asio::io_context>(1));
    }
    return loops;
  }

  void Accept() {
    asio::io_context& loop = *loops_[next_loop_++ % loops_.size()];
    acceptor_.async_accept(loop, [this](beast::error_code ec, tcp::socket s) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) std::make_shared<Connection>(std::move(s), api_, options_.body_limit)->Start();
      Accept();
    });
  }

  Api& api_;
  Options options_;
  std::vector<std::unique_ptr<asio::io_context>> loops_;
  tcp::acceptor acceptor_;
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
