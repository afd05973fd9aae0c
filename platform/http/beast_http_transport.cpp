/*
 * Runs HTTP requests as coroutines on one worker thread. Start checks the request on the caller's
 * thread and spawns Exchange, which resolves, connects, does the TLS handshake when the address is
 * secure, and hands the stream to WriteAndRead for the message itself. A Connection shared with
 * the timer's handler carries the deadline flag, which ErrorOf reads to tell a timeout from other
 * failures. Exchanges and timers run on that one thread, so the flag needs no lock. Done is called
 * on the worker, except for requests refused in Start.
 */
#include "platform/http/beast_http_transport.h"

#include <openssl/ssl.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/http/url.h"

namespace bs {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// A line break inside a method or header would end its line early and turn the rest into further
// header lines.
bool IsHeaderSafe(std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// A space would split the method in the request line, and a colon would end the header name early.
std::optional<HttpError> CheckRequest(const HttpRequest& request) {
  if (request.method.empty() || !IsHeaderSafe(request.method) ||
      request.method.find(' ') != std::string::npos) {
    return HttpError{HttpErrorKind::kBadRequest, "unusable method"};
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !IsHeaderSafe(name) || !IsHeaderSafe(value) ||
        name.find(':') != std::string::npos) {
      return HttpError{HttpErrorKind::kBadRequest, "unusable header"};
    }
  }
  return std::nullopt;
}

// Deadline of one exchange: when it passes, everything the exchange waits on is cancelled.
struct Deadline {
  explicit Deadline(asio::any_io_executor executor) : timer(executor) {}
  asio::steady_timer timer;
  // Set before anything is cancelled, so the coroutine that wakes with an error can see why.
  bool expired = false;
};

}  // namespace

// Members are built in declaration order and destroyed in reverse. io must exist before work and
// worker, which use it, and tls must outlive io, because suspended exchanges destroyed with io
// hold streams made from tls. The worker idles until Start spawns something, so the constructor
// body can still set up tls.
struct BeastHttpTransport::Impl {
  explicit Impl(BeastHttpOptions opts)
      : options(std::move(opts)),
        tls(asio::ssl::context::tls_client),
        work(asio::make_work_guard(io)),
        worker([this] { io.run(); }) {
    tls.set_verify_mode(asio::ssl::verify_peer);
    boost::system::error_code ignored;
    if (options.ca_file.empty()) {
      tls.set_default_verify_paths(ignored);
    } else {
      tls.load_verify_file(options.ca_file, ignored);
    }
  }

  // io.stop() makes run() return without waiting for open exchanges, whose done is then never
  // called. Because of the join, the transport must not be destroyed from inside a done on the
  // worker.
  ~Impl() {
    work.reset();
    io.stop();
    worker.join();
  }

  // Takes its arguments by value because Start returns without waiting for the coroutine;
  // WriteAndRead may take references since Exchange awaits it.
  asio::awaitable<HttpOutcome> Exchange(HttpRequest request, Url url);
  template <class Stream>
  asio::awaitable<HttpOutcome> WriteAndRead(Stream& stream, const HttpRequest& request,
                                            const Url& url, Deadline& deadline);

  BeastHttpOptions options;
  asio::ssl::context tls;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::thread worker;
};

namespace {

// Closing the socket makes the waiting step fail with an ordinary error, so the flag takes
// precedence over the given kind.
HttpError ErrorOf(HttpErrorKind kind, const boost::system::error_code& error,
                  const Deadline& deadline) {
  if (deadline.expired) return HttpError{HttpErrorKind::kTimeout, "no answer in time"};
  return HttpError{kind, error.message()};
}

}  // namespace

