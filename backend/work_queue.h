#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bs::backend {

// A few threads for slow work (password hashing) so that it never holds up the threads that
// answer scoreboard requests.
class WorkQueue {
 public:
  explicit WorkQueue(int threads);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Post(std::function<void()> work);
  // Queues the work unless `limit` pieces are already waiting; false when refused.
  bool TryPost(std::function<void()> work, std::size_t limit);
  // Runs what is queued and ends the threads; later posts are dropped.
  void Shutdown();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> pending_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bs::backend
