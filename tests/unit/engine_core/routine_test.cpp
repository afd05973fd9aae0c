/*
 * Drives coroutine routines and delayed calls through a world's steps and checks when they resume
 * and when their frames are freed. The Gunner component supplies small routines that append to a
 * list of events, so the order of the list shows the order of resumption. A guard inside most of
 * them keeps a count of live frames, which must return to zero however a routine ends: by
 * finishing, being stopped, throwing, or losing its component or world. Time moves only when a
 * test steps the world, so the tests need no real waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bs {
namespace {

// Counts live routine frames: one lives in each routine below for as long as its frame does.
struct FrameGuard {
  explicit FrameGuard(int* live) : live_(live) { ++*live_; }
  ~FrameGuard() { --*live_; }
  // A copy would count down a second time for a single count up, so copying is ruled out.
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
  int* live_;
};

class Gunner : public Component {
 public:
  std::vector<std::string> events;
  int live_frames = 0;
  bool flag = false;

  Routine Reload(float seconds) {
    FrameGuard guard(&live_frames);
    co_await WaitSeconds{seconds};
    events.push_back("reloaded");
  }
  Routine RealtimeReload(float seconds) {
    FrameGuard guard(&live_frames);
    co_await WaitSecondsRealtime{seconds};
    events.push_back("realtime");
  }
  // The tag is taken by value because the coroutine keeps its parameters in its own frame. A
  // reference to a temporary string would dangle after the first wait.
  Routine Ticker(std::string tag) {
    FrameGuard guard(&live_frames);
    for (;;) {
      co_await NextFrame{};
      events.push_back(tag);
    }
  }
  Routine FixedTicker() {
    FrameGuard guard(&live_frames);
    for (;;) {
      co_await NextFixedStep{};
      events.push_back("fixed");
    }
  }
  Routine WaitForFlag() {
    FrameGuard guard(&live_frames);
    // The condition reads the flag through this, so the wait must not outlive the component.
    co_await WaitUntil{[this] { return flag; }};
    events.push_back("flag");
  }
  // The condition owns what it reads, as game code does with shared state.
  static Routine WaitForShared(std::shared_ptr<int> value) {
    // The named wait object lives in the coroutine frame together with the value parameter, so
    // their shares of the pointer last until that frame is destroyed.
    WaitUntil set{[value] { return *value == 1; }};
    co_await set;
    *value = 2;
  }
  Routine Volley() {
    FrameGuard guard(&live_frames);
    events.push_back("volley begins");
    // Waits once on a routine directly and once through the handle of a named, separately started
    // one. Both must finish before the next event is added.
    co_await Reload(0.5f);
    events.push_back("first reload done");
    co_await StartRoutine("second", Reload(0.5f));
    events.push_back("volley ends");
  }
  Routine AwaitsLongReload() {
    FrameGuard guard(&live_frames);
    co_await StartRoutine("long", Reload(100.0f));
    events.push_back("went on");
  }
  Routine Failing() {
    FrameGuard guard(&live_frames);
    co_await NextFrame{};
    throw std::runtime_error("powder wet");
  }
  Routine StopsItself() {
    FrameGuard guard(&live_frames);
    // The routine is still executing here, so its frame cannot be destroyed under it. It runs on
    // to the next wait and ends there.
    StopAllRoutines();
    co_await NextFrame{};
    events.push_back("should not run");
  }
};

struct WorldWithGunner {
  World world;
  // Members are initialised in order of declaration, so the world must stay above the pointer that
  // is created through it.
  Gunner* gunner = world.CreateObject("Ship")->AddComponent<Gunner>();
};

TEST(Routines, WaitSecondsUsesScaledTimeAndPausesWithTheGame) {
  WorldWithGunner w;
  w.gunner->StartRoutine(w.gunner->Reload(1.0f));
  // This is 59/60 of a second, one frame short of the wait.
  w.world.StepFrames(59, 1 / 60.f);
  EXPECT_TRUE(w.gunner->events.empty());
  w.world.time().SetTimeScale(0.0f);
  // Two seconds of frames pass at time scale 0 and add nothing to the wait, so a single frame at
  // normal scale is enough to end it.
  w.world.StepFrames(120, 1 / 60.f);
  EXPECT_TRUE(w.gunner->events.empty());
  w.world.time().SetTimeScale(1.0f);
  w.world.Step(1 / 60.f);
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"reloaded"}));
  EXPECT_EQ(w.gunner->live_frames, 0);
}

TEST(Routines, WaitSecondsRealtimeRunsDuringAPause) {
  WorldWithGunner w;
  w.world.time().SetTimeScale(0.0f);
  w.gunner->StartRoutine(w.gunner->RealtimeReload(0.5f));
  // Thirty frames make exactly half a second, where rounding could decide either way; the extra
  // frame removes the doubt.
  w.world.StepFrames(31, 1 / 60.f);
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"realtime"}));
}

TEST(Routines, WaitsResumeAtTheRightMoments) {
  WorldWithGunner w;
  w.gunner->StartRoutine(w.gunner->Ticker("frame"));
  w.gunner->StartRoutine(w.gunner->FixedTicker());
  w.world.Step(0.01f);  // no fixed step in this frame
  w.world.Step(0.03f);  // two fixed steps
  // In the second step both fixed ticks come before the frame tick, so fixed steps run ahead of
  // routines waiting for the next frame.
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"frame", "fixed", "fixed", "frame"}));
}

TEST(Routines, WaitUntilGoesOnOnceTheConditionHolds) {
  WorldWithGunner w;
  w.gunner->StartRoutine(w.gunner->WaitForFlag());
  w.world.StepFrames(3);
  EXPECT_TRUE(w.gunner->events.empty());
  w.gunner->flag = true;
  w.world.Step(1 / 60.f);
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"flag"}));
  // Already true: it does not wait at all.
  w.gunner->StartRoutine(w.gunner->WaitForFlag());
  // No step is taken after the start, so the body ran to its end inside StartRoutine.
  EXPECT_EQ(w.gunner->events.size(), 2u);
}

TEST(Routines, ConditionThatOwnsItsStateIsReleasedExactlyOnce) {
  WorldWithGunner w;
  auto value = std::make_shared<int>(0);
  w.gunner->StartRoutine(Gunner::WaitForShared(value));
  w.world.StepFrames(2);
  EXPECT_GT(value.use_count(), 1);
  *value = 1;
  w.world.StepFrames(2);
  EXPECT_EQ(*value, 2);
  // Only the test's own pointer is left, so the frame and the condition have given up their
  // shares, each once.
  EXPECT_EQ(value.use_count(), 1);
}

TEST(Routines, ARoutineWaitsForTheRoutinesItStarts) {
  WorldWithGunner w;
  w.gunner->StartRoutine(w.gunner->Volley());
  // The first event appears without a step, because a started routine runs at once up to its first
  // wait.
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"volley begins"}));
  w.world.StepSeconds(0.5f);
  EXPECT_EQ(w.gunner->events,
            (std::vector<std::string>{"volley begins", "reloaded", "first reload done"}));
  // The second reload starts counting only when the first has ended, so a little more than half a
  // second is given.
  w.world.StepSeconds(0.55f);
  EXPECT_EQ(w.gunner->events.back(), "volley ends");
  EXPECT_EQ(w.gunner->live_frames, 0);
  EXPECT_EQ(w.world.routines().size(), 0u);
}

TEST(Routines, AWaiterGoesOnWhenTheRoutineItWaitsForIsStopped) {
  WorldWithGunner w;
  w.gunner->StartRoutine(w.gunner->AwaitsLongReload());
  w.world.StepFrames(2);
  // The waiter and the reload it started each hold a frame.
  EXPECT_EQ(w.gunner->live_frames, 2);
  w.gunner->StopRoutine("long");
  w.world.Step(1 / 60.f);
  // The waiter resumes in the next step, and the absence of "reloaded" shows that the stopped
  // routine did not run to its end.
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"went on"}));
  EXPECT_EQ(w.gunner->live_frames, 0);
}

TEST(Routines, StopByNameOrAllDestroysTheirFrames) {
  WorldWithGunner w;
  w.gunner->StartRoutine("left", w.gunner->Ticker("left"));
  w.gunner->StartRoutine("right", w.gunner->Ticker("right"));
  RoutineHandle reload = w.gunner->StartRoutine(w.gunner->Reload(5.0f));
  EXPECT_EQ(w.gunner->live_frames, 3);
  w.world.Step(0.01f);
  w.gunner->StopRoutine("left");
  // Stopping destroys the frame at once, without waiting for a step.
  EXPECT_EQ(w.gunner->live_frames, 2);
  w.world.Step(0.01f);
  EXPECT_EQ(w.gunner->events, (std::vector<std::string>{"left", "right", "right"}));
  w.gunner->StopRoutine(reload);
  EXPECT_FALSE(reload.running());
  w.gunner->StopAllRoutines();
  EXPECT_EQ(w.gunner->live_frames, 0);
  EXPECT_EQ(w.gunner->runningRoutines(), 0u);
}

TEST(Routines, DeactivatingTheObjectOrAParentStopsThem) {
  struct Case {
    const char* what;
    bool parent;
  };
  for (Case c : {Case{"the object", false}, Case{"a parent", true}}) {
    SCOPED_TRACE(c.what);
    World world;
    GameObject* ship = world.CreateObject("Ship");
    GameObject* gun = world.CreateObject("Gun", ship);
    auto* gunner = gun->AddComponent<Gunner>();
    gunner->StartRoutine(gunner->Ticker("tick"));
    (c.parent ? ship : gun)->SetActive(false);
    // Switching the object or its parent off frees the frame within the call itself.
    EXPECT_EQ(gunner->live_frames, 0);
    (c.parent ? ship : gun)->SetActive(true);
    // Switching back on does not restart what was stopped, so the list stays empty.
    world.StepFrames(2);
    EXPECT_TRUE(gunner->events.empty());
    // A routine cannot start on an inactive object.
    gun->SetActive(false);
    // The refused start still consumes the routine, and its handle reports that it is not running.
    EXPECT_FALSE(gunner->StartRoutine(gunner->Ticker("late")).running());
    EXPECT_EQ(gunner->live_frames, 0);
  }
}

TEST(Routines, DestroyingTheComponentOrTheWorldFreesEveryFrame) {
  int frames = 0;
  // The counter is a parameter and not a capture, because captures live in the lambda object while
  // parameters are copied into the coroutine frame. The frame can then outlast the lambda.
  auto endless = [](int* counter) -> Routine {
    FrameGuard guard(counter);
    for (;;) co_await NextFrame{};
  };
  {
    World world;
    auto* gunner = world.CreateObject("Ship")->AddComponent<Gunner>();
    gunner->StartRoutine(endless(&frames));
    gunner->StartRoutine(endless(&frames));
    world.Step(0.01f);
    EXPECT_EQ(frames, 2);
    world.Destroy(gunner);
    // The frames are checked after a step, which gives the requested destruction time to take
    // effect.
    world.Step(0.01f);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(world.routines().size(), 0u);
    auto* other = world.CreateObject("Other")->AddComponent<Gunner>();
    // This one is left running on purpose, so that only the end of the world can free it.
    other->StartRoutine(endless(&frames));
    EXPECT_EQ(frames, 1);
  }
  EXPECT_EQ(frames, 0);
}

TEST(Routines, AnUnstartedRoutineDestroysItsFrame) {
  int frames = 0;
  {
    // The routine is never handed to StartRoutine, so leaving the scope must free whatever it
    // holds.
    Routine r = [](int* counter) -> Routine {
      FrameGuard guard(counter);
      co_await NextFrame{};
    }(&frames);
  }
  EXPECT_EQ(frames, 0);
}

TEST(Routines, AFailingRoutineIsLoggedAndEnds) {
  WorldWithGunner w;
  w.gunner->StartRoutine("fire", w.gunner->Failing());
  w.world.StepFrames(2);
  // The exception does not escape from the step. The log line joins the routine's name with the
  // exception's text.
  EXPECT_TRUE(w.world.log().Contains("routine fire failed: powder wet"));
  EXPECT_EQ(w.gunner->live_frames, 0);
}

TEST(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
  WorldWithGunner w;
  w.gunner->StartRoutine(w.gunner->StopsItself());
  w.world.StepFrames(2);
  EXPECT_TRUE(w.gunner->events.empty());
  EXPECT_EQ(w.gunner->live_frames, 0);
}

TEST(Invoke, DelayedCallsRunOnceOrRepeatUntilCancelled) {
  WorldWithGunner w;
  Gunner* g = w.gunner;
  g->Invoke("Respawn", 1.0f, [g] { g->events.push_back("respawn"); });
  g->InvokeRepeating("Ping", 0.0f, 0.25f, [g] { g->events.push_back("ping"); });
  EXPECT_TRUE(g->IsInvoking("Respawn"));
  EXPECT_TRUE(g->IsInvoking());
  w.world.StepSeconds(1.0f);
  int pings = 0;
  // The list also holds the respawn event, so the pings are counted by name.
  for (const auto& e : g->events) pings += e == "ping" ? 1 : 0;
  EXPECT_EQ(pings, 5);  // in the first frame, then at 0.25, 0.5, 0.75 and 1.0
  EXPECT_TRUE(g->IsInvoking("Ping"));
  EXPECT_FALSE(g->IsInvoking("Respawn"));
  EXPECT_EQ(std::count(g->events.begin(), g->events.end(), "respawn"), 1);
  g->CancelInvoke("Ping");
  EXPECT_FALSE(g->IsInvoking());
  std::size_t before = g->events.size();
  w.world.StepSeconds(1.0f);
  // One more second would have brought four pings, so an unchanged size shows the repeat has
  // ended.
  EXPECT_EQ(g->events.size(), before);
}

// Unlike routines, delayed calls survive deactivating the object; only destroying the component
// ends them.
TEST(Invoke, CallsKeepRunningWhileInactiveAndEndWithTheComponent) {
  WorldWithGunner w;
  Gunner* g = w.gunner;
  g->Invoke("Respawn", 0.5f, [g] { g->events.push_back("respawn"); });
  g->gameObject().SetActive(false);
  w.world.StepSeconds(0.6f);
  EXPECT_EQ(g->events, (std::vector<std::string>{"respawn"}));
  int pings = 0;
  g->InvokeRepeating("Ping", 0.1f, 0.1f, [&pings] { ++pings; });
  g->gameObject().SetActive(true);
  w.world.Destroy(g);
  w.world.Step(0.01f);
  EXPECT_EQ(w.world.FindObjectOfType<Gunner>(true), nullptr);
  w.world.StepSeconds(0.5f);
  // The component goes after 0.01 seconds, before the first ping is due at 0.1, so even half a
  // second later none has run.
  EXPECT_EQ(pings, 0);
  // Destroying a component leaves the object that carried it in place.
  EXPECT_NE(w.world.Find("Ship"), nullptr);
}

}  // namespace
}  // namespace bs
