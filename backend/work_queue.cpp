/*
 * A fixed set of threads takes work from one locked queue, oldest first, until Shutdown stops and
 * joins them.
 */
#include "backend/work_queue.h"

namespace bs::backend {

WorkQueue::WorkQueue(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkQueue::~WorkQueue() {
  Shutdown();
}

void WorkQueue::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // A joined thread is no longer joinable, so the destructor can follow an explicit Shutdown.
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void WorkQueue::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    pending_.push_back(std::move(work));
  }
  changed_.notify_one();
}

bool WorkQueue::TryPost(std::function<void()> work, std::size_t limit) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || pending_.size() >= limit) return false;
    pending_.push_back(std::move(work));
  }
  changed_.notify_one();
  return true;
}

void WorkQueue::Run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
      // An empty queue here means stopping is set, so work queued before Shutdown still runs
      // first.
      if (pending_.empty()) return;
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    // Runs without the lock, so slow work holds up neither posts nor the other threads.
    work();
  }
}

}  // namespace bs::backend
