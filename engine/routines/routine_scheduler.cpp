/*
 * Drives coroutines: Start moves one into a task and runs its first slice, and RunSlice resumes a
 * frame, then either records its new wait or ends it. ResumeFrame and ResumeFixedStep walk tasks_
 * and let Due choose which routines continue. Kill destroys a frame and its map entries but leaves
 * the emptied task in tasks_. Compact frees those tasks only when depth_ is back at 0, so loops
 * and references stay valid while routines start or stop others.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace bs {

// The handle holds only an id, so it may outlive its task: the lookup then fails and this is
// false. The scheduler itself must still exist.
bool RoutineHandle::running() const {
  return scheduler_ != nullptr && scheduler_->IsRunning(id_);
}

// The child runs its first slice inside Start, under the parent's owner. If it ends there,
// returning false lets the parent go on without suspending; otherwise the parent waits on the
// child's id.
bool Routine::Awaiter::await_suspend(Handle parent) {
  RoutineTask* task = parent.promise().task;
  RoutineHandle started = task->scheduler->Start(task->owner, std::string(), std::move(child));
  if (!started.running()) return false;
  parent.promise().wait = {RoutineWait::Kind::kRoutine, 0.0, {}, started.id()};
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  // Release gave the scheduler ownership of the frames, so those still suspended must be destroyed
  // by hand; ended tasks have a null handle.
  for (auto& task : tasks_) {
    if (task->handle) task->handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(const void* owner, std::string name, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->scheduler = this;
  task->id = next_id_++;
  task->owner = owner;
  task->name = std::move(name);
  task->handle = routine.Release();
  task->handle.promise().task = task.get();
  RoutineTask& ref = *task;
  // The maps and the promise keep raw pointers to the task. They stay good when tasks_ grows,
  // because the vector holds unique_ptrs and the task itself does not move.
  by_id_[ref.id] = &ref;
  by_owner_[owner].push_back(&ref);
  tasks_.push_back(std::move(task));
  std::uint64_t id = ref.id;
  // A raised depth_ keeps a Start nested in this slice from compacting while the outer call still
  // uses its task.
  ++depth_;
  RunSlice(ref);
  --depth_;
  if (depth_ == 0) Compact();
  return {this, id};
}

void RoutineScheduler::Kill(RoutineTask& task) {
  if (!task.handle) return;
  if (task.running) {
    // Its frame is on the stack: end it when it next suspends.
    task.stop_requested = true;
    return;
  }
  task.handle.destroy();
  // A null handle marks the task as dead: passes skip it, a second Kill does nothing, and Compact
  // removes it.
  task.handle = nullptr;
  by_id_.erase(task.id);
  auto owned = by_owner_.find(task.owner);
  if (owned != by_owner_.end()) {
    auto& list = owned->second;
    list.erase(std::remove(list.begin(), list.end(), &task), list.end());
    if (list.empty()) by_owner_.erase(owned);
  }
  ++dead_;
}

// Routines waiting on the stopped one are not resumed here; the next ResumeFrame finds its id gone
// and lets them continue.
void RoutineScheduler::Stop(std::uint64_t id) {
  auto it = by_id_.find(id);
  if (it != by_id_.end()) Kill(*it->second);
}

void RoutineScheduler::Stop(const void* owner, std::string_view name) {
  auto owned = by_owner_.find(owner);
  if (owned == by_owner_.end()) return;
  std::vector<RoutineTask*> tasks = owned->second;  // Kill edits the list
  for (RoutineTask* task : tasks) {
    if (task->name == name) Kill(*task);
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  auto owned = by_owner_.find(owner);
  if (owned == by_owner_.end()) return;
  // Copied because Kill erases from this list and, with the last routine, removes the owner's map
  // entry.
  std::vector<RoutineTask*> tasks = owned->second;
  for (RoutineTask* task : tasks) Kill(*task);
}

std::size_t RoutineScheduler::CountFor(const void* owner) const {
  auto owned = by_owner_.find(owner);
  if (owned == by_owner_.end()) return 0;
  std::size_t n = 0;
  // A routine stopped during its own slice is still in the list until it suspends, but no longer
  // counts: three routines with one such stop give 2.
  for (const RoutineTask* task : owned->second) n += task->stop_requested ? 0 : 1;
  return n;
}

void RoutineScheduler::RunSlice(RoutineTask& task) {
  task.running = true;
  task.handle.resume();
  // Cleared before the Kill below, which would otherwise only set stop_requested again and leave
  // the frame alive.
  task.running = false;
  Routine::promise_type& promise = task.handle.promise();
  if (promise.error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    log_.Error("routine " + (task.name.empty() ? std::string("(unnamed)") : task.name) +
               " failed: " + what);
  }
  if (task.handle.done() || task.stop_requested) {
    std::uint64_t id = task.id;
    task.stop_requested = false;
    // Kill comes first so that IsRunning(id) is already false when the waiters run. The promise
    // reference is dead from here on.
    Kill(task);
    ResumeWaitersOf(id);
    return;
  }
  task.suspended_frame = time_.frameCount();
  task.suspended_fixed_step = fixed_steps_;
  const RoutineWait& wait = promise.wait;
  task.wait_kind = wait.kind;
  if (wait.kind == RoutineWait::Kind::kSeconds) {
    // The deadline counts from the moment of suspension: a 0.5 s wait begun at 2.0 is due in the
    // first later frame whose time is at least 2.5.
    task.until = time_.timeAsDouble() + wait.seconds;
  } else if (wait.kind == RoutineWait::Kind::kRealtime) {
    task.until = time_.unscaledTimeAsDouble() + wait.seconds;
  }
}

// Lets parents continue as soon as their child ends, without a Due check. The loop goes by index
// because a resumed parent may start routines and grow tasks_.
void RoutineScheduler::ResumeWaitersOf(std::uint64_t id) {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& waiter = *tasks_[i];
    if (!waiter.handle || waiter.running) continue;
    const RoutineWait& wait = waiter.handle.promise().wait;
    if (wait.kind == RoutineWait::Kind::kRoutine && wait.routine_id == id) RunSlice(waiter);
  }
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
  if (resuming_fixed_) {
    // The pass raises fixed_steps_ before it checks, so a routine that suspends during step 7 is
    // stamped 7 and runs again in step 8, even if both fall in one frame.
    return task.wait_kind == RoutineWait::Kind::kFixedStep &&
           task.suspended_fixed_step < fixed_steps_;
  }
  if (task.suspended_frame >= time_.frameCount()) return false;
  switch (task.wait_kind) {
    case RoutineWait::Kind::kSeconds:
      return time_.timeAsDouble() >= task.until;
    case RoutineWait::Kind::kRealtime:
      return time_.unscaledTimeAsDouble() >= task.until;
    case RoutineWait::Kind::kFrame:
    case RoutineWait::Kind::kNone:
      return true;
    case RoutineWait::Kind::kUntil: {
      const RoutineWait& wait = task.handle.promise().wait;
      // A condition without a predicate counts as met.
      return !wait.predicate || wait.predicate();
    }
    case RoutineWait::Kind::kRoutine:
      return !IsRunning(task.handle.promise().wait.routine_id);
    case RoutineWait::Kind::kFixedStep:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  ++depth_;
  // Routines started during the pass are stamped with this frame and wait for the next one.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.handle && !task.running && Due(task)) RunSlice(task);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeFixedStep() {
  ++fixed_steps_;
  // Switches Due to fixed-step waits only; timed and other waits are left to ResumeFrame.
  resuming_fixed_ = true;
  ++depth_;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.handle && !task.running && Due(task)) RunSlice(task);
  }
  --depth_;
  resuming_fixed_ = false;
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  if (dead_ == 0) return;
  dead_ = 0;
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<RoutineTask>& t) { return !t->handle; }),
               tasks_.end());
}

}  // namespace bs
