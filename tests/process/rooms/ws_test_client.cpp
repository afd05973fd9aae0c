/*
 * Gives tests a WebSocket client with blocking calls and time limits, built on Beast's
 * asynchronous operations. Each call starts one operation and lets RunFor drive the client's own
 * io_context until its handler has run or the time is up; nothing runs between calls. Impl holds a
 * plain or a TLS stream and picks the right one through OnStream. Sending and receiving work only
 * after a complete handshake and until the client is marked closed. HttpGet and SendRawTcp stand
 * apart and open a connection of their own for each call.
 */
#include "tests/process/rooms/ws_test_client.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <variant>

namespace bs::net::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Runs the context until the operation flagged done, or cancels it at the deadline.
template <typename Ws>
bool RunFor(asio::io_context& ioc, Ws& ws, bool& done, double timeout_s) {
  // A context that ran out of work stays stopped, and run_for would return at once without this.
  // run_for also returns early when the operation finishes, so the timeout is only an upper bound.
  ioc.restart();
  ioc.run_for(std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(timeout_s)));
  if (!done) {
    // The handler refers to the caller's local variables, so a cancelled operation must still
    // deliver it before the caller returns; the second run does that. It sets done as well, so
    // true means that the handler ran, not that the operation succeeded: callers must also check
    // their error code.
    beast::get_lowest_layer(ws).cancel();
    ioc.restart();
    ioc.run_for(std::chrono::milliseconds(500));
  }
  return done;
}

}  // namespace

// Keeps Boost types out of the public class. Setup errors end up in error_ with connected_ still
// false, so the constructor need not throw for them.
class WsTestClient::Impl {
 public:
  // Runs f on whichever stream this client has (none when setting it up failed).
  template <typename F>
  auto OnStream(F&& f) {
    using R = decltype(f(std::declval<PlainWs&>()));
    if (auto* plain = std::get_if<PlainWs>(&ws_)) return f(*plain);
    if (auto* tls = std::get_if<TlsWs>(&ws_)) return f(*tls);
    if constexpr (!std::is_void_v<R>) return R{};
  }

  Impl(int port, const Options& options) : ssl_(asio::ssl::context::tls_client) {
    if (options.tls) {
      // Without this the client would accept whatever certificate the server shows.
      ssl_.set_verify_mode(asio::ssl::verify_peer);
      beast::error_code ec;
      ssl_.load_verify_file(options.ca_file, ec);
      if (ec) {
        error_ = "cannot load " + options.ca_file;
        return;
      }
      ws_.emplace<TlsWs>(ioc_, ssl_);
    } else {
      ws_.emplace<PlainWs>(ioc_);
    }
    OnStream([&](auto& ws) { Connect(ws, port, options); });
  }

