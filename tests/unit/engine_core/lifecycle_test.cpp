/*
 * Pins down when a World calls the hooks of its components and systems, and when objects come into
 * being and go. Most tests attach a Recorder, which appends "object.hook" to a shared Journal,
 * then step the world and compare the whole journal, so a missing, extra or misplaced call shows
 * up. Step lengths are chosen with the fixed step in mind: 0.02 seconds brings one FixedUpdate,
 * while shorter steps add up until they reach it. Destroy merely marks a thing; its last hooks and
 * its release come at the end of the step, and Ref handles show the moment it is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bs {
namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives, prefixed with its object's name, into a journal; an optional
// action runs in Update.
class Recorder : public Component {
 public:
  // The journal is borrowed, so it has to live longer than the component. The action may be left
  // out, in which case the function is empty and Update must test it before calling.
  explicit Recorder(Journal* journal, std::function<void(Recorder&)> on_update = {})
      : journal_(journal), on_update_(std::move(on_update)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  // The hook is noted before the action runs, so whatever the action causes appears in the journal
  // after this Update entry.
  void Update() override {
    Note("Update");
    if (on_update_) on_update_(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& hook) { journal_->push_back(name() + "." + hook); }

 private:
  Journal* journal_;
  std::function<void(Recorder&)> on_update_;
};

// Records the frame hooks of a world system into the same journal.
class RecordingSystem : public WorldSystem {
 public:
  explicit RecordingSystem(Journal* journal) : journal_(journal) {}
  void OnFrameBegin() override { journal_->push_back("system.OnFrameBegin"); }
  void OnFixedStep(float) override { journal_->push_back("system.OnFixedStep"); }
  void OnUpdate() override { journal_->push_back("system.OnUpdate"); }
  void OnLateUpdate() override { journal_->push_back("system.OnLateUpdate"); }
  void OnRender() override { journal_->push_back("system.OnRender"); }
  void OnFrameEnd() override { journal_->push_back("system.OnFrameEnd"); }
  void OnSceneLoaded(std::string_view name) override {
    journal_->push_back("system.OnSceneLoaded " + std::string(name));
  }

 private:
  Journal* journal_;
};

// The first step of 0.02 holds exactly one fixed step. The next adds 0.01, which is not enough for
// another, so FixedUpdate is missing from the second list, and Start does not come again.
TEST(Lifecycle, AwakeAndEnableOnCreationStartBeforeTheFirstUpdate) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* ship = world.CreateObject("Ship");
  ship->AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (Journal{"Ship.Awake", "Ship.OnEnable"}));
  journal.clear();
  world.Step(0.02f);
  EXPECT_EQ(journal, (Journal{"Ship.Start", "Ship.FixedUpdate", "Ship.Update", "Ship.LateUpdate"}));
  journal.clear();
  world.Step(0.01f);
  EXPECT_EQ(journal, (Journal{"Ship.Update", "Ship.LateUpdate"}));
}

// Systems do not simply run before or after components: OnUpdate comes ahead of Update, while
// OnFixedStep and OnLateUpdate follow the matching component hooks. The ship is destroyed in its
// own Update, yet still gets LateUpdate and goes after OnRender, before OnFrameEnd.
TEST(Lifecycle, FrameRunsSystemsAndComponentsInOrder) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  world.AddSystem<RecordingSystem>(&journal);
  GameObject* ship = world.CreateObject("Ship");
  ship->AddComponent<Recorder>(&journal, [&](Recorder& self) {
    // The journal is passed as a parameter, not captured. A coroutine copies its parameters into
    // its own frame, whereas captures stay in the lambda object, a temporary that is gone by the
    // time the routine would resume.
    self.StartRoutine([](Journal* j) -> Routine {
      co_await NextFrame{};
      j->push_back("routine resumed");
    }(&journal));
    world.Destroy(&self.gameObject());
  });
  // Drops the Awake and OnEnable entries written while the ship was built, so the comparison
  // covers the frame alone.
  journal.clear();
  world.Step(0.02f);
  EXPECT_EQ(journal,
            (Journal{"system.OnFrameBegin", "Ship.Start", "Ship.FixedUpdate", "system.OnFixedStep",
                     "system.OnUpdate", "Ship.Update", "Ship.LateUpdate", "system.OnLateUpdate",
                     "system.OnRender", "Ship.OnDisable", "Ship.OnDestroy", "system.OnFrameEnd"}));
}

TEST(Lifecycle, RoutinesResumeAfterUpdateAndBeforeLateUpdate) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  auto* rec = world.CreateObject("Ship")->AddComponent<Recorder>(&journal);
  rec->StartRoutine([](Journal* j) -> Routine {
    for (;;) {
      co_await NextFrame{};
      j->push_back("routine");
    }
  }(&journal));
  // Gets Start and the routine's first run up to its co_await out of the way. Two steps of 0.005
  // stay below the fixed step, which keeps FixedUpdate out of the list.
  world.Step(0.005f);
  journal.clear();
  world.Step(0.005f);
  EXPECT_EQ(journal, (Journal{"Ship.Update", "routine", "Ship.LateUpdate"}));
}

// In the frame it is made, Ball gets Awake and OnEnable at once, then Start and LateUpdate, but no
// Update. Its first Update comes one step later, when the two steps of 0.01 also add up to a fixed
// step.
TEST(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* spawner = world.CreateObject("Spawner");
  bool spawned = false;
  spawner->AddComponent<Recorder>(&journal, [&](Recorder&) {
    // The action runs on each Update of the spawner; without this flag the second step would make
    // another Ball and lengthen the journal.
    if (spawned) return;
    spawned = true;
    world.CreateObject("Ball")->AddComponent<Recorder>(&journal);
  });
  world.Step(0.01f);
  EXPECT_EQ(journal, (Journal{"Spawner.Awake", "Spawner.OnEnable", "Spawner.Start",
                              "Spawner.Update", "Ball.Awake", "Ball.OnEnable", "Ball.Start",
                              "Spawner.LateUpdate", "Ball.LateUpdate"}));
  journal.clear();
  world.Step(0.01f);
  EXPECT_EQ(journal, (Journal{"Spawner.FixedUpdate", "Ball.FixedUpdate", "Spawner.Update",
                              "Ball.Update", "Spawner.LateUpdate", "Ball.LateUpdate"}));
}

// SetActive changes the ship's own flag alone: the gun still reports itself as active, but not
// within the hierarchy. The fixed step falls due in the second step, while the gun is off, so no
// FixedUpdate is recorded for it.
TEST(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndStartRunsOnce) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* ship = world.CreateObject("Ship");
  GameObject* gun = world.CreateObject("Gun", ship);
  gun->AddComponent<Recorder>(&journal);
  world.Step(0.01f);
  journal.clear();
  ship->SetActive(false);
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_FALSE(gun->activeInHierarchy());
  EXPECT_EQ(journal, (Journal{"Gun.OnDisable"}));
  world.Step(0.01f);
  EXPECT_EQ(journal, (Journal{"Gun.OnDisable"}));
  ship->SetActive(true);
  world.Step(0.01f);
  EXPECT_EQ(journal, (Journal{"Gun.OnDisable", "Gun.OnEnable", "Gun.Update", "Gun.LateUpdate"}));
}

// Awake is put off, not skipped: a component added to an inactive object hears nothing until the
// object is activated, and then gets Awake and OnEnable straight away, without waiting for a step.
TEST(Lifecycle, ObjectsBuiltInactiveWakeWhenFirstActivated) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* panel = world.CreateObject("Panel");
  panel->SetActive(false);
  panel->AddComponent<Recorder>(&journal);
  world.Step(0.01f);
  EXPECT_TRUE(journal.empty());
  panel->SetActive(true);
  EXPECT_EQ(journal, (Journal{"Panel.Awake", "Panel.OnEnable"}));
  // Reparenting under an inactive object deactivates it too.
  GameObject* hidden = world.CreateObject("Hidden");
  hidden->SetActive(false);
  panel->transform().SetParent(&hidden->transform());
  EXPECT_EQ(journal.back(), "Panel.OnDisable");
}

TEST(Lifecycle, DisabledComponentsWakeButDoNotUpdate) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* go = world.CreateObject("Go");
  {
    // Holds back Awake and OnEnable until the closing brace. Without it, AddComponent would enable
    // the component before SetEnabled(false) could be called, and the journal would contain an
    // OnEnable.
    World::BuildScope scope(world);
    go->AddComponent<Recorder>(&journal)->SetEnabled(false);
  }
  world.Step(0.02f);
  EXPECT_EQ(journal, (Journal{"Go.Awake"}));
  // Enabling it for the first time brings OnEnable, and the next step brings the Start that was
  // still owed. Awake is not repeated.
  go->GetComponent<Recorder>()->SetEnabled(true);
  world.Step(0.01f);
  EXPECT_EQ(journal,
            (Journal{"Go.Awake", "Go.OnEnable", "Go.Start", "Go.Update", "Go.LateUpdate"}));
}

// The ship is destroyed from Killer's Update, after Mast has had its own. Mast still gets
// LateUpdate in that frame, then OnDisable and OnDestroy as part of the ship's subtree. One
// object, Killer, is left.
TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* ship = world.CreateObject("Ship");
  GameObject* mast = world.CreateObject("Mast", ship);
  mast->AddComponent<Recorder>(&journal);
  GameObject* killer = world.CreateObject("Killer");
  killer->AddComponent<Recorder>(&journal, [&](Recorder&) { world.Destroy(ship); });
  // A Ref turns null once its object is released, so it can be tested afterwards, when the raw
  // pointer must no longer be followed.
  Ref<GameObject> mast_ref = mast;
  world.Step(0.01f);
  EXPECT_EQ(journal,
            (Journal{"Mast.Awake", "Mast.OnEnable", "Killer.Awake", "Killer.OnEnable", "Mast.Start",
                     "Killer.Start", "Mast.Update", "Killer.Update", "Mast.LateUpdate",
                     "Killer.LateUpdate", "Mast.OnDisable", "Mast.OnDestroy"}));
  EXPECT_FALSE(mast_ref);
  EXPECT_EQ(world.Find("Ship"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Lifecycle, DestroyWithADelayWaitsForScaledTime) {
  World world;
  GameObject* wreck = world.CreateObject("Wreck");
  Ref<GameObject> ref = wreck;
  world.Destroy(wreck, 1.0f);
  // 59 steps of 1/60 make about 0.983 seconds, just short of the delay; the 60th reaches it.
  // Meanwhile destroyed() is already true although the object still exists and the Ref still finds
  // it, so the two questions must not be mixed up.
  world.StepFrames(59, 1 / 60.f);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(wreck->destroyed());
  world.Step(1 / 60.f);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* go = world.CreateObject("Go");
  auto* rec = go->AddComponent<Recorder>(&journal);
  Ref<Recorder> ref = rec;
  world.Destroy(rec);
  world.Step(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal.back(), "Go.OnDestroy");
  EXPECT_EQ(world.Find("Go"), go);
}

// OnDestroy is the counterpart of Awake. This component was never awake, so it goes without either
// hook.
TEST(Lifecycle, NeverActiveObjectsAreDestroyedWithoutOnDestroy) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* go = world.CreateObject("Go");
  go->SetActive(false);
  go->AddComponent<Recorder>(&journal);
  world.Destroy(go);
  world.Step(0.01f);
  EXPECT_TRUE(journal.empty());
}

// Reads the value its builder set, in Awake.
class Configured : public Component {
 public:
  int speed = 0;
  // Starts at -1 because speed itself starts at 0; that way a value not yet read can be told from
  // one read before the builder set it.
  int speed_seen_in_awake = -1;
  Vec3 position_seen_in_awake;
  void Awake() override {
    speed_seen_in_awake = speed;
    position_seen_in_awake = transform().position();
  }
};

TEST(Lifecycle, BuildScopeLetsTheBuilderConfigureBeforeAwake) {
  World world;
  Configured* c = nullptr;
  {
    // Awake is held until this scope closes, so it sees the speed of 12 that is set after
    // AddComponent. Without the scope it would already have run and read 0.
    World::BuildScope scope(world);
    c = world.CreateObject("Ship")->AddComponent<Configured>();
    c->speed = 12;
    EXPECT_EQ(c->speed_seen_in_awake, -1);
  }
  EXPECT_EQ(c->speed_seen_in_awake, 12);
}

class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("broken gun"); }
};

// Bad is made first, so its Update throws before Good has its turn; Good still reaching LateUpdate
// shows that the exception did not end the frame. The log line names the type with its namespace,
// the hook, the object and the exception's text.
TEST(Lifecycle, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  world.CreateObject("Bad")->AddComponent<Thrower>();
  world.CreateObject("Good")->AddComponent<Recorder>(&journal);
  world.Step(0.01f);
  EXPECT_TRUE(
      world.log().Contains("bs::(anonymous namespace)::Thrower.Update on Bad failed: broken gun"));
  EXPECT_EQ(journal.back(), "Good.LateUpdate");
}

class Counter : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(Lifecycle, TwoWorldsNeverSeeEachOther) {
  World a;
  World b;
  a.CreateObject("Ship")->SetTag("Ship");
  auto* counter = b.CreateObject("Other")->AddComponent<Counter>();
  // Stepping one world must not advance the other's clock or call its components, so both the
  // frame count and the counter of b stay at 0.
  a.StepFrames(3);
  EXPECT_EQ(b.Find("Ship"), nullptr);
  EXPECT_EQ(b.FindWithTag("Ship"), nullptr);
  EXPECT_EQ(counter->updates, 0);
  EXPECT_EQ(b.time().frameCount(), 0);
  // Context<int> returns a reference to a value that starts at 0 and is kept per world, so writing
  // 5 in a leaves b's at 0.
  a.Context<int>() = 5;
  EXPECT_EQ(b.Context<int>(), 0);
}

TEST(Lifecycle, FindObjectOfTypeAndComponentQueries) {
  World world;
  GameObject* ship = world.CreateObject("Ship");
  GameObject* gun = world.CreateObject("Gun", ship);
  auto* c1 = gun->AddComponent<Counter>();
  auto* c2 = ship->AddComponent<Counter>();
  // The gun's counter is found first because it was added first, even though the ship is the older
  // object.
  EXPECT_EQ(world.FindObjectOfType<Counter>(), c1);
  EXPECT_EQ(world.FindObjectsOfType<Counter>().size(), 2u);
  // Searches down and up the tree begin with the object itself, so the ship finds its own counter
  // before the gun's, and the gun finds its own before the ship's.
  EXPECT_EQ(ship->GetComponentInChildren<Counter>(), c2);
  EXPECT_EQ(ship->GetComponentsInChildren<Counter>().size(), 2u);
  EXPECT_EQ(gun->GetComponentInParent<Counter>(), c1);
  EXPECT_EQ(c1->GetComponent<Counter>(), c1);
  gun->SetActive(false);
  // Inactive objects are left out of the search unless true is passed, which brings the gun's
  // counter back into the count.
  EXPECT_EQ(ship->GetComponentsInChildren<Counter>().size(), 1u);
  EXPECT_EQ(ship->GetComponentsInChildren<Counter>(true).size(), 2u);
  EXPECT_EQ(world.FindObjectsOfType<Counter>().size(), 1u);
}

class PhysicsLike : public WorldSystem {};
class DerivedPhysics : public PhysicsLike {};

TEST(Lifecycle, SystemsAreFoundByTypeOrBase) {
  World world;
  EXPECT_EQ(world.FindSystem<PhysicsLike>(), nullptr);
  // FindSystem answers null for a system that was not added, while System throws, so System suits
  // code that cannot go on without it.
  EXPECT_THROW(world.System<PhysicsLike>(), std::logic_error);
  auto& derived = world.AddSystem<DerivedPhysics>();
  // Asking for the base type finds the derived system, so callers can depend on the base and leave
  // the choice of implementation to whoever sets up the world.
  EXPECT_EQ(world.FindSystem<PhysicsLike>(), &derived);
  EXPECT_EQ(&world.System<DerivedPhysics>(), &derived);
  EXPECT_EQ(&derived.world(), &world);
}

// Per-World state that wants its World.
struct Battle {
  // A context type whose constructor takes a World& is handed the world that owns it; a type such
  // as int, used in another test, is made without one.
  explicit Battle(World& w) : world(&w) {}
  World* world;
  int ships = 0;
};

TEST(Lifecycle, ContextsAreMadeOnceAndCanReachTheirWorld) {
  World world;
  // The first use builds the Battle and later uses return the same one. A fresh one on the next
  // call would show 0 ships.
  world.Context<Battle>().ships = 3;
  EXPECT_EQ(world.Context<Battle>().ships, 3);
  EXPECT_EQ(world.Context<Battle>().world, &world);
}

class PauseListener : public Component {
 public:
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { quit = true; }
  std::vector<bool> pauses;
  bool quit = false;
};

TEST(Lifecycle, ActiveComponentsHearThatTheAppPausesAndQuits) {
  World world;
  auto* listener = world.CreateObject("Net")->AddComponent<PauseListener>();
  auto* asleep = world.CreateObject("Off")->AddComponent<PauseListener>();
  // An inactive component gets neither pause nor resume, which is why its list stays empty.
  asleep->gameObject().SetActive(false);
  world.ApplicationPause(true);
  world.ApplicationPause(false);
  world.ApplicationQuit();
  EXPECT_EQ(listener->pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(listener->quit);
  EXPECT_TRUE(asleep->pauses.empty());
  // Telling components that the app quits is separate from asking for it: ApplicationQuit runs the
  // hooks and leaves this flag alone, and RequestQuit sets it.
  EXPECT_FALSE(world.quitRequested());
  world.RequestQuit();
  EXPECT_TRUE(world.quitRequested());
}

// Leaves wreckage behind when it goes.
class Wrecker : public Component {
 public:
  explicit Wrecker(Journal* journal) : journal_(journal) {}
  void OnDestroy() override {
    journal_->push_back("wrecked " + name());
    // Only an object named "Ship" leaves a new Wrecker behind. Without the name check each wreck
    // would make another as it was destroyed, and the chain would have no end.
    if (name() == "Ship") world().CreateObject("Wreck")->AddComponent<Wrecker>(journal_);
  }

 private:
  Journal* journal_;
};

TEST(Lifecycle, EndingTheWorldDestroysEverythingWithItsHooks) {
  // Declared outside the inner block, since the world's destructor at the closing brace writes the
  // entries that are compared afterwards. The wreck made during teardown has to be destroyed with
  // its hook as well.
  Journal journal;
  {
    World world;
    world.CreateObject("Ship")->AddComponent<Wrecker>(&journal);
    world.Step(0.01f);
  }
  EXPECT_EQ(journal, (Journal{"wrecked Ship", "wrecked Wreck"}));
}

TEST(Lifecycle, ObjectsDestroyedByOnDestroyGoInTheSameFrame) {
  World world;
  GameObject* ship = world.CreateObject("Ship");
  GameObject* label = world.CreateObject("Label");
  Ref<GameObject> label_ref = label;
  class Linked : public Component {
   public:
    explicit Linked(GameObject* other) : other_(other) {}
    // Runs while the ship is already being taken down at the end of the frame. The label marked
    // here must still go in that same pass, so one step empties the world.
    void OnDestroy() override { world().Destroy(other_); }

   private:
    GameObject* other_;
  };
  ship->AddComponent<Linked>(label);
  world.Destroy(ship);
  world.Step(0.01f);
  EXPECT_FALSE(label_ref);
  EXPECT_EQ(world.objectCount(), 0u);
}

// Frame hooks reached in the ways a game class may give them: from a base class, privately,
// or next to an overload of the same name.
class HullUpdater : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};
// Has no Update of its own, so hook detection must also see what is inherited.
class FrigateUpdater : public HullUpdater {};
class PrivateLateUpdater : public Component {
 public:
  int late_updates = 0;

 private:
  // A virtual call through the base works whatever the access here, but code outside the class
  // cannot name the function, so detection has to cope with a hook it may not look at.
  void LateUpdate() override { ++late_updates; }
};
class OverloadedFixedUpdater : public Component {
 public:
  void FixedUpdate() override { ++fixed_updates; }
  // A second function of the same name makes a plain &T::FixedUpdate ambiguous. The world must
  // still call the version without arguments, which adds 1 each time.
  void FixedUpdate(int steps) { fixed_updates += steps; }
  int fixed_updates = 0;
};

// Checked while compiling: a component with no frame hooks reports none, and an inherited Update
// counts like a direct one. The last two test just their own bit, so they leave open whether other
// bits are set.
static_assert(FrameHooksOf<Component>() == 0);
static_assert(FrameHooksOf<HullUpdater>() == kUpdateHook);
static_assert(FrameHooksOf<FrigateUpdater>() == kUpdateHook);
static_assert((FrameHooksOf<PrivateLateUpdater>() & kLateUpdateHook) != 0);
static_assert((FrameHooksOf<OverloadedFixedUpdater>() & kFixedUpdateHook) != 0);

TEST(Lifecycle, FrameHooksFromABaseClassPrivateOrOverloadedAllRun) {
  World world;
  GameObject* ship = world.CreateObject("Ship");
  auto* frigate = ship->AddComponent<FrigateUpdater>();
  auto* late = ship->AddComponent<PrivateLateUpdater>();
  auto* fixed = ship->AddComponent<OverloadedFixedUpdater>();
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(frigate->updates, 2);
  EXPECT_EQ(late->late_updates, 2);
  EXPECT_EQ(fixed->fixed_updates, 2);
}

TEST(Lifecycle, ADestroyedUpdaterLeavesTheFrameAndLaterOnesKeepTheirOrder) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  world.CreateObject("First")->AddComponent<Recorder>(&journal);
  GameObject* second = world.CreateObject("Second");
  second->AddComponent<Recorder>(&journal);
  world.CreateObject("Third")->AddComponent<Recorder>(&journal);
  world.Step(0.02f);
  // Destroys the component and not its object. It is released at the end of the next step, and
  // Fourth is added after that, so a freed place in the update order must not let Fourth run ahead
  // of Third.
  world.Destroy(second->GetComponent<Recorder>());
  world.Step(0.02f);
  world.CreateObject("Fourth")->AddComponent<Recorder>(&journal);
  journal.clear();
  world.Step(0.02f);
  // Fourth's Start comes before the fixed updates of all the components, not just before its own
  // first hook.
  EXPECT_EQ(journal, (Journal{"Fourth.Start", "First.FixedUpdate", "Third.FixedUpdate",
                              "Fourth.FixedUpdate", "First.Update", "Third.Update", "Fourth.Update",
                              "First.LateUpdate", "Third.LateUpdate", "Fourth.LateUpdate"}));
}

// Leaves a piece of itself under its own object as it goes down.
class Debris : public Component {
 public:
  explicit Debris(Journal* journal) : journal_(journal) {}
  void OnDestroy() override {
    // The dying object is still usable as a parent inside its own OnDestroy. The new piece wakes
    // at once and, being a child of something on its way out, must go in the same frame.
    world().CreateObject(name() + " debris", &gameObject())->AddComponent<Recorder>(journal_);
  }

 private:
  Journal* journal_;
};

TEST(Lifecycle, PiecesMadeUnderDyingObjectsGoInTheOrderTheirObjectsWereMade) {
  Journal journal;  // outlives the World, whose teardown still writes to it
  World world;
  GameObject* first = world.CreateObject("First");
  first->AddComponent<Debris>(&journal);
  GameObject* second = world.CreateObject("Second");
  second->AddComponent<Debris>(&journal);
  GameObject* survivor = world.CreateObject("Survivor");
  world.Step(0.01f);
  // Destroyed in the reverse of the order they were made, so the journal can tell the two orders
  // apart: pieces are created in the order of these calls, and taken down in the order of their
  // parents' making.
  world.Destroy(second);
  world.Destroy(first);
  world.Step(0.01f);
  // Second went down first, but First was made first.
  EXPECT_EQ(journal,
            (Journal{"Second debris.Awake", "Second debris.OnEnable", "First debris.Awake",
                     "First debris.OnEnable", "First debris.OnDisable", "First debris.OnDestroy",
                     "Second debris.OnDisable", "Second debris.OnDestroy"}));
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_EQ(world.RootObjects(), (std::vector<GameObject*>{survivor}));
}

TEST(Lifecycle, AReferenceToAFreedThingStaysNullWhenItsPlaceIsReused) {
  World world;
  GameObject* splash = world.CreateObject("Splash");
  auto* rec = world.CreateObject("Sound")->AddComponent<HullUpdater>();
  Ref<GameObject> splash_ref = splash;
  Ref<HullUpdater> rec_ref = rec;
  // A Ref to the base type, made from the same component, must turn null together with the one to
  // the exact type.
  Ref<Component> as_component = rec;
  world.Destroy(splash);
  world.Destroy(rec);
  world.Step(0.01f);
  EXPECT_FALSE(splash_ref);
  EXPECT_FALSE(rec_ref);
  EXPECT_FALSE(as_component);
  // New things made after the freeing: the old references still name nothing.
  std::vector<Ref<GameObject>> fresh;
  // Several objects of the same name and kind are made to give the world a chance to reuse the
  // freed places. An old Ref that went by place or name alone could then come back to life
  // pointing at a newcomer.
  for (int i = 0; i < 4; ++i) {
    GameObject* go = world.CreateObject("Splash");
    go->AddComponent<HullUpdater>();
    fresh.push_back(go);
  }
  EXPECT_FALSE(splash_ref);
  EXPECT_FALSE(rec_ref);
  for (const Ref<GameObject>& ref : fresh) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->name(), "Splash");
    EXPECT_NE(ref->GetComponent<HullUpdater>(), nullptr);
  }
  // A reference made in another World never finds this one's things.
  World other;
  // This object is made in a world where little else has happened, so its place may well match one
  // in use in the first world. The Ref must look in its own world and come out null.
  Ref<GameObject> elsewhere = other.CreateObject("Splash");
  other.Destroy(elsewhere.get());
  other.Step(0.01f);
  EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace bs
