/*
 * Moves kinematic ships against rocks, a sea and one another, and checks which contact messages
 * each side hears, how often and in what order. ContactLog components write to one journal owned
 * by the fixture, and tests compare it with the expected lines. Contacts are found during World
 * steps, so a test first places or moves objects, then steps, then reads the journal. The
 * parameterised suites repeat one voyage over several collider shapes and one overlap over several
 * ways of ending it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace bs {
namespace {

using Journal = std::vector<std::string>;

// Writes every contact its object is told of: "<object> enter <other>", "... exit ...",
// "... hit ..."; stays are only counted.
class ContactLog : public Component {
 public:
  // The journal is borrowed, not owned, and several logs write to the same one, which keeps the
  // order between objects.
  explicit ContactLog(Journal* journal) : journal_(journal) {}
  // The line is written before the hook runs, so a hook that throws or deactivates its object
  // still leaves the entry in the journal.
  void OnTriggerEnter(Collider& other) override {
    Note("enter", other);
    if (on_enter) on_enter(other);
  }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  // Solid collisions share the journal, so an unexpected one breaks the comparison in tests that
  // expect trigger lines or silence.
  void OnCollisionEnter(Collision& collision) override { Note("hit", collision.collider()); }

  // Optional; it is tested before use because calling an empty std::function throws.
  std::function<void(Collider&)> on_enter;
  int stays = 0;

 private:
  void Note(const std::string& what, Collider& other) {
    // The second name is that of the object holding the collider, which is why a rock reports the
    // hull and not the ship.
    journal_->push_back(name() + " " + what + " " + other.name());
  }
  Journal* journal_;
};

class TriggerContacts : public testing::Test {
 protected:
  // A ship as the game builds one: a kinematic body on the root, the hull box on a child.
  GameObject* Ship(const std::string& name, Vec3 position, bool hull_is_trigger = true) {
    GameObject* ship = world_.CreateObject(name);
    ship->transform().SetPosition(position);
    ship->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The log sits on the root with the body, while the collider is on the child. Contacts of the
    // hull reach it through that body.
    ship->AddComponent<ContactLog>(&journal_);
    GameObject* hull = world_.CreateObject(name + " hull", ship);
    hull->SetTag("Ship");
    hull->transform().SetLocalPosition({0, 0, 0});
    // The hull is 6 long and centred on the root, so it reaches 3 m ahead and astern.
    hull->AddComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 6})->SetIsTrigger(hull_is_trigger);
    return ship;
  }
  GameObject* Rock(const std::string& name, Vec3 position, bool trigger = false) {
    GameObject* rock = world_.CreateObject(name);
    rock->SetTag("Mountain");
    rock->transform().SetPosition(position);
    // Rocks have no body, so they are static colliders. The box reaches 2 m from its centre each
    // way.
    rock->AddComponent<BoxCollider>(Vec3{}, Vec3{4, 4, 4})->SetIsTrigger(trigger);
    rock->AddComponent<ContactLog>(&journal_);
    return rock;
  }
  // Sails the object along z by the given metres, one fixed step per 0.1 m.
  void Sail(GameObject* ship, float metres) {
    // Adding a half before cutting off the fraction gives 200 steps for 20 m even if the division
    // falls slightly short.
    int steps = static_cast<int>(metres / 0.1f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      Vec3 p = ship->transform().position();
      ship->transform().SetPosition({p.x, p.y, p.z + (metres > 0 ? 0.1f : -0.1f)});
      // Stepping after every small move lets the physics see the overlap begin and end; one jump
      // over the whole distance could pass a rock unnoticed.
      world_.Step(0.02f);
    }
  }

  // Declared first so that it outlives the World, whose teardown still reports partings.
  Journal journal_;
  World world_;
};

TEST_F(TriggerContacts, AShipSailingThroughARockIsToldOnceOnEntryAndOnceOnLeaving) {
  GameObject* ship = Ship("Ship", {0, 0, 0});
  Rock("Rock", {0, 0, 10});
  // The rock spans z 8 to 12. The bow reaches it when the ship is at 5 and the stern leaves it at
  // 15, well before the voyage ends at 20.
  Sail(ship, 20);
  EXPECT_EQ(
      (Journal{"Ship enter Rock", "Rock enter Ship hull", "Ship exit Rock", "Rock exit Ship hull"}),
      journal_);
  // 10 m of overlap (6 m hull + 4 m rock) at 0.1 m per step, less the entering step.
  EXPECT_NEAR(99, ship->GetComponent<ContactLog>()->stays, 2);
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The function fits a bare object with its collider.
struct ObstacleCase {
  std::string name;
  std::function<void(GameObject*)> shape;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ObstacleCase& c, std::ostream* out) {
  *out << c.name;
}

class ObstaclesOfEveryShape : public TriggerContacts,
                              public testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstaclesOfEveryShape, AShipSailingPastIsToldOnceEachWay) {
  GameObject* ship = Ship("Ship", {0, 0, -20});
  GameObject* obstacle = world_.CreateObject("Obstacle");
  obstacle->transform().SetPosition({0, 0, 0});
  obstacle->AddComponent<ContactLog>(&journal_);
  // The collider is added while the ship is still 20 m off, so the contact begins by sailing and
  // not by creation.
  GetParam().shape(obstacle);
  Sail(ship, 40);
  EXPECT_EQ((Journal{"Ship enter Obstacle", "Obstacle enter Ship hull", "Ship exit Obstacle",
                     "Obstacle exit Ship hull"}),
            journal_);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ObstaclesOfEveryShape,
    testing::Values(ObstacleCase{"turned_box",
                                 [](GameObject* o) {
                                   // Turned by 45 degrees, the box meets the ship with an edge,
                                   // about 2.12 m from its centre instead of 1.5 m.
                                   o->transform().SetRotation(Quat::Euler(0, 45, 0));
                                   o->AddComponent<BoxCollider>(Vec3{0, 0, 0}, Vec3{3, 3, 3});
                                 }},
                    ObstacleCase{"scaled_sphere",
                                 [](GameObject* o) {
                                   // The scale doubles the collider's radius of 1, so the sphere
                                   // reaches 2 m in the world.
                                   o->transform().SetLocalScale({2, 2, 2});
                                   o->AddComponent<SphereCollider>(Vec3{}, 1.0f);
                                 }},
                    // An island's slope: one big triangle standing across the ship's course.
                    ObstacleCase{"mesh_island",
                                 [](GameObject* o) {
                                   o->AddComponent<MeshCollider>()->SetMesh(
                                       {{-10, -5, 0}, {10, -5, 0}, {0, 10, 2}}, {0, 1, 2});
                                 }},
                    ObstacleCase{
                        "sphere_trigger_on_a_body",
                        [](GameObject* o) {
                          // Here both sides have a body and a trigger, and the pair must still be
                          // reported once to each side rather than once per trigger.
                          o->AddComponent<Rigidbody>()->SetIsKinematic(true);
                          o->AddComponent<SphereCollider>(Vec3{}, 1.0f)->SetIsTrigger(true);
                        }}),
    [](const auto& info) { return info.param.name; });

TEST_F(TriggerContacts, AShipAfloatTouchesTheSeaOnceForAsLongAsItFloats) {
  GameObject* sea = world_.CreateObject("Sea");
  sea->SetTag("Water");
  sea->AddComponent<PlaneCollider>();
  // At a height of 0.5 the hull spans -0.5 to 1.5 and straddles the sea at 0. Sliding along the
  // plane for 100 steps must not end or renew the contact. The sea has no log, so one line is
  // expected.
  GameObject* ship = Ship("Ship", {0, 0.5f, 0});
  Sail(ship, 10);
  EXPECT_EQ((Journal{"Ship enter Sea"}), journal_);
}

TEST_F(TriggerContacts, CollidersWithoutABodyNeverReportEachOther) {
  // A trigger overlapping the wall from the start, yet silent: a trigger is not enough when
  // neither side has a body. Moving the wall later does not change that.
  Rock("Rock", {0, 0, 0}, true);
  GameObject* wall = Rock("Wall", {1, 0, 0});
  world_.StepFrames(5, 0.02f);
  wall->transform().SetPosition({0, 0, 0.5f});
  world_.StepFrames(5, 0.02f);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(TriggerContacts, TwoRammingShipsAreBothToldOnce) {
  GameObject* a = Ship("A", {0, 0, 0});
  Ship("B", {0, 0, 10});
  // A's bow ends at 8 and B's stern is at 7, so they still overlap at the end and no parting is
  // expected.
  Sail(a, 5);
  EXPECT_EQ((Journal{"A enter B hull", "B enter A hull"}), journal_);
}

TEST_F(TriggerContacts, SolidCollidersReportTriggerContactsOnlyThroughATrigger) {
  // Neither the hull nor the rock is a trigger, and the ship's body is kinematic: no contact.
  GameObject* ship = Ship("Ship", {0, 0, 0}, false);
  Rock("Rock", {0, 0, 5});
  // The bow ends at 5, inside the rock's 3 to 7, so the silence is not for want of an overlap.
  Sail(ship, 2);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(TriggerContacts, PartsOfOneShipDoNotTouchEachOther) {
  GameObject* ship = Ship("Ship", {0, 0, 0});
  GameObject* mast = world_.CreateObject("Mast", ship);
  // The mast stands inside the hull and is a trigger, but both belong to the body on the root, and
  // colliders of one body form no contact.
  mast->AddComponent<BoxCollider>(Vec3{}, Vec3{1, 10, 1})->SetIsTrigger(true);
  world_.StepFrames(10, 0.02f);
  EXPECT_TRUE(journal_.empty());
}

// The function ends an existing overlap without sailing; the journal lists what must be heard
// afterwards, in that order.
struct PartingCase {
  std::string name;
  std::function<void(GameObject* ship, GameObject* rock)> part;
  Journal after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PartingCase& c, std::ostream* out) {
  *out << c.name;
}

class PartingWithoutMoving : public TriggerContacts,
                             public testing::WithParamInterface<PartingCase> {};

TEST_P(PartingWithoutMoving, TheContactEndsOnceAndOnlyOnce) {
  GameObject* ship = Ship("Ship", {0, 0, 0});
  GameObject* rock = Rock("Rock", {0, 0, 3});
  world_.Step(0.02f);
  // Both sides must have entered, or the parting below would prove nothing. The rock spans z 1 to
  // 5 and so overlaps the hull from the first step.
  ASSERT_EQ(2u, journal_.size());
  // Clears the entries, so the comparison covers the parting alone.
  journal_.clear();
  GetParam().part(ship, rock);
  // One step would show the exit; ten would also show it being repeated.
  world_.StepFrames(10, 0.02f);
  EXPECT_EQ(GetParam().after, journal_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartingWithoutMoving,
    testing::Values(
        // The rock's own scripts are switched off with it and hear nothing.
        PartingCase{"rock_deactivated",
                    [](GameObject*, GameObject* rock) { rock->SetActive(false); },
                    {"Ship exit Rock"}},
        PartingCase{"ship_deactivated",
                    [](GameObject* ship, GameObject*) { ship->SetActive(false); },
                    {"Rock exit Ship hull"}},
        PartingCase{
            "rock_destroyed",
            [](GameObject* rock_owner, GameObject* rock) { rock_owner->world().Destroy(rock); },
            {"Ship exit Rock"}},
        PartingCase{
            "hull_collider_disabled",
            [](GameObject* ship, GameObject*) {
              // Child 0 is the hull, the one child that Ship() creates.
              ship->transform().GetChild(0)->gameObject().GetComponent<BoxCollider>()->SetEnabled(
                  false);
            },
            {"Ship exit Rock", "Rock exit Ship hull"}},
        PartingCase{"hull_collider_destroyed",
                    [](GameObject* ship, GameObject*) {
                      // Destroys the collider component alone; the hull object stays, so the rock
                      // can still name it.
                      ship->world().Destroy(
                          ship->transform().GetChild(0)->gameObject().GetComponent<BoxCollider>());
                    },
                    {"Ship exit Rock", "Rock exit Ship hull"}},
        // Without its body the hull is a static collider, and static colliders never meet.
        PartingCase{"ship_body_removed",
                    [](GameObject* ship, GameObject*) {
                      // The ship's log was reached through the body on the root, so once that is
                      // gone the rock's side alone is recorded.
                      ship->world().Destroy(ship->GetComponent<Rigidbody>());
                    },
                    {"Rock exit Ship hull"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TriggerContacts, AShipReactivatedInsideARockEntersAgain) {
  GameObject* ship = Ship("Ship", {0, 0, 0});
  Rock("Rock", {0, 0, 3});
  world_.Step(0.02f);
  // The ship's own log is switched off with it, so the parting adds just the rock's line, the
  // third in the journal.
  ship->SetActive(false);
  world_.Step(0.02f);
  ship->SetActive(true);
  world_.Step(0.02f);
  // Two entries, one exit and two new entries; the fixed positions read below depend on this
  // count.
  ASSERT_EQ(5u, journal_.size());
  EXPECT_EQ("Rock exit Ship hull", journal_[2]);
  Journal again(journal_.begin() + 3, journal_.end());
  // The order in which the two sides hear of the new meeting is not part of what is checked, so
  // the lines are sorted first.
  std::sort(again.begin(), again.end());
  EXPECT_EQ((Journal{"Rock enter Ship hull", "Ship enter Rock"}), again);
}

TEST_F(TriggerContacts, AShipDestroyedByTheRockItTouchesIsToldNothingMore) {
  // The ship's own handler sinks it at the first touch, as a ship that runs aground does.
  GameObject* ship = Ship("Ship", {0, 0, 0});
  // The hook runs while the contact is being reported, so the ship goes inactive between the
  // telling of one side and of the other.
  ship->GetComponent<ContactLog>()->on_enter = [ship](Collider& other) {
    if (other.CompareTag("Mountain")) ship->SetActive(false);
  };
  Rock("Rock", {0, 0, 3});
  // Further steps would bring out a late entry or exit.
  world_.StepFrames(5, 0.02f);
  // The rock heard neither the meeting (the ship left before it was told) nor a parting.
  EXPECT_EQ((Journal{"Ship enter Rock"}), journal_);
}

TEST_F(TriggerContacts, AHandlerThatThrowsIsLoggedAndTheOtherSideStillHears) {
  GameObject* ship = Ship("Ship", {0, 0, 0});
  // The exception must stay inside the step: the rock is still told, and the message ends up in
  // the World's log.
  ship->GetComponent<ContactLog>()->on_enter = [](Collider&) { throw std::runtime_error("boom"); };
  Rock("Rock", {0, 0, 3});
  world_.Step(0.02f);
  EXPECT_EQ((Journal{"Ship enter Rock", "Rock enter Ship hull"}), journal_);
  EXPECT_TRUE(world_.log().Contains("boom"));
}

}  // namespace
}  // namespace bs
