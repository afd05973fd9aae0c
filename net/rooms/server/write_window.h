#pragma once
// The connections of one I/O thread that have bytes waiting start their writes together at the
// end of a short window. At the battle's traffic a connection hears about a dozen frames a
// second from the others of its room, and each write costs a system call and a wake-up of the
// reader; frames that arrive for it within the window go out in one write instead. The window
// adds at most its own length to a frame's way; with a window of 0 the writes start as soon as
// the handlers already waiting on the thread have run. Single-threaded, like the I/O thread it
// serves; the writers wait in the order they came.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>
#include <chrono>
#include <utility>
#include <vector>

namespace bs::net::rooms {

// Writer: a pointer-like handle whose WindowEnded() starts the connection's write.
template <typename Writer>
class WriteWindow {
 public:
  WriteWindow(boost::asio::any_io_executor executor, std::chrono::microseconds window)
      : executor_(executor), timer_(executor), window_(window) {}

  // The writer's write starts when the current window ends (one opens when none is open).
  void Add(Writer writer) {
    waiting_.push_back(std::move(writer));
    if (open_) return;
    open_ = true;
    if (window_.count() == 0) {
      boost::asio::post(executor_, [this] { End(); });
      return;
    }
    timer_.expires_after(window_);
    timer_.async_wait([this](boost::system::error_code ec) {
      if (!ec) End();
    });
  }

 private:
  // A writer added while the others write waits for the next window.
  void End() {
    open_ = false;
    ending_.swap(waiting_);
    for (Writer& writer : ending_) writer->WindowEnded();
    ending_.clear();
  }

  boost::asio::any_io_executor executor_;
  boost::asio::steady_timer timer_;
  std::chrono::microseconds window_;
  std::vector<Writer> waiting_;
  std::vector<Writer> ending_;
  bool open_ = false;
};

}  // namespace bs::net::rooms
