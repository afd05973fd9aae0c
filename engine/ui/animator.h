#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"

namespace bs {

// A state machine of named animation states (a panel sliding in and out, a pulsing button, a
// creature's walk and death). The builder adds the states and the transitions between them;
// game code sets parameters (triggers, bools, integers, floats) and the machine follows the
// first transition whose conditions hold, at most one per frame. A state's sample function
// poses the objects at the state's normalized time (0 at its start, 1 at its end; looping
// states wrap). Deactivating the object returns the machine to its default state and clears
// its parameters, unless keepStateOnDisable is set.
class Animator : public Component {
 public:
  enum class UpdateMode { kNormal, kUnscaledTime };

  // Something to do when a state's normalized time passes a point (an attack landing).
  struct Event {
    float normalizedTime = 0.0f;
    std::function<void()> call;
  };
  struct State {
    std::string name;
    // Seconds from normalized time 0 to 1; 0 reaches the end at once.
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    std::function<void(GameObject&, float)> sample;
    std::vector<Event> events;
  };
  struct Condition {
    enum class Mode { kTrigger, kIf, kIfNot, kGreater, kLess, kEquals, kNotEqual };
    Mode mode = Mode::kTrigger;
    std::string parameter;
    float threshold = 0.0f;
  };
  // From a state (or from kAnyState: every state but the target) to another. A transition
  // with an exit time waits until the state's normalized time has reached it; one without
  // conditions needs an exit time (1 when none is given).
  struct Transition {
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
  };
  static constexpr std::string_view kAnyState = "Any State";

  // The first state added is the default one.
  void AddState(State state);
  void AddTransition(Transition transition);
  // Unknown states are refused with a logged warning.
  void SetDefaultState(std::string_view name);
  bool HasState(std::string_view name) const;

  void SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
  void ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
  bool IsTriggerSet(std::string_view name) const { return triggers_.count(std::string(name)) != 0; }
  void SetBool(std::string_view name, bool value) { numbers_[std::string(name)] = value ? 1 : 0; }
  bool GetBool(std::string_view name) const { return Number(name) != 0.0f; }
  void SetInteger(std::string_view name, int value) {
    numbers_[std::string(name)] = static_cast<float>(value);
  }
  int GetInteger(std::string_view name) const { return static_cast<int>(Number(name)); }
  void SetFloat(std::string_view name, float value) { numbers_[std::string(name)] = value; }
  float GetFloat(std::string_view name) const { return Number(name); }

  // Jumps to a state at once. False (and a logged warning) for an unknown state.
  bool Play(std::string_view state, float normalized_time = 0.0f);
  // Empty when no state was added.
  std::string currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Grows past 1 in a looping state (1.5 = halfway through the second loop).
  float normalizedTime() const { return normalized_time_; }

  UpdateMode updateMode() const { return update_mode_; }
  void SetUpdateMode(UpdateMode mode) { update_mode_ = mode; }
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool keepStateOnDisable() const { return keep_state_on_disable_; }
  void SetKeepStateOnDisable(bool on) { keep_state_on_disable_ = on; }

  // One step of the machine over dt seconds: a transition if one is due, then time and events,
  // then the pose. LateUpdate calls it with the frame time, so that parameters set in any
  // Update of the frame are seen in the same frame.
  void Advance(float dt);

  void LateUpdate() override;
  void OnDisable() override;

 private:
  const State* Current() const;
  int FindState(std::string_view name) const;
  float Number(std::string_view name) const;
  bool Holds(const Transition& t) const;
  void Enter(int state, float normalized_time);
  void Sample();

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  int default_state_ = -1;
  int current_ = -1;
  float normalized_time_ = 0.0f;
  bool entered_ = false;
  std::unordered_set<std::string> triggers_;
  std::unordered_map<std::string, float> numbers_;
  UpdateMode update_mode_ = UpdateMode::kNormal;
  float speed_ = 1.0f;
  bool keep_state_on_disable_ = false;
};

}  // namespace bs