template <class Stream>
asio::awaitable<HttpOutcome> BeastHttpTransport::Impl::WriteAndRead(Stream& stream,
                                                                    const HttpRequest& request,
                                                                    const Url& url,
                                                                    Deadline& deadline) {
  boost::system::error_code error;
  http::request<http::string_body> message;
  message.method_string(request.method);
  message.target(url.target);
  message.version(11);
  message.set(http::field::host, url.HostHeader());
  message.set(http::field::user_agent, "broadside");
  // set() replaces a field of the same name: a caller's Host or User-Agent wins over the two
  // above, and of two equal names the last one stays.
  for (const auto& [name, value] : request.headers) message.set(name, value);
  // Comes after the caller's headers so that they cannot keep the connection open.
  message.keep_alive(false);
  message.body() = request.body;
  // An empty POST or PUT still needs Content-Length: 0; an empty GET gets no length.
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
    message.prepare_payload();
  }
  co_await http::async_write(stream, message, asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return ErrorOf(HttpErrorKind::kConnect, error, deadline);

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(request.max_answer_bytes);
  parser.header_limit(static_cast<std::uint32_t>(options.max_header_bytes));
  co_await http::async_read(stream, buffer, parser,
                            asio::redirect_error(asio::use_awaitable, error));
  if (error == http::error::body_limit || error == http::error::header_limit ||
      error == http::error::buffer_overflow) {
    co_return HttpError{HttpErrorKind::kTooLarge, "answer exceeds the allowed size"};
  }
  if (error) {
    // Errors in Beast's HTTP category mean a malformed or incomplete answer; others come from the
    // connection.
    const bool is_http_error =
        error.category() == make_error_code(http::error::body_limit).category();
    co_return ErrorOf(is_http_error ? HttpErrorKind::kProtocol : HttpErrorKind::kConnect, error,
                      deadline);
  }
  HttpResponse response;
  const auto& answer = parser.get();
  response.status = static_cast<int>(answer.result_int());
  for (const auto& field : answer) {
    response.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  response.body = answer.body();
  co_return response;
}

asio::awaitable<HttpOutcome> BeastHttpTransport::Impl::Exchange(HttpRequest request, Url url) {
  auto executor = co_await asio::this_coro::executor;
  // Held by this exchange alone; the deadline's handler may run after the exchange has ended and
  // then finds nothing to cancel.
  struct Connection {
    Connection(asio::any_io_executor executor, asio::ssl::context& tls)
        : resolver(executor), stream(executor, tls), deadline(executor) {}
    tcp::resolver resolver;
    beast::ssl_stream<beast::tcp_stream> stream;
    Deadline deadline;
  };
  auto connection = std::make_shared<Connection>(executor, tls);
  Deadline& deadline = connection->deadline;
  beast::tcp_stream& plain = beast::get_lowest_layer(connection->stream);

  // A zero or negative timeout becomes one millisecond.
  const double seconds = std::max(0.001, request.timeout_seconds);
  deadline.timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds)));
  // Armed before the lookup, so one allowance covers resolving, connecting, the handshake and the
  // answer. The weak pointer keeps the timer from prolonging the connection's life.
  deadline.timer.async_wait(
      [weak = std::weak_ptr<Connection>(connection)](boost::system::error_code error) {
        auto alive = weak.lock();
        // A cancelled timer arrives here with an error and must not mark the exchange as expired.
        if (error || !alive) return;
        alive->deadline.expired = true;
        alive->resolver.cancel();
        beast::get_lowest_layer(alive->stream).socket().close(error);
      });

  // Stops the timer on each way out. It is declared after connection, so it runs while the timer
  // still exists.
  struct CancelOnExit {
    asio::steady_timer& timer;
    ~CancelOnExit() { timer.cancel(); }
  } cancel_on_exit{deadline.timer};

  boost::system::error_code error;
  auto endpoints = co_await connection->resolver.async_resolve(
      url.host, std::to_string(url.port), asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return ErrorOf(HttpErrorKind::kConnect, error, deadline);
  co_await plain.async_connect(endpoints, asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return ErrorOf(HttpErrorKind::kConnect, error, deadline);

  if (!url.secure) co_return co_await WriteAndRead(plain, request, url, deadline);

  auto& secure_stream = connection->stream;
  // Server name for virtual hosts (names only, not addresses), and the certificate must name
  // the host or address we asked for.
  boost::system::error_code not_an_address;
  asio::ip::make_address(url.host, not_an_address);
  if (not_an_address &&
      !SSL_set_tlsext_host_name(secure_stream.native_handle(), url.host.c_str())) {
    co_return HttpError{HttpErrorKind::kTls, "cannot set the server name"};
  }
  secure_stream.set_verify_callback(asio::ssl::host_name_verification(url.host));
  co_await secure_stream.async_handshake(asio::ssl::stream_base::client,
                                         asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return ErrorOf(HttpErrorKind::kTls, error, deadline);
  co_return co_await WriteAndRead(secure_stream, request, url, deadline);
}

BeastHttpTransport::BeastHttpTransport(BeastHttpOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

BeastHttpTransport::~BeastHttpTransport() = default;

void BeastHttpTransport::Start(HttpRequest request, Done done) {
  std::optional<Url> url = ParseUrl(request.url);
  if (!url) {
    done(HttpError{HttpErrorKind::kBadRequest, "not an http:// or https:// address"});
    return;
  }
  if (auto problem = CheckRequest(request)) {
    done(*problem);
    return;
  }
  asio::co_spawn(impl_->io, impl_->Exchange(std::move(request), std::move(*url)),
                 [done = std::move(done)](std::exception_ptr failure, HttpOutcome outcome) {
                   // An exception thrown inside Exchange ends up here instead of escaping from
                   // io.run().
                   if (failure) {
                     done(HttpError{HttpErrorKind::kProtocol, "request failed unexpectedly"});
                     return;
                   }
                   done(std::move(outcome));
                 });
}

}  // namespace bs
