/*
 * Runs BeastHttpTransport against a small loopback server and checks one answered request and
 * several kinds of failure. A test starts a OneShotServer, builds a request from its Url and
 * passes it to Exchange, which turns the transport's callback into a blocking wait; FailureKind
 * then reduces the outcome to the error kind to compare. The server works on its own thread, so
 * what it received is read through request(), which waits for that thread to end.
 */
#include "platform/http/beast_http_transport.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace bs {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A loopback server that takes one connection, reads one request and answers with whatever
// the test's reply function makes of it (an empty reply: keep silent until the client leaves).
class OneShotServer {
 public:
  using Reply = std::function<std::string(const std::string& request)>;

  // Without `read_request` the reply is written as soon as the client connects.
  explicit OneShotServer(Reply reply, bool read_request = true)
      : read_request_(read_request),
        acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
        thread_([this, reply = std::move(reply)] { Serve(reply); }) {}
  // The join waits until the one connection has been served, so a client must have connected by
  // then; otherwise the thread stays in accept and the destructor does not return.
  ~OneShotServer() { thread_.join(); }

  // The acceptor is bound to port 0, which lets the system pick a free port, so the real number
  // has to be read back from it.
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) +
           "://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
  }
  // Joining first means request_ is complete when it is read. The empty thread put in its place
  // keeps thread_ joinable, because the destructor joins again and joining a thread twice throws.
  std::string request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  void Serve(const Reply& reply) {
    boost::system::error_code error;
    tcp::socket socket(io_);
    acceptor_.accept(socket, error);
    if (error) return;
    if (!read_request_) {
      asio::write(socket, asio::buffer(reply({})), error);
      return;
    }
    asio::streambuf buffer;
    // The returned length runs through the blank line, but the buffer may already hold the first
    // bytes of the body, which stay there when the head is consumed.
    std::size_t header_end = asio::read_until(socket, buffer, "\r\n\r\n", error);
    if (error) return;
    std::string head(asio::buffers_begin(buffer.data()),
                     asio::buffers_begin(buffer.data()) + static_cast<long>(header_end));
    buffer.consume(header_end);
    std::size_t length = 0;
    if (auto at = head.find("Content-Length: "); at != std::string::npos) {
      // Skips the 16 characters of "Content-Length: "; stoul stops at the end of the line.
      length = std::stoul(head.substr(at + 16));
    }
    // Reads only what is missing: if 3 bytes of a 7-byte body came with the head, this waits for
    // 4. Asking for all 7 would block.
    if (buffer.size() < length)
      asio::read(socket, buffer, asio::transfer_exactly(length - buffer.size()), error);
    std::string body(asio::buffers_begin(buffer.data()), asio::buffers_end(buffer.data()));
    request_ = head + body;
    std::string answer = reply(request_);
    if (answer.empty()) {
      char byte = 0;
      socket.read_some(asio::buffer(&byte, 1), error);  // until the client gives up
      return;
    }
    asio::write(socket, asio::buffer(answer), error);
  }

  bool read_request_ = true;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::string request_;
  // Declared last so that it starts after the members Serve uses have been constructed.
  std::thread thread_;
};

HttpOutcome Exchange(BeastHttpTransport& transport, HttpRequest request) {
  // The callback shares the promise, so an outcome that comes after the wait was given up still
  // has a promise to fill.
  auto promise = std::make_shared<std::promise<HttpOutcome>>();
  std::future<HttpOutcome> future = promise->get_future();
  transport.Start(std::move(request),
                  [promise](HttpOutcome outcome) { promise->set_value(std::move(outcome)); });
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "no outcome";
    return HttpError{HttpErrorKind::kShutdown, "test gave up"};
  }
  return future.get();
}

HttpErrorKind FailureKind(const HttpOutcome& outcome) {
  EXPECT_TRUE(std::holds_alternative<HttpError>(outcome));
  // An answer yields kShutdown instead of making std::get throw; no test here expects that kind,
  // so the caller's comparison fails as well.
  return std::holds_alternative<HttpError>(outcome) ? std::get<HttpError>(outcome).kind
                                                    : HttpErrorKind::kShutdown;
}

