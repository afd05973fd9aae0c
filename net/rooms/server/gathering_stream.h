#pragma once
// The stream under a connection's WebSocket: every message queued for the client since the last
// write goes out in one socket write. The session appends whole binary messages, framed here as
// a server's WebSocket frames (final, unmasked), and starts the write; the WebSocket layer's own
// writes (the upgrade answer, pongs, the close frame) are appended after whatever waits before
// them and complete once they are written, so the byte order on the wire is the order of the
// appends. Single-threaded, like the socket it wraps. The two buffers are kept, so a connection
// in steady traffic writes without allocating.

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace bs::net::rooms {

template <typename Next>
class GatheringStream {
 public:
  using next_layer_type = Next;
  using executor_type = typename Next::executor_type;

  template <typename... Args>
  explicit GatheringStream(Args&&... args) : next_(std::forward<Args>(args)...) {}

  Next& next_layer() { return next_; }
  const Next& next_layer() const { return next_; }
  executor_type get_executor() { return next_.get_executor(); }

  // Called whenever bytes wait and no write is going: the owner starts one soon (after the
  // rest of what it is doing, so that more can join it).
  void OnBytesWaiting(std::function<void()> wake) { wake_ = std::move(wake); }

  // One binary WebSocket message carrying the payload.
  void AppendMessage(std::span<const std::uint8_t> payload) {
    const std::size_t n = payload.size();
    std::uint8_t header[10];
    std::size_t header_size = 2;
    header[0] = 0x82;  // final frame, binary
    if (n < 126) {
      header[1] = static_cast<std::uint8_t>(n);
    } else if (n <= 0xFFFF) {
      header[1] = 126;
      header[2] = static_cast<std::uint8_t>(n >> 8);
      header[3] = static_cast<std::uint8_t>(n);
      header_size = 4;
    } else {
      header[1] = 127;
      for (int i = 0; i < 8; ++i) {
        header[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(n) >> (56 - 8 * i));
      }
      header_size = 10;
    }
    pending_.insert(pending_.end(), header, header + header_size);
    pending_.insert(pending_.end(), payload.begin(), payload.end());
    appended_ += header_size + n;
    Waiting();
  }

  // Bytes appended and not yet written, those of the write in flight included.
  std::size_t queued_bytes() const { return pending_.size() + in_flight_.size(); }
  bool writing() const { return writing_; }

  // Writes everything appended so far in one go and calls done with the outcome. Nothing
  // happens while a write is already going or nothing waits.
  template <typename Done>
  void WritePending(Done done) {
    if (writing_ || pending_.empty()) return;
    writing_ = true;
    in_flight_.swap(pending_);
    boost::asio::async_write(
        next_, boost::asio::buffer(in_flight_),
        [this, done = std::move(done)](boost::beast::error_code ec, std::size_t n) mutable {
          writing_ = false;
          written_ += n;
          in_flight_.clear();
          if (ec) failure_ = ec;
          CompleteWritten();
          done(ec);
        });
  }

  template <typename Buffers, typename Token>
  auto async_read_some(const Buffers& buffers, Token&& token) {
    return next_.async_read_some(buffers, std::forward<Token>(token));
  }

  // The WebSocket layer's own writes: queued behind the messages, done once on the wire.
  template <typename Buffers, typename Token>
  auto async_write_some(const Buffers& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::beast::error_code, std::size_t)>(
        [this](auto handler, const Buffers& bytes) {
          const std::size_t n = boost::asio::buffer_size(bytes);
          if (failure_) {
            Finish(std::move(handler), failure_, 0);
            return;
          }
          const std::size_t at = pending_.size();
          pending_.resize(at + n);
          boost::asio::buffer_copy(boost::asio::buffer(pending_.data() + at, n), bytes);
          appended_ += n;
          waiting_writes_.push_back({appended_, n, std::move(handler)});
          Waiting();
        },
        token, buffers);
  }

 private:
  using Handler = boost::asio::any_completion_handler<void(boost::beast::error_code, std::size_t)>;
  struct WaitingWrite {
    std::uint64_t ends_at;  // the byte count after it, counted from the first append
    std::size_t size;
    Handler handler;
  };

  template <typename H>
  void Finish(H&& handler, boost::beast::error_code ec, std::size_t n) {
    boost::asio::post(next_.get_executor(),
                      boost::beast::bind_front_handler(std::forward<H>(handler), ec, n));
  }

  void CompleteWritten() {
    while (!waiting_writes_.empty() && (failure_ || waiting_writes_.front().ends_at <= written_)) {
      WaitingWrite w = std::move(waiting_writes_.front());
      waiting_writes_.pop_front();
      Finish(std::move(w.handler), failure_, failure_ ? 0 : w.size);
    }
  }

  void Waiting() {
    if (!writing_ && wake_) wake_();
  }

  Next next_;
  std::vector<std::uint8_t> pending_;
  std::vector<std::uint8_t> in_flight_;
  std::deque<WaitingWrite> waiting_writes_;
  std::function<void()> wake_;
  std::uint64_t appended_ = 0;
  std::uint64_t written_ = 0;
  boost::beast::error_code failure_;
  bool writing_ = false;
};

// Closing the WebSocket tears down the stream beneath.
template <typename Next>
void teardown(boost::beast::role_type role, GatheringStream<Next>& stream,
              boost::beast::error_code& ec) {
  using boost::beast::websocket::teardown;
  teardown(role, stream.next_layer(), ec);
}

template <typename Next, typename TeardownHandler>
void async_teardown(boost::beast::role_type role, GatheringStream<Next>& stream,
                    TeardownHandler&& handler) {
  using boost::beast::websocket::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<TeardownHandler>(handler));
}

}  // namespace bs::net::rooms
