/*
 * Runs whole worlds in steps of 0.02 s and checks how bodies fall, land, rest, stack and answer to
 * forces. The fixture lays a sea at height 0 and drops pieces that carry a collider, a body and a
 * Landing. The simulation calls Landing during the steps, and the tests read its record
 * afterwards. The sea carries a Landing too, so both sides of a contact can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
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

// Counts the solid contacts its object meets and remembers the last one.
class Landing : public Component {
 public:
  // Each new contact overwrites the details and raises the count, so the fields describe the
  // latest touch only.
  void OnCollisionEnter(Collision& collision) override {
    ++landings;
    // Keeps a copy of the name, which stays readable after the other object is destroyed.
    other = collision.collider().name();
    point = collision.point();
    normal = collision.normal();
    closing_speed = collision.relativeVelocity().magnitude();
    // Only the body and the collider go. The object and this component stay, so the test can still
    // read the count afterwards.
    if (sink_on_water && collision.collider().CompareTag("Water")) {
      // As sinking debris does: the piece gives up its body and collider at the first touch.
      world().Destroy(GetComponent<Rigidbody>());
      world().Destroy(GetComponent<Collider>());
    }
  }

  int landings = 0;
  std::string other;
  Vec3 point;
  Vec3 normal;
  float closing_speed = 0.0f;
  bool sink_on_water = false;
};

class Debris : public testing::Test {
 protected:
  // The sea has a collider but no body, so it does not fall and can only be landed on.
  void SetUp() override {
    GameObject* sea = world_.CreateObject("WaterProDaytime");
    sea->SetTag("Water");
    sea->AddComponent<PlaneCollider>();
    sea_log_ = sea->AddComponent<Landing>();
  }
  // The box has an edge of 1 m and the ball a radius of 0.5, so both come to rest with their
  // centre half a metre above the ground.
  GameObject* Piece(Vec3 position, bool box = true) {
    GameObject* piece = world_.CreateObject("Piece");
    piece->transform().SetPosition(position);
    if (box) {
      piece->AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1});
    } else {
      piece->AddComponent<SphereCollider>(Vec3{}, 0.5f);
    }
    piece->AddComponent<Rigidbody>();
    piece->AddComponent<Landing>();
    return piece;
  }
  // The fixed step makes results repeatable: one second is 50 steps.
  void Seconds(float seconds) { world_.StepSeconds(seconds, 0.02f); }

  World world_;
  Landing* sea_log_ = nullptr;
};

TEST_F(Debris, FallsUnderTheGameGravity) {
  GameObject* piece = Piece({0, 100, 0});
  Seconds(1.0f);
  auto* body = piece->GetComponent<Rigidbody>();
  // Gravity here is 10 m/s per second: 50 steps of 0.2 m/s each. Updating speed before position
  // gives a fall of 5.1 m and the other way round 4.9 m, so the margin of 0.11 below takes either.
  EXPECT_NEAR(-10.0f, body->velocity().y, 1e-3f);
  // Stepped in 0.02 s steps: within one step's worth of the exact 5 m.
  EXPECT_NEAR(95.0f, piece->transform().position().y, 0.11f);
}

TEST_F(Debris, ComesToRestOnTheSeaAndLandsOnce) {
  for (bool box : {true, false}) {
    GameObject* piece = Piece({3, 20, 4}, box);
    // The sideways push gives friction something to stop.
    piece->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    Seconds(4.0f);
    auto* log = piece->GetComponent<Landing>();
    EXPECT_EQ(1, log->landings) << box;
    EXPECT_EQ("WaterProDaytime", log->other);
    EXPECT_NEAR(0.0f, log->point.y, 0.05f);
    EXPECT_NEAR(1.0f, log->normal.y, 1e-4f);
    // The fall of 19.5 m takes about 2 s and ends at about the square root of 2 x 10 x 19.5, or
    // 19.7 m/s, so the recorded speed must be the one from before the contact stopped the piece.
    EXPECT_GT(log->closing_speed, 15.0f);
    Vec3 p = piece->transform().position();
    EXPECT_NEAR(0.5f, p.y, 0.01f) << box;
    // Friction on the water has stopped the drift.
    EXPECT_NEAR(0.0f, piece->GetComponent<Rigidbody>()->velocity().magnitude(), 0.25f);
    // A piece at rest keeps touching the water, and that must not be reported as a new landing.
    Seconds(3.0f);
    EXPECT_EQ(1, log->landings);
    EXPECT_NEAR(0.5f, piece->transform().position().y, 0.01f);
    world_.Destroy(piece);
  }
  // The sea heard each landing once as well.
  EXPECT_EQ(2, sea_log_->landings);
}

TEST_F(Debris, PiecesThatGiveUpTheirBodyOnTheWaterStopBeingSimulated) {
  GameObject* piece = Piece({0, 5, 0});
  piece->GetComponent<Landing>()->sink_on_water = true;
  Seconds(3.0f);
  EXPECT_EQ(1, piece->GetComponent<Landing>()->landings);
  EXPECT_EQ(nullptr, piece->GetComponent<Rigidbody>());
  float y = piece->transform().position().y;
  // With its body gone nothing may move the piece any more, so the height must be the same after
  // another second.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(y, piece->transform().position().y);
}

TEST_F(Debris, RestsOnAnIslandOrADeckAboveTheSea) {
  GameObject* island = world_.CreateObject("Island");
  island->SetTag("Mountain");
  island->AddComponent<MeshCollider>()->SetMesh(
      {{-10, 3, -10}, {10, 3, -10}, {10, 3, 10}, {-10, 3, 10}}, {0, 2, 1, 0, 3, 2});
  GameObject* deck = world_.CreateObject("Deck");
  // The deck's top is at 1 + 2 / 2 = 2, so the ball rests at 2.5, while the island's top at 3
  // holds the box at 3.5. The turn about y leaves the deck level.
  deck->transform().SetPosition({30, 1, 0});
  deck->transform().SetRotation(Quat::Euler(0, 30, 0));
  deck->AddComponent<BoxCollider>(Vec3{}, Vec3{6, 2, 6});

  GameObject* on_island = Piece({0, 10, 0});
  GameObject* on_deck = Piece({30, 10, 0}, false);
  Seconds(4.0f);
  EXPECT_NEAR(3.5f, on_island->transform().position().y, 0.02f);
  EXPECT_EQ("Island", on_island->GetComponent<Landing>()->other);
  EXPECT_NEAR(2.5f, on_deck->transform().position().y, 0.02f);
  EXPECT_EQ("Deck", on_deck->GetComponent<Landing>()->other);
  // Neither piece fell through. The deck's underside lies right on the water, but deck and sea
  // have no body, so that touch is not counted.
  EXPECT_EQ(0, sea_log_->landings);
}

TEST_F(Debris, KinematicBodiesAndBodiesWithoutGravityStayPut) {
  GameObject* moored = Piece({0, 10, 0});
  moored->GetComponent<Rigidbody>()->SetIsKinematic(true);
  // A kinematic body must ignore the force as well as gravity.
  moored->GetComponent<Rigidbody>()->AddForce({0, -1000, 0});
  GameObject* floating = Piece({5, 10, 0});
  floating->GetComponent<Rigidbody>()->SetUseGravity(false);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(10.0f, moored->transform().position().y);
  EXPECT_FLOAT_EQ(10.0f, floating->transform().position().y);
}

TEST_F(Debris, ForcesDragAndSpin) {
  GameObject* piece = Piece({0, 50, 0});
  auto* body = piece->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(2.0f);
  body->AddForce({0, 0, 10}, ForceMode::kImpulse);  // 5 m/s
  world_.Step(0.02f);
  EXPECT_NEAR(5.0f, body->velocity().z, 1e-4f);
  // Drag divides the speed by 1 + 1 x 0.02 in each step, which leaves 1 / 1.02^50 = 0.3715.
  // Multiplying by 0.98 instead would leave 0.364 and fall outside the tolerance.
  body->SetDrag(1.0f);
  Seconds(1.0f);
  // About e^-1 of the speed is left after a second with a drag of 1.
  EXPECT_NEAR(5.0f * 0.3715f, body->velocity().z, 0.01f);

  // Without this the spin could slow down and the turn would come out short of pi radians in one
  // second, 180 degrees.
  body->SetAngularDrag(0.0f);
  body->SetAngularVelocity({0, Mathf::kPI, 0});  // half a turn per second
  Seconds(1.0f);
  EXPECT_NEAR(180.0f, piece->transform().eulerAngles().y, 0.5f);
}

// Both fall at the same rate and keep a gap of 1 m until the lower one lands, so the upper one
// meets a piece and not the sea. Its margin is wider because the errors of two contacts add up in
// its height.
TEST_F(Debris, TwoFallingPiecesStackInsteadOfPassing) {
  GameObject* lower = Piece({0, 2, 0});
  GameObject* upper = Piece({0, 4, 0});
  Seconds(4.0f);
  EXPECT_NEAR(0.5f, lower->transform().position().y, 0.05f);
  EXPECT_NEAR(1.5f, upper->transform().position().y, 0.08f);
  EXPECT_EQ("Piece", upper->GetComponent<Landing>()->other);
}

}  // namespace
}  // namespace bs
