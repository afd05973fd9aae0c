/*
 * Drives GatheringStream over real loopback sockets, with server, client and handlers on one
 * io_context run by the test's own thread. Messages go into the stream's queue through
 * AppendMessage, the websocket layer's own bytes through async_write_some, and WritePending sends
 * what is queued. The first two tests compare the raw bytes that reach a plain TCP client. The
 * last puts Beast websocket streams on both ends, so that a real client has to parse the result.
 */
#include "net/rooms/server/gathering_stream.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace bs::net::rooms {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Bytes = std::vector<std::uint8_t>;

// A connected pair of loopback sockets: the server's side under a gathering stream.
struct Connected {
  // Declared before the streams because they are built from it and must be destroyed first.
  asio::io_context io;
  GatheringStream<beast::tcp_stream> server{io};
  tcp::socket client{io};
  int writes = 0;

  Connected() {
    // Port 0 lets the system choose a free port. The blocking connect completes against the
    // listening socket before accept is called, so one thread can play both sides.
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    client.connect(acceptor.local_endpoint());
    server.next_layer().socket() = acceptor.accept();
  }

  // Returns once the io_context has no work left, so completions have run by then. Without
  // restart() a later run() would return at once.
  void WriteAll() {
    server.WritePending([this](beast::error_code ec) {
      EXPECT_FALSE(ec) << ec.message();
      ++writes;
    });
    io.run();
    io.restart();
  }

  // Blocks until exactly n bytes have come, so asking for more than was written hangs the test
  // instead of failing it.
  Bytes Read(std::size_t n) {
    Bytes bytes(n);
    asio::read(client, asio::buffer(bytes));
    return bytes;
  }
};

// Bytes count up from the seed and wrap after 255, so payloads with different seeds differ from
// their first byte on.
Bytes Payload(std::size_t n, std::uint8_t seed) {
  Bytes p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(seed + i);
  return p;
}

TEST(GatheringStream, QueuedMessagesLeaveInOneWriteAsBinaryWebSocketFrames) {
  struct Case {
    std::size_t size;
    Bytes header;
  };
  // The sizes sit on both sides of each change in length form: up to 125 in the second byte
  // itself, then 126 and two bytes, then 127 and eight bytes, high byte first. 65536 is 0x10000,
  // so its 1 is the sixth of the eight bytes.
  const std::vector<Case> cases = {
      {0, {0x82, 0}},
      {125, {0x82, 125}},
      {126, {0x82, 126, 0, 126}},
      {65535, {0x82, 126, 0xFF, 0xFF}},
      {65536, {0x82, 127, 0, 0, 0, 0, 0, 1, 0, 0}},
  };
  Connected c;
  Bytes expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Bytes payload = Payload(cases[i].size, static_cast<std::uint8_t>(i));
    c.server.AppendMessage(payload);
    expected.insert(expected.end(), cases[i].header.begin(), cases[i].header.end());
    expected.insert(expected.end(), payload.begin(), payload.end());
  }
  // Headers count as queued bytes too: 2 + 127 + 130 + 65539 + 65546 = 131344.
  EXPECT_EQ(c.server.queued_bytes(), expected.size());
  c.WriteAll();
  EXPECT_EQ(c.writes, 1);
  EXPECT_EQ(c.server.queued_bytes(), 0u);
  EXPECT_EQ(c.Read(expected.size()), expected);
}

TEST(GatheringStream, TheWebSocketLayersOwnWriteWaitsItsTurnAndEndsOnceWritten) {
  Connected c;
  int wakes = 0;
  c.server.OnBytesWaiting([&] { ++wakes; });
  std::size_t own_written = 0;
  bool own_done = false;
  c.server.AppendMessage(Bytes{1, 2, 3});
  const std::string own = "pong";
  // The buffer only refers to the string, so `own` has to outlive the completion handler, which
  // runs in WriteAll below.
  c.server.async_write_some(asio::buffer(own), [&](beast::error_code ec, std::size_t n) {
    EXPECT_FALSE(ec);
    own_written = n;
    own_done = true;
  });
  c.server.AppendMessage(Bytes{4});
  // Runs whatever is ready without waiting, so a completion reported too early would show here.
  c.io.poll();
  c.io.restart();
  EXPECT_FALSE(own_done) << "nothing was written yet";
  // Two appended messages and the layer's own write make one wake each.
  EXPECT_EQ(wakes, 3);
  c.WriteAll();
  EXPECT_TRUE(own_done);
  EXPECT_EQ(own_written, own.size());
  // The layer's bytes pass through without a header between the two frames: 2 + 3 bytes, the bare
  // 4, then 2 + 1.
  EXPECT_EQ(c.Read(5 + 4 + 3), (Bytes{0x82, 3, 1, 2, 3, 'p', 'o', 'n', 'g', 0x82, 1, 4}));
}

TEST(GatheringStream, AWebSocketClientReadsTheGatheredMessagesInOrderAndTheClose) {
  asio::io_context io;
  tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  websocket::stream<beast::tcp_stream> client(io);
  websocket::stream<GatheringStream<beast::tcp_stream>> server(io);
  // Folds several wakes into one posted write. It is cleared before write() so that bytes queued
  // from then on can post another.
  bool write_posted = false;
  auto write = [&] {
    server.next_layer().WritePending([](beast::error_code ec) { EXPECT_FALSE(ec); });
  };
  // Each write starts once the current handler is done, as the session does it.
  server.next_layer().OnBytesWaiting([&] {
    if (write_posted) return;
    write_posted = true;
    asio::post(io, [&] {
      write_posted = false;
      write();
    });
  });
  acceptor.async_accept([&](beast::error_code ec, tcp::socket socket) {
    ASSERT_FALSE(ec);
    // The accepted socket goes in under both layers and must be there before the websocket
    // handshake starts on it.
    beast::get_lowest_layer(server).socket() = std::move(socket);
    server.async_accept([&](beast::error_code accept_ec) {
      ASSERT_FALSE(accept_ec);
      // The messages skip the websocket layer and enter the gathering stream directly, while the
      // close frame comes down through that layer. Only the shared queue keeps the close behind
      // all three.
      for (std::uint8_t i = 0; i < 3; ++i) server.next_layer().AppendMessage(Bytes(200, i));
      server.async_close(websocket::close_code::going_away, [](beast::error_code) {});
    });
  });
  std::vector<Bytes> received;
  std::string close_reason;
  beast::flat_buffer buffer;
  // Starts itself again after each message and stops at the first error, which is how the server's
  // close arrives. It is a local that the pending handlers refer to, so it must live until
  // io.run() returns.
  std::function<void()> read = [&] {
    client.async_read(buffer, [&](beast::error_code ec, std::size_t) {
      if (ec) {
        close_reason = std::to_string(client.reason().code);
        return;
      }
      const auto* data = static_cast<const std::uint8_t*>(buffer.cdata().data());
      received.emplace_back(data, data + buffer.size());
      // async_read appends to the buffer, so without this the next message would begin with the
      // bytes of the last.
      buffer.consume(buffer.size());
      read();
    });
  };
  beast::get_lowest_layer(client).async_connect(
      acceptor.local_endpoint(), [&](beast::error_code ec) {
        ASSERT_FALSE(ec);
        client.async_handshake("127.0.0.1", "/", [&](beast::error_code h) {
          ASSERT_FALSE(h);
          read();
        });
      });
  io.run();
  ASSERT_EQ(received.size(), 3u);
  for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(received[i], Bytes(200, i));
  EXPECT_EQ(close_reason, std::to_string(static_cast<int>(websocket::close_code::going_away)));
}

}  // namespace
}  // namespace bs::net::rooms
