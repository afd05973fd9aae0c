#include "net/rooms/server/write_window.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bs::net::rooms {
namespace {

// A connection's stand-in: writes down when its window ended, and may queue again right then.
struct Writer {
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> on_write;

  void WindowEnded() {
    log.push_back(name);
    if (on_write) on_write();
  }
};

using Window = WriteWindow<std::shared_ptr<Writer>>;

// One I/O thread's window of the given length and the log of its writers.
struct Thread {
  explicit Thread(std::chrono::milliseconds length) : window(io.get_executor(), length) {}

  std::shared_ptr<Writer> NewWriter(const std::string& name, std::function<void()> on_write = {}) {
    return std::make_shared<Writer>(Writer{name, log, std::move(on_write)});
  }

  boost::asio::io_context io;
  Window window;
  std::vector<std::string> log;
};

TEST(WriteWindow, WritersOfOneWindowWriteTogetherInTheOrderTheyCameOnceItEnds) {
  for (auto length : {std::chrono::milliseconds(0), std::chrono::milliseconds(200)}) {
    SCOPED_TRACE(length.count());
    Thread thread(length);
    thread.window.Add(thread.NewWriter("b"));
    thread.window.Add(thread.NewWriter("a"));
    // Nothing is written while the adding thread is still busy.
    EXPECT_TRUE(thread.log.empty());
    thread.io.run();
    EXPECT_EQ(thread.log, (std::vector<std::string>{"b", "a"}));
  }
}

TEST(WriteWindow, AWriterQueuedWhileTheOthersWriteWaitsForTheNextWindow) {
  for (auto length : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
    SCOPED_TRACE(length.count());
    Thread thread(length);
    auto late = thread.NewWriter("late");
    thread.window.Add(thread.NewWriter("a", [&] {
      thread.log.push_back("a queues again");
      thread.window.Add(late);
    }));
    thread.window.Add(thread.NewWriter("b"));
    // The first window ends with a and b; the late writer's window ends after both.
    thread.io.run_one();
    EXPECT_EQ(thread.log, (std::vector<std::string>{"a", "a queues again", "b"}));
    thread.io.run();
    EXPECT_EQ(thread.log, (std::vector<std::string>{"a", "a queues again", "b", "late"}));
  }
}

}  // namespace
}  // namespace bs::net::rooms
