#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/routines/routine.h"

namespace bs {

class Log;
class Time;

// One running routine.
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  std::uint64_t id = 0;
  const void* owner = nullptr;  // the component that runs it; nullptr for none
  std::string name;
  Routine::Handle handle;
  double until = 0.0;                // resume time for timed waits
  std::int64_t suspended_frame = 0;  // frame in which it last suspended
  std::uint64_t suspended_fixed_step = 0;
  // What it waits for, copied from its frame when it suspends, so that a pass over every
  // routine reads the frames of the due ones only.
  RoutineWait::Kind wait_kind = RoutineWait::Kind::kNone;
  bool running = false;
  bool stop_requested = false;
};

// Runs the World's routines: resumes each when what it waits for has come, and destroys its
// frame when it ends or is stopped. A routine is never resumed in the frame it suspended in.
class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine until its first wait and keeps it if it did not end there.
  RoutineHandle Start(const void* owner, std::string name, Routine routine);
  bool IsRunning(std::uint64_t id) const { return by_id_.count(id) != 0; }
  void Stop(std::uint64_t id);
  void Stop(const void* owner, std::string_view name);
  void StopAll(const void* owner);
  std::size_t CountFor(const void* owner) const;
  std::size_t size() const { return by_id_.size(); }

  // The frame's pass after Update: timed waits, next-frame waits, conditions.
  void ResumeFrame();
  // After each fixed step.
  void ResumeFixedStep();

 private:
  bool Due(const RoutineTask& task) const;
  void RunSlice(RoutineTask& task);
  void Kill(RoutineTask& task);
  void ResumeWaitersOf(std::uint64_t id);
  void Compact();

  const Time& time_;
  Log& log_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::unordered_map<std::uint64_t, RoutineTask*> by_id_;
  // Live routines of each owner, so that stopping a component's routines does not scan all.
  std::unordered_map<const void*, std::vector<RoutineTask*>> by_owner_;
  std::size_t dead_ = 0;
  std::uint64_t next_id_ = 1;
  std::uint64_t fixed_steps_ = 0;
  bool resuming_fixed_ = false;
  int depth_ = 0;
};

}  // namespace bs
