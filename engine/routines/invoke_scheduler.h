#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bs {

class Log;
class Time;

// Delayed calls by name (Invoke, InvokeRepeating). They run on scaled time, in the frame pass
// after Update, never in the frame they were made in. They keep running while their component's
// object is inactive and end when the component is destroyed or they are cancelled.
class InvokeScheduler {
 public:
  InvokeScheduler(const Time& time, Log& log) : time_(time), log_(log) {}

  // repeat_rate <= 0: a single call.
  void Invoke(const void* owner, std::string name, float delay, float repeat_rate,
              std::function<void()> call);
  void Cancel(const void* owner, std::string_view name);
  void CancelAll(const void* owner);
  bool IsInvoking(const void* owner, std::string_view name) const;
  bool IsInvoking(const void* owner) const;

  void RunDue();

 private:
  struct Invocation {
    const void* owner = nullptr;
    std::string name;
    double next_time = 0.0;
    double repeat_rate = 0.0;
    std::int64_t made_in_frame = 0;
    std::function<void()> call;
    bool alive = true;
  };

  void Retire(Invocation& inv);

  const Time& time_;
  Log& log_;
  std::vector<Invocation> invocations_;
  // Pending calls per owner: a destroyed component without any is done at once.
  std::unordered_map<const void*, int> pending_by_owner_;
  int depth_ = 0;
};

}  // namespace bs
