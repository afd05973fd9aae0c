/*
 * Holds delayed calls in one vector and runs those that are due on each RunDue. Cancelled and
 * finished calls are only marked dead by Retire; the outermost RunDue erases them after its loop,
 * so indexes stay valid while a running call adds or cancels others. The count per owner covers
 * live entries only and spares owners without any a scan of the vector.
 */
#include "engine/routines/invoke_scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace bs {

void InvokeScheduler::Invoke(const void* owner, std::string name, float delay, float repeat_rate,
                             std::function<void()> call) {
  if (!call) return;
  Invocation inv;
  inv.owner = owner;
  inv.name = std::move(name);
  // A negative delay counts as 0.
  inv.next_time = time_.timeAsDouble() + std::max(0.0f, delay);
  inv.repeat_rate = repeat_rate > 0.0f ? repeat_rate : 0.0;
  inv.made_in_frame = time_.frameCount();
  inv.call = std::move(call);
  ++pending_by_owner_[owner];
  invocations_.push_back(std::move(inv));
}

// The alive check keeps an entry from being counted off twice. Erasing the owner at zero matters,
// because IsInvoking and the cancels take the mere presence of the key as a pending call.
void InvokeScheduler::Retire(Invocation& inv) {
  if (!inv.alive) return;
  inv.alive = false;
  auto it = pending_by_owner_.find(inv.owner);
  if (it != pending_by_owner_.end() && --it->second <= 0) pending_by_owner_.erase(it);
}

void InvokeScheduler::Cancel(const void* owner, std::string_view name) {
  if (pending_by_owner_.count(owner) == 0) return;
  for (Invocation& inv : invocations_) {
    if (inv.owner == owner && inv.name == name) Retire(inv);
  }
}

void InvokeScheduler::CancelAll(const void* owner) {
  if (pending_by_owner_.count(owner) == 0) return;
  for (Invocation& inv : invocations_) {
    if (inv.owner == owner) Retire(inv);
  }
}

bool InvokeScheduler::IsInvoking(const void* owner, std::string_view name) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
    return inv.alive && inv.owner == owner && inv.name == name;
  });
}

bool InvokeScheduler::IsInvoking(const void* owner) const {
  return pending_by_owner_.count(owner) != 0;
}

void InvokeScheduler::RunDue() {
  ++depth_;
  double now = time_.timeAsDouble();
  std::int64_t frame = time_.frameCount();
  // Calls made by the calls below join the list and wait at least for the next frame.
  for (std::size_t i = 0; i < invocations_.size(); ++i) {
    if (!invocations_[i].alive || invocations_[i].made_in_frame >= frame ||
        invocations_[i].next_time > now) {
      continue;
    }
    if (invocations_[i].repeat_rate > 0.0) {
      // The step starts from the planned time, not from now, so lateness does not add up: due at
      // 1.0 with rate 0.5 and run at 1.2, the next is due at 1.5. Doing this before the call lets
      // the call cancel its own repetition.
      invocations_[i].next_time += invocations_[i].repeat_rate;
    } else {
      Retire(invocations_[i]);
    }
    // The vector may grow during the call: keep our own copy of the function.
    std::function<void()> call = invocations_[i].call;
    try {
      call();
    } catch (const std::exception& e) {
      // A call that throws a std::exception is logged, and the rest still run.
      log_.Error("delayed call " + invocations_[i].name + " failed: " + e.what());
    }
  }
  --depth_;
  // A RunDue nested inside a call must not erase, or the outer loop's index would point at a
  // different entry.
  if (depth_ == 0) {
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& inv) { return !inv.alive; }),
                       invocations_.end());
  }
}

}  // namespace bs
