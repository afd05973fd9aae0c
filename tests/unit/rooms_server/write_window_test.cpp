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

TEST(WriteWindow, WritersOfOneWindowWriteTogetherInTheOrderTheyCameOnceItEnds) {
  for (auto length : {std::chrono::milliseconds(0), std::chrono::milliseconds(200)}) {
    SCOPED_TRACE(length.count());
    boost::asio::io_context io;
    Window window(io.get_executor(), length);
    std::vector<std::string> log;
    auto a = std::make_shared<Writer>(Writer{"a", log, {}});
    auto b = std::make_shared<Writer>(Writer{"b", log, {}});
    window.Add(b);
    window.Add(a);
    // Nothing is written while the adding thread is still busy.
    EXPECT_TRUE(log.empty());
    io.run();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  }
}

TEST(WriteWindow, AWriterQueuedWhileTheOthersWriteWaitsForTheNextWindow) {
  for (auto length : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
    SCOPED_TRACE(length.count());
    boost::asio::io_context io;
    Window window(io.get_executor(), length);
    std::vector<std::string> log;
    auto late = std::make_shared<Writer>(Writer{"late", log, {}});
    auto b = std::make_shared<Writer>(Writer{"b", log, {}});
    auto a = std::make_shared<Writer>(Writer{"a", log, [&] {
                                               log.push_back("a queues again");
                                               window.Add(late);
                                             }});
    window.Add(a);
    window.Add(b);
    // The first window ends with a and b; the late writer's window ends after both.
    io.run_one();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a queues again", "b"}));
    io.run();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a queues again", "b", "late"}));
  }
}

}  // namespace
}  // namespace bs::net::rooms