  // Goes through bind, TCP connect, TLS if used, and the WebSocket handshake. A failing stage
  // names itself in error_ and returns, and connected_ is set only after the last one.
  template <typename Ws>
  void Connect(Ws& ws, int port, const Options& options) {
    bool done = false;
    beast::error_code result;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(port));
    auto& socket = beast::get_lowest_layer(ws).socket();
    socket.open(tcp::v4(), result);
    // Set before connecting, because TCP settles its window scaling during the connection
    // handshake. A small buffer makes a client that does not read fill up sooner.
    if (options.receive_buffer_bytes > 0) {
      socket.set_option(asio::socket_base::receive_buffer_size(options.receive_buffer_bytes),
                        result);
    }
    // Port 0 lets the system choose the port; only the address matters, so a test can appear to
    // come from another one.
    socket.bind(tcp::endpoint(asio::ip::make_address(options.source_address), 0), result);
    if (result) {
      error_ = "bind to " + options.source_address + ": " + result.message();
      return;
    }
    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
    beast::get_lowest_layer(ws).async_connect(endpoint, [&](beast::error_code ec) {
      result = ec;
      done = true;
    });
    if (!RunFor(ioc_, ws, done, 5) || result) {
      error_ = "connect: " + result.message();
      return;
    }
    // Small frames go out at once instead of waiting to be merged with later ones.
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), result);
    // The plain stream has no TLS layer beneath it, so this part must not even be compiled for it.
    if constexpr (std::is_same_v<Ws, TlsWs>) {
      done = false;
      // Sends the server name in the handshake; the next line checks the certificate against the
      // same name, not against the address.
      SSL_set_tlsext_host_name(ws.next_layer().native_handle(), "localhost");
      ws.next_layer().set_verify_callback(asio::ssl::host_name_verification("localhost"));
      ws.next_layer().async_handshake(asio::ssl::stream_base::client, [&](beast::error_code ec) {
        result = ec;
        done = true;
      });
      if (!RunFor(ioc_, ws, done, 5) || result) {
        error_ = "tls handshake: " + result.message();
        return;
      }
    }
    // The 5 s limit set before connecting would otherwise stay armed and cut off later reads; from
    // here RunFor sets the limits.
    beast::get_lowest_layer(ws).expires_never();
    done = false;
    // Beast sends text frames unless told otherwise, and the encoded messages are binary.
    ws.binary(true);
    // An empty origin leaves the header out altogether. The decorator holds a copy because the
    // stream keeps it.
    if (!options.origin.empty()) {
      ws.set_option(websocket::stream_base::decorator([origin = options.origin](auto& request) {
        request.set(beast::http::field::origin, origin);
      }));
    }
    ws.async_handshake("localhost", "/", [&](beast::error_code ec) {
      result = ec;
      done = true;
    });
    if (!RunFor(ioc_, ws, done, 5) || result) {
      error_ = "websocket handshake: " + result.message();
      return;
    }
    connected_ = true;
  }

  // Sends the bytes as one message. True means that the local side wrote them, not that the server
  // has read or accepted them.
  bool SendRaw(std::span<const std::uint8_t> frame) {
    if (!connected_ || closed_) return false;
    return OnStream([&](auto& ws) {
      bool done = false;
      beast::error_code result;
      ws.async_write(asio::buffer(frame.data(), frame.size()),
                     [&](beast::error_code ec, std::size_t) {
                       result = ec;
                       done = true;
                     });
      return RunFor(ioc_, ws, done, 5) && !result;
    });
  }

  // Returns nothing on a close, an error, a time-out or a message that does not decode. On an open
  // client, only the last leaves closed() false, so a caller can tell them apart.
  std::optional<wire::Message> Receive(double timeout_s) {
    if (!connected_ || closed_) return std::nullopt;
    return OnStream([&](auto& ws) -> std::optional<wire::Message> {
      bool done = false;
      beast::error_code result;
      // async_read appends to the buffer, so the previous message has to go first.
      buffer_.clear();
      ws.async_read(buffer_, [&](beast::error_code ec, std::size_t) {
        result = ec;
        done = true;
      });
      if (!RunFor(ioc_, ws, done, timeout_s)) {
        // A cancelled read leaves the stream unusable; the test sees it as closed.
        closed_ = true;
        return std::nullopt;
      }
      if (result) {
        closed_ = true;
        // Filled from the server's close frame. If the connection broke without one, the reason is
        // empty and the code 0.
        close_reason_ = std::string(ws.reason().reason.data(), ws.reason().reason.size());
        close_code_ = ws.reason().code;
        return std::nullopt;
      }
      auto data = buffer_.cdata();
      wire::DecodeResult r =
          wire::Decode(std::span(static_cast<const std::uint8_t*>(data.data()), data.size()));
      if (!wire::Ok(r)) return std::nullopt;
      return std::get<wire::Message>(std::move(r));
    });
  }

  void Kill() {
    OnStream([&](auto& ws) {
      auto& socket = beast::get_lowest_layer(ws).socket();
      beast::error_code ignored;
      // Zero linger makes the close below reset the connection, with no WebSocket close frame, so
      // the server sees an abrupt loss.
      socket.set_option(asio::socket_base::linger(true, 0), ignored);
      socket.close(ignored);
    });
    closed_ = true;
  }

  // Declared before the stream so that it is destroyed after it, as the stream uses the context to
  // the end.
  asio::io_context ioc_;
  asio::ssl::context ssl_;
  std::variant<std::monostate, PlainWs, TlsWs> ws_;
  beast::flat_buffer buffer_;
  bool connected_ = false;
  bool closed_ = false;
  std::string error_;
  std::string close_reason_;
  int close_code_ = 0;
};

WsTestClient::WsTestClient(int port, const Options& options)
    : impl_(std::make_unique<Impl>(port, options)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
WsTestClient::~WsTestClient() = default;

bool WsTestClient::ok() const {
  return impl_->connected_;
}
const std::string& WsTestClient::error() const {
  return impl_->error_;
}
bool WsTestClient::Send(const wire::Message& message) {
  return SendRaw(wire::Encode(message));
}
bool WsTestClient::SendRaw(std::span<const std::uint8_t> frame) {
  return impl_->SendRaw(frame);
}
std::optional<wire::Message> WsTestClient::Receive(double timeout_s) {
  return impl_->Receive(timeout_s);
}
bool WsTestClient::closed() const {
  return impl_->closed_;
}
const std::string& WsTestClient::close_reason() const {
  return impl_->close_reason_;
}
int WsTestClient::close_code() const {
  return impl_->close_code_;
}
void WsTestClient::Kill() {
  impl_->Kill();
}

// True only once the server has admitted the client to the lobby. A failed send skips the wait.
bool WsTestClient::Hello(const std::string& version, const std::string& name) {
  return Send(wire::Hello{wire::kProtocolVersion, version, name}) &&
         Await<wire::LobbyJoined>().has_value();
}

// Makes one GET on a fresh connection. Exceptions are caught and reported as status 0, which no
// real answer carries, so callers need only compare the status.
HttpAnswer HttpGet(int port, const std::string& target, const std::string& source_address) {
  HttpAnswer answer;
  try {
    asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.socket().open(tcp::v4());
    stream.socket().bind(tcp::endpoint(asio::ip::make_address(source_address), 0));
    stream.expires_after(std::chrono::seconds(5));
    stream.connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(port)));
    // The 11 stands for HTTP/1.1, which requires the Host header set below.
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, "localhost");
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    answer.status = static_cast<int>(response.result_int());
    answer.body = response.body();
  } catch (const std::exception&) {
    answer.status = 0;
  }
  return answer;
}

// Writes the bytes without any handshake and closes without reading an answer; true says only that
// connecting and writing worked.
bool SendRawTcp(int port, const std::string& bytes) {
  try {
    asio::io_context ioc;
    tcp::socket socket(ioc);
    socket.connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(port)));
    asio::write(socket, asio::buffer(bytes));
    socket.close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace bs::net::rooms