TEST(BeastHttpTransport, PostsTheBodyAndHeadersAndReturnsTheAnswer) {
  OneShotServer server([](const std::string&) {
    return "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n"
           "{\"ok\":true}";
  });
  BeastHttpTransport transport;
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/v1/users?x=1");
  request.headers = {{"X-Api-Key", "k"}};
  request.body = "{\"a\":1}";
  HttpOutcome outcome = Exchange(transport, request);
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome));
  const auto& response = std::get<HttpResponse>(outcome);
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "{\"ok\":true}");
  EXPECT_EQ(response.Header("content-type"), "application/json");
  const std::string seen = server.request();
  EXPECT_EQ(seen.rfind("POST /v1/users?x=1 HTTP/1.1\r\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("X-Api-Key: k\r\n"), std::string::npos);
  EXPECT_NE(seen.find("\r\n\r\n{\"a\":1}"), std::string::npos);
}

TEST(BeastHttpTransport, ServerThatNeverAnswersTimesOut) {
  OneShotServer server([](const std::string&) { return std::string(); });
  BeastHttpTransport transport;
  HttpRequest request;
  request.url = server.Url("/slow");
  // Far below the ten seconds Exchange waits, so the outcome has to be the transport's own
  // timeout.
  request.timeout_seconds = 0.2;
  EXPECT_EQ(FailureKind(Exchange(transport, request)), HttpErrorKind::kTimeout);
}

TEST(BeastHttpTransport, AnswerLongerThanTheLimitIsRefused) {
  OneShotServer server([](const std::string&) {
    return "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'x');
  });
  BeastHttpTransport transport;
  HttpRequest request;
  request.url = server.Url("/big");
  request.max_answer_bytes = 1000;
  EXPECT_EQ(FailureKind(Exchange(transport, request)), HttpErrorKind::kTooLarge);
}

TEST(BeastHttpTransport, AnswerThatIsNotHttpIsAProtocolFailure) {
  OneShotServer server([](const std::string&) { return std::string("SSH-2.0-nope\r\n\r\n"); });
  BeastHttpTransport transport;
  HttpRequest request;
  request.url = server.Url("/");
  EXPECT_EQ(FailureKind(Exchange(transport, request)), HttpErrorKind::kProtocol);
}

TEST(BeastHttpTransport, SecureAddressOnAPlainServerFailsTheHandshake) {
  // The reply goes out without reading, since a TLS client opens with a handshake and not with the
  // HTTP header block that Serve would wait for.
  OneShotServer server([](const std::string&) { return std::string("HTTP/1.1 400 Bad\r\n\r\n"); },
                       false);
  BeastHttpTransport transport;
  HttpRequest request;
  request.url = server.Url("/", "https");
  request.timeout_seconds = 5;
  EXPECT_EQ(FailureKind(Exchange(transport, request)), HttpErrorKind::kTls);
  server.request();
}

TEST(BeastHttpTransport, NoServerIsAConnectFailure) {
  // The system hands out a free port and the inner block closes the acceptor again, which leaves a
  // port number where nothing listens.
  std::uint16_t port = 0;
  {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    port = acceptor.local_endpoint().port();
  }
  BeastHttpTransport transport;
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
  EXPECT_EQ(FailureKind(Exchange(transport, request)), HttpErrorKind::kConnect);
}

TEST(BeastHttpTransport, UnusableRequestsFailWithoutTouchingTheNetwork) {
  BeastHttpTransport transport;
  HttpRequest bad_url;
  bad_url.url = "ftp://127.0.0.1/";
  EXPECT_EQ(FailureKind(Exchange(transport, bad_url)), HttpErrorKind::kBadRequest);
  HttpRequest bad_header;
  bad_header.url = "http://127.0.0.1:1/";
  // The line break inside the value would start a second header line. The URL itself is well
  // formed, so kBadRequest, and not kConnect, shows the header was refused before connecting.
  bad_header.headers = {{"X-Name", "a\r\nX-Injected: 1"}};
  EXPECT_EQ(FailureKind(Exchange(transport, bad_header)), HttpErrorKind::kBadRequest);
}

}  // namespace
}  // namespace bs
