/*
 * Runs a state machine whose time is normalized to the length of each state. Each Advance takes at
 * most one transition, moves the time, fires the events it passed and then poses through Sample.
 * Play and OnDisable change state through the same Enter, whose entered_ flag tells the next
 * Advance to include events lying exactly at the entry point.
 */
#include "engine/ui/animator.h"

#include <cmath>

#include "engine/core/world.h"

namespace bs {

void Animator::AddState(State state) {
  states_.push_back(std::move(state));
  if (default_state_ < 0) {
    default_state_ = 0;
    current_ = 0;
    normalized_time_ = 0.0f;
  }
}

void Animator::AddTransition(Transition transition) {
  transitions_.push_back(std::move(transition));
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::HasState(std::string_view name) const {
  return FindState(name) >= 0;
}

void Animator::SetDefaultState(std::string_view name) {
  int index = FindState(name);
  if (index < 0) {
    world().log().Warn("Animator on " + gameObject().name() + " has no state " + std::string(name));
    return;
  }
  default_state_ = index;
}

float Animator::Number(std::string_view name) const {
  auto it = numbers_.find(std::string(name));
  return it != numbers_.end() ? it->second : 0.0f;
}

const Animator::State* Animator::Current() const {
  return current_ >= 0 ? &states_[static_cast<std::size_t>(current_)] : nullptr;
}

std::string Animator::currentStateName() const {
  const State* state = Current();
  return state != nullptr ? state->name : std::string();
}

bool Animator::Play(std::string_view state, float normalized_time) {
  int index = FindState(state);
  if (index < 0) {
    world().log().Warn("Animator on " + gameObject().name() + " has no state " +
                       std::string(state));
    return false;
  }
  // The pose is applied at once, but events wait for the next Advance. Entering at 0.4 skips
  // events before 0.4 and still fires one at 0.4.
  Enter(index, std::isfinite(normalized_time) ? normalized_time : 0.0f);
  Sample();
  return true;
}

void Animator::Enter(int state, float normalized_time) {
  current_ = state;
  normalized_time_ = normalized_time;
  entered_ = true;
}

bool Animator::Holds(const Transition& t) const {
  const State* current = Current();
  if (current == nullptr) return false;
  if (t.from == kAnyState) {
    // Without this, a lasting condition would re-enter the target from its start on every step.
    if (t.to == current->name) return false;
  } else if (t.from != current->name) {
    return false;
  }
  std::optional<float> exit_time = t.exitTime;
  if (t.conditions.empty() && !exit_time) exit_time = 1.0f;
  if (exit_time && normalized_time_ < *exit_time) return false;
  for (const Condition& c : t.conditions) {
    // A parameter that was never set reads as 0, so kIfNot holds for it. Triggers live in their
    // own set and ignore this number.
    float n = Number(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case Condition::Mode::kTrigger:
        ok = IsTriggerSet(c.parameter);
        break;
      case Condition::Mode::kIf:
        ok = n != 0.0f;
        break;
      case Condition::Mode::kIfNot:
        ok = n == 0.0f;
        break;
      case Condition::Mode::kGreater:
        ok = n > c.threshold;
        break;
      case Condition::Mode::kLess:
        ok = n < c.threshold;
        break;
      case Condition::Mode::kEquals:
        ok = n == c.threshold;
        break;
      case Condition::Mode::kNotEqual:
        ok = n != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  // A missing target blocks the transition, so Advance can pass the result of FindState to Enter
  // unchecked.
  return FindState(t.to) >= 0;
}

void Animator::Advance(float dt) {
  if (Current() == nullptr) return;
  // Transitions from any state come first, then those of the current state.
  const Transition* taken = nullptr;
  for (bool any : {true, false}) {
    for (const Transition& t : transitions_) {
      if ((t.from == kAnyState) == any && Holds(t)) {
        taken = &t;
        break;
      }
    }
    if (taken != nullptr) break;
  }
  if (taken != nullptr) {
    for (const Condition& c : taken->conditions) {
      // Only the transition taken uses up its triggers; others stay set until a later transition,
      // ResetTrigger or a clearing disable.
      if (c.mode == Condition::Mode::kTrigger) triggers_.erase(c.parameter);
    }
    Enter(FindState(taken->to), 0.0f);
  }

  const State& state = *Current();
  float before = normalized_time_;
  if (state.length <= 0.0f) {
    // A state without length jumps to its end, which also avoids dividing by zero.
    normalized_time_ = std::max(normalized_time_, 1.0f);
  } else if (std::isfinite(dt) && dt > 0.0f) {
    // For example, 0.1 s in a 0.5 s state at speed 1 adds 0.2.
    normalized_time_ += dt * speed_ * state.speed / state.length;
  }
  if (!state.loop) normalized_time_ = std::min(normalized_time_, 1.0f);
  // Events fire once for each time their point is passed (once per loop), and an event at the
  // very start when the state is entered.
  int state_index = current_;
  bool entered = entered_;
  entered_ = false;
  for (const Event& event : state.events) {
    if (!event.call) continue;
    // Tries the event in each loop touched by this step. Going from 0.9 to 1.2 with an event at
    // 0.1 tests 0.1, already behind, and 1.1, which fires.
    for (float cycle = std::floor(before); cycle <= std::floor(normalized_time_); cycle += 1.0f) {
      float at = cycle + event.normalizedTime;
      bool passed = at > before || (entered && at == before);
      if (passed && at <= normalized_time_) event.call();
      // The callback may have changed the state; the remaining events and the pose belong to the
      // old one, so the step ends.
      if (current_ != state_index) return;
    }
  }
  Sample();
}

void Animator::Sample() {
  const State* state = Current();
  if (state == nullptr || !state->sample) return;
  float t = normalized_time_;
  // Drops whole loops, so 1.5 samples at 0.5; other states hold their pose at 1.
  if (state->loop) t -= std::floor(t);
  state->sample(gameObject(), std::min(std::max(t, 0.0f), 1.0f));
}

void Animator::LateUpdate() {
  const Time& time = world().time();
  Advance(update_mode_ == UpdateMode::kUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void Animator::OnDisable() {
  if (keep_state_on_disable_) return;
  triggers_.clear();
  numbers_.clear();
  // No Sample here: the objects keep their last pose until the next Advance or Play.
  if (default_state_ >= 0) Enter(default_state_, 0.0f);
}

}  // namespace bs
