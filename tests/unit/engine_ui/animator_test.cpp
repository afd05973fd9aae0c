/*
 * Drives the Animator state machine through World steps and reads back the current state, the
 * triggers and the normalized time. Several tests share the four-state window that MakeWindow
 * builds; the others make their own states and transitions. A trigger, bool or number changes the
 * state only when the world next steps, so the tests set, step, then look. Play and deactivation
 * take effect at once and are checked with no step in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/animator.h"

namespace bs {
namespace {

using Mode = Animator::Condition::Mode;

// The menu's animated window: hidden, sliding in, shown, sliding out.
Animator* MakeWindow(World& world) {
  GameObject* window = world.CreateObject("UpdateAnimator");
  auto* animator = window->AddComponent<Animator>();
  // The first state added is the one a new animator starts in and goes back to when deactivated,
  // so Hidden must stay first.
  animator->AddState({"Hidden"});
  animator->AddState({"In", 0.5f});
  animator->AddState({"Shown"});
  animator->AddState({"Out", 0.5f});
  animator->AddTransition({"Hidden", "In", {{Mode::kTrigger, "In"}}});
  animator->AddTransition({"In", "Shown", {}});  // at the end of the slide
  animator->AddTransition({std::string(Animator::kAnyState), "Out", {{Mode::kTrigger, "Out"}}});
  // No condition here, so Out needs no trigger to leave: the window is back in Hidden once its 0.5
  // s slide is over.
  animator->AddTransition({"Out", "Hidden", {}, 1.0f});
  return animator;
}

TEST(Animator, TriggersMoveThroughStatesAndAreUsedUp) {
  World world;
  Animator* window = MakeWindow(world);
  EXPECT_EQ(window->currentStateName(), "Hidden");
  window->SetTrigger("In");
  world.Step(0.1f);
  EXPECT_EQ(window->currentStateName(), "In");
  EXPECT_FALSE(window->IsTriggerSet("In"));
  // The step that takes the trigger also advances the new state: 0.1 s of a 0.5 s slide is 0.2.
  EXPECT_NEAR(window->normalizedTime(), 0.2f, 1e-5f);
  world.StepSeconds(0.7f, 0.1f);
  EXPECT_EQ(window->currentStateName(), "Shown");

  // A trigger that no transition takes waits until one does.
  window->SetTrigger("In");
  world.Step(0.1f);
  EXPECT_EQ(window->currentStateName(), "Shown");
  EXPECT_TRUE(window->IsTriggerSet("In"));
  // Without this the waiting trigger would be taken as soon as the window came back to Hidden, and
  // it would slide in again before the last check.
  window->ResetTrigger("In");

  window->SetTrigger("Out");
  world.Step(0.1f);
  EXPECT_EQ(window->currentStateName(), "Out");
  world.StepSeconds(0.7f, 0.1f);
  EXPECT_EQ(window->currentStateName(), "Hidden");
}

// Game code that fires a trigger from its Update, as the gold counter's coin does.
class FireOnce : public Component {
 public:
  explicit FireOnce(Animator* target) : target_(target) {}
  void Update() override {
    // Fires on the first Update only, as a trigger set again in later frames would stay waiting
    // after the first was used up.
    if (!fired_) target_->SetTrigger("In");
    fired_ = true;
  }

 private:
  Animator* target_;
  bool fired_ = false;
};

TEST(Animator, TriggerSetInAnUpdateIsTakenInTheSameFrame) {
  World world;
  Animator* window = MakeWindow(world);
  world.CreateObject("Coin")->AddComponent<FireOnce>(window);
  // One step has to do for both, so the animator must look at its triggers after the Update calls
  // of the same frame.
  world.Step(0.1f);
  EXPECT_EQ(window->currentStateName(), "In");
}

TEST(Animator, BoolsAndNumbersDriveTransitionsBothWays) {
  World world;
  auto* creature = world.CreateObject("Zombie")->AddComponent<Animator>();
  creature->AddState({"Roam", 1.0f, true});
  creature->AddState({"Chase", 1.0f, true});
  creature->AddState({"Dead", 2.0f});
  creature->AddTransition({"Roam", "Chase", {{Mode::kIf, "IsAware"}}});
  creature->AddTransition({"Chase", "Roam", {{Mode::kIfNot, "IsAware"}}});
  creature->AddTransition({std::string(Animator::kAnyState), "Dead", {{Mode::kIf, "IsDead"}}});
  creature->AddTransition({"Chase", "Roam", {{Mode::kLess, "Speed", 0.5f}}});

  creature->SetBool("IsAware", true);
  // Keeps Speed above the 0.5 limit of the kLess transition, so that only IsAware can send Chase
  // back to Roam below.
  creature->SetFloat("Speed", 3.0f);
  world.Step(0.1f);
  EXPECT_TRUE(creature->IsInState("Chase"));
  creature->SetBool("IsAware", false);
  world.Step(0.1f);
  EXPECT_TRUE(creature->IsInState("Roam"));
  creature->SetBool("IsDead", true);
  world.Step(0.1f);
  EXPECT_TRUE(creature->IsInState("Dead"));
  world.Step(0.1f);
  EXPECT_TRUE(creature->IsInState("Dead"));  // any state never re-enters its own target
  // A bool keeps its value when a transition uses it, unlike a trigger.
  EXPECT_TRUE(creature->GetBool("IsDead"));
}

TEST(Animator, PlayJumpsToAStateAndUnknownStatesAreRefused) {
  World world;
  Animator* window = MakeWindow(world);
  EXPECT_TRUE(window->Play("Shown"));
  EXPECT_EQ(window->currentStateName(), "Shown");
  EXPECT_FALSE(window->Play("Nowhere"));
  EXPECT_EQ(window->currentStateName(), "Shown");
  EXPECT_TRUE(world.log().Contains("has no state Nowhere"));
}

TEST(Animator, DeactivatingReturnsToTheDefaultStateAndClearsParameters) {
  World world;
  Animator* window = MakeWindow(world);
  window->SetTrigger("In");
  world.Step(0.1f);
  // Left waiting on purpose: with no step before the deactivation, there is both a state and an
  // unused trigger to clear.
  window->SetTrigger("Out");
  window->gameObject().SetActive(false);
  window->gameObject().SetActive(true);
  EXPECT_EQ(window->currentStateName(), "Hidden");
  EXPECT_FALSE(window->IsTriggerSet("Out"));
  // Shown again and told to come in, as the menu does.
  window->SetTrigger("In");
  world.Step(0.1f);
  EXPECT_EQ(window->currentStateName(), "In");
}

TEST(Animator, LoopingStatePosesItsObjectAndFiresEventsOncePerLoop) {
  World world;
  GameObject* button = world.CreateObject("ButtonLongRange");
  auto* pulse = button->AddComponent<Animator>();
  int beats = 0;
  Animator::State state{"Pulse", 1.0f, true};
  state.sample = [](GameObject& go, float t) {
    float s = 1.0f + 0.1f * std::sin(t * 2.0f * 3.14159265f);
    go.transform().SetLocalScale({s, s, 1});
  };
  state.events.push_back({0.5f, [&] { ++beats; }});
  pulse->AddState(state);
  world.Step(0.25f);
  EXPECT_NEAR(button->transform().localScale().x, 1.1f, 1e-4f);
  // With the first step this makes 11 steps of 0.25 s. The event at 0.5 is passed at 0.5, 1.5 and
  // 2.5 s, hence three beats, and normalizedTime keeps the whole loops. At 0.75 of a loop the sine
  // is -1, which gives the scale 0.9.
  world.StepFrames(10, 0.25f);  // 2.75 loops in all
  EXPECT_EQ(beats, 3);
  EXPECT_NEAR(pulse->normalizedTime(), 2.75f, 1e-4f);
  EXPECT_NEAR(button->transform().localScale().x, 0.9f, 1e-4f);
}

TEST(Animator, UnscaledAnimatorKeepsRunningWhileTheGameIsPaused) {
  World world;
  Animator* scaled = MakeWindow(world);
  Animator* unscaled = MakeWindow(world);
  unscaled->SetUpdateMode(Animator::UpdateMode::kUnscaledTime);
  world.time().SetTimeScale(0.0f);
  scaled->SetTrigger("In");
  unscaled->SetTrigger("In");
  world.StepFrames(10, 0.1f);
  // A trigger is taken even when no time passes, but the slide then stays at its start. The
  // unscaled window gets 10 steps of 0.1 s, twice the length of its slide.
  EXPECT_EQ(scaled->currentStateName(), "In");
  EXPECT_EQ(unscaled->currentStateName(), "Shown");
}

}  // namespace
}  // namespace bs
