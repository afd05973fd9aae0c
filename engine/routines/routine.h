#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routines/coroutine_compat.h"

namespace bs {

class RoutineScheduler;
struct RoutineTask;

// What a suspended routine waits for; the scheduler resumes it when that comes.
struct RoutineWait {
  enum class Kind { kNone, kSeconds, kRealtime, kFrame, kFixedStep, kUntil, kRoutine };
  Kind kind = Kind::kNone;
  double seconds = 0.0;  // for kSeconds and kRealtime, relative to the moment of suspension
  std::function<bool()> predicate;
  std::uint64_t routine_id = 0;
};

// A routine: a coroutine that a component runs over several frames. Write it as a member
// function returning Routine and start it with Component::StartRoutine; it runs until its first
// co_await at once. A Routine that is never started destroys its frame unrun.
//   Routine Reload() { co_await WaitSeconds{2.5f}; ready_ = true; }
// Take parameters by value: a routine outlives the call that made it (and a capturing lambda
// object, so lambdas used as routines must not capture).
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineTask* task = nullptr;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }

  // Awaiting a routine inside another starts it for the same component and waits for its end.
  struct Awaiter {
    Routine& child;
    std::uint64_t child_id = 0;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{*this}; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

// A started routine: wait for it with co_await (the waiter goes on when it ends or is stopped),
// stop it with Component::StopRoutine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
  std::uint64_t id() const { return id_; }
  bool running() const;

  bool await_ready() const { return !running(); }
  void await_suspend(Routine::Handle waiter) const {
    waiter.promise().wait = {RoutineWait::Kind::kRoutine, 0.0, {}, id_};
  }
  void await_resume() const noexcept {}

 private:
  RoutineScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

namespace routine_detail {
inline void Wait(Routine::Handle h, RoutineWait::Kind kind, double seconds = 0.0) {
  RoutineWait& wait = h.promise().wait;
  wait.kind = kind;
  wait.seconds = seconds;
  if (wait.predicate) wait.predicate = nullptr;
}
}  // namespace routine_detail

// Resumes after this many seconds of scaled time (never in the same frame; paused at scale 0).
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Wait(h, RoutineWait::Kind::kSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes after this many seconds of the World's unscaled clock (runs on during a pause).
struct WaitSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Wait(h, RoutineWait::Kind::kRealtime, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Wait(h, RoutineWait::Kind::kFrame);
  }
  void await_resume() const noexcept {}
};

// Resumes after the next fixed step (after physics has run).
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Wait(h, RoutineWait::Kind::kFixedStep);
  }
  void await_resume() const noexcept {}
};

// Goes on at once when the condition holds, else in the first later frame where it holds.
// With g++ 12, a capturing lambda written inside the co_await expression is destroyed twice;
// name the awaiter first: `WaitUntil loaded{[state] { return state->ready; }}; co_await loaded;`
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = {RoutineWait::Kind::kUntil, 0.0, std::move(predicate), 0};
  }
  void await_resume() const noexcept {}
};

}  // namespace bs
