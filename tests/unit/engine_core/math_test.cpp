/*
 * Checks the engine's scalar, vector, quaternion, matrix and colour helpers against values that
 * can be worked out by hand. The rotation tests fix one convention that the others build on: y is
 * up, axes are left-handed, angles are in degrees, and roll is applied first, then pitch, then
 * heading. Two helpers compare results within a tolerance, one per component and one on the
 * circle, while many plain arithmetic checks ask for exact equality. The tests share no state, so
 * each can run alone. Tables of cases hold the wrap-around and clamping limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {
namespace {

constexpr float kTol = 1e-4f;

// Compares each component by itself, so a failure names the axis that is off. The EXPECT macros do
// not stop the test, so the later components are still checked.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// The same angle, allowing 0 and 360 to meet.
void ExpectAngle(float actual, float expected, float tol = 1e-3f) {
  // DeltaAngle gives the signed difference by the short way round, so 359.9995 against 0 counts as
  // 0.0005 and passes, where plain subtraction would give nearly 360.
  EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(actual, expected)), 0.0f, tol)
      << actual << " vs " << expected;
}

struct RotateCase {
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

// Fixes the sign of each axis with quarter turns, where every result is another unit axis. The
// last case takes pitch 350 as pitch -10: forward rises to about (0, 0.174, 0.985).
TEST(Quat, EulerTurnsTheAxesLeftHandedWithYUp) {
  const RotateCase cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // heading 90: bow to starboard
      {{0, -90, 0}, Vec3::forward(), Vec3::left()},
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // positive pitch: nose down
      {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
      {{0, 0, 90}, Vec3::right(), Vec3::up()},  // positive roll: starboard side up
      {{0, 180, 0}, Vec3::forward(), Vec3::back()},
      {{350, 0, 0},
       Vec3::forward(),
       {0, std::sin(10 * Mathf::kDeg2Rad), std::cos(10 * Mathf::kDeg2Rad)}},
  };
  for (const RotateCase& c : cases) {
    // Adds the Euler angles to any failure below, since the comparison itself does not know which
    // table row it came from.
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(Quat::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Quat, EulerAppliesRollThenPitchThenHeading) {
  // Roll 90 takes right to up, pitch 90 takes up to forward, heading 90 takes forward to right.
  Vec3 v = Vec3::right();
  Vec3 by_hand = Quat::Euler(0, 90, 0) * (Quat::Euler(90, 0, 0) * (Quat::Euler(0, 0, 90) * v));
  ExpectVec(Quat::Euler(90, 90, 90) * v, by_hand);
  // A wrong order (heading first) gives a different direction for this vector.
  Vec3 wrong = Quat::Euler(0, 0, 90) * (Quat::Euler(90, 0, 0) * (Quat::Euler(0, 90, 0) * v));
  // The two orders end at right and left, which are 2 apart. In the wrong order heading takes
  // right to back, pitch takes back to up, and roll takes up to left.
  EXPECT_GT((by_hand - wrong).magnitude(), 0.5f);
  ExpectVec(by_hand, Vec3::right());
  ExpectVec(wrong, Vec3::left());
}

// The angles read back need not be the ones put in, only the same rotation. Pitch 100 goes past
// the vertical, so it comes back as pitch 80 with heading and roll both turned by 180, and heading
// 450 comes back as 90.
TEST(Quat, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}},
      {{350, 0, 0}, {350, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},    {{0, 450, 0}, {0, 90, 0}},
      {{30, 200, 340}, {30, 200, 340}}, {{100, 0, 0}, {80, 180, 180}}, {{0, 0, -45}, {0, 0, 315}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    Vec3 e = Quat::Euler(c.in).eulerAngles();
    // ExpectAngle would accept 360 for 0, so the half-open range from 0 up to but not including
    // 360 needs its own check.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    ExpectAngle(e.x, c.out.x);
    ExpectAngle(e.y, c.out.y);
    ExpectAngle(e.z, c.out.z);
  }
}

// With the nose straight down, heading and roll turn about the same line, so many pairs of them
// describe one rotation. The test therefore compares whole rotations and reads only the pitch by
// itself.
TEST(Quat, EulerAnglesOfAShipPitchedStraightDownRoundTrip) {
  Quat q = Quat::Euler(90, 30, 0);
  EXPECT_TRUE(Quat::Euler(q.eulerAngles()) == q);
  ExpectAngle(q.eulerAngles().x, 90.0f);
}

TEST(Quat, PitchOf350RaisesTheBowByTen) {
  Vec3 bow = Quat::Euler(350, 0, 0) * Vec3::forward();
  // The rotated bow has length 1, so its height is the sine of its angle above the horizon and the
  // arc sine gives that angle back.
  EXPECT_NEAR(std::asin(bow.y) * Mathf::kRad2Deg, 10.0f, 1e-3f);
}

TEST(Quat, LookRotationFacesTheDirectionWithTheTopUp) {
  // The last direction is almost straight down, close to the point where the sideways axis can no
  // longer be found from the direction and up.
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.001f}};
  for (Vec3 d : dirs) {
    Quat q = Quat::LookRotation(d);
    ExpectVec(q * Vec3::forward(), d.normalized());
    EXPECT_NEAR(Vec3::Dot(q * Vec3::right(), Vec3::up()), 0.0f, kTol);  // no roll
    EXPECT_GE((q * Vec3::up()).y, -kTol);
  }
  EXPECT_TRUE(Quat::LookRotation(Vec3::right()) == Quat::Euler(0, 90, 0));
  // A zero vector has no direction to face, and the result is then no rotation at all.
  EXPECT_TRUE(Quat::LookRotation(Vec3::zero()) == Quat::Identity());
  // Looking straight up leaves the roll open, so only the forward axis is compared here.
  ExpectVec(Quat::LookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

TEST(Quat, RotateTowardsStepsAtMostTheGivenAngleAndNeverOvershoots) {
  Quat from = Quat::Euler(0, 0, 0);
  Quat to = Quat::Euler(0, 90, 0);
  struct Case {
    float max_degrees;
    float expected_heading;
  };
  // The targets are 90 degrees apart: a limit of 500 stops at 90, and a limit of 0 stays at the
  // start.
  const Case cases[] = {{10, 10}, {45, 45}, {89.9f, 89.9f}, {90, 90}, {500, 90}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_degrees);
    Quat r = Quat::RotateTowards(from, to, c.max_degrees);
    ExpectAngle(r.eulerAngles().y, c.expected_heading);
  }
  // Stepping repeatedly lands exactly on the target and stays there.
  Quat q = from;
  // Twelve steps of 7 reach 84, the thirteenth covers the last 6, and the other seven must leave
  // the target unchanged.
  for (int i = 0; i < 20; ++i) q = Quat::RotateTowards(q, to, 7.0f);
  EXPECT_EQ(Quat::Angle(q, to), 0.0f);
  EXPECT_TRUE(q == to);
  // It takes the short way round: from heading 350 to 10 passes through 0.
  Quat mid = Quat::RotateTowards(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 10.0f);
  // The short way from 350 to 10 is 20 degrees, so a step of 10 ends halfway. The heading may read
  // as just under 360, which ExpectAngle accepts.
  ExpectAngle(mid.eulerAngles().y, 0.0f);
}

TEST(Quat, AngleSlerpAndInverse) {
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0)), 20.0f, 1e-3f);
  // Exact on purpose: a dot product one rounding step below 1 would become roughly 0.04 degrees
  // through an arc cosine, and equal rotations must still give 0.
  EXPECT_EQ(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 10, 0)), 0.0f);
  Quat half = Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f);
  ExpectAngle(half.eulerAngles().y, 45.0f);
  // A fraction above 1 is clamped, so 2 gives the end rotation and does not turn on to 180.
  EXPECT_TRUE(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 2.0f) == Quat::Euler(0, 90, 0));
  Quat q = Quat::Euler(20, 30, 40);
  EXPECT_TRUE(q * Quat::Inverse(q) == Quat::Identity());
  ExpectVec(Quat::Inverse(q) * (q * Vec3{1, 2, 3}), {1, 2, 3});
  // q and -q are the same rotation.
  EXPECT_TRUE(q == (Quat{-q.x, -q.y, -q.z, -q.w}));
  // One degree of roll must still count as different, which limits how loose the comparison may
  // be.
  EXPECT_FALSE(q == Quat::Euler(20, 30, 41));
}

TEST(Quat, AngleAxisAndComposition) {
  EXPECT_TRUE(Quat::AngleAxis(90, Vec3::up()) == Quat::Euler(0, 90, 0));
  EXPECT_TRUE(Quat::AngleAxis(90, Vec3::right()) == Quat::Euler(90, 0, 0));
  // a * b applies b first.
  Quat yaw = Quat::Euler(0, 90, 0);
  Quat pitch = Quat::Euler(90, 0, 0);
  // Pitch takes up to forward and yaw takes forward to right, so both sides come to right.
  ExpectVec((yaw * pitch) * Vec3::up(), yaw * (pitch * Vec3::up()));
  EXPECT_TRUE(Quat::FromToRotation(Vec3::forward(), Vec3::right()) == yaw);
  // Opposite vectors have a zero cross product and so no single turning axis. Any perpendicular
  // axis will do, so only the turned vector is compared.
  ExpectVec(Quat::FromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back());
}

TEST(Mathf, RoundsHalfToEven) {
  struct Case {
    float in;
    int out;
  };
  // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The values just beside
  // 2.5 show that only a true tie follows that rule.
  const Case cases[] = {{0.5f, 0},    {1.5f, 2},    {2.5f, 2},   {-0.5f, 0}, {-1.5f, -2},
                        {2.4999f, 2}, {2.5001f, 3}, {-2.5f, -2}, {3.5f, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    // Rounding -0.5 may give negative zero, which compares equal to 0.
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
  }
}

TEST(Mathf, AnglesWrapAndMoveTheShortWay) {
  struct Case {
    float a, b, delta;
  };
  // Results lie above -180 and up to 180, so a half turn comes out as +180 from either start: 0 to
  // 540 and -90 to 90 both give 180.
  const Case cases[] = {{0, 90, 90},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
                        {0, 540, 180}, {-90, 90, 180}, {720, 725, 5}};
  for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  // The step of 50 is longer than the 20 degrees left, so it ends on the target as given, 10 and
  // not 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
  // Unlike a plain floating-point remainder, which would keep the sign and give -10, the result is
  // brought into the range from 0 to the length.
  EXPECT_NEAR(Mathf::Repeat(-10, 360), 350, 1e-4f);
  EXPECT_NEAR(Mathf::Repeat(370, 360), 10, 1e-4f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampReachesTheTargetWithoutOvershoot) {
  float value = 0.0f;
  float velocity = 0.0f;
  // At 60 steps a second this is ten seconds, over thirty times the smoothing time of 0.3. The
  // velocity variable lives outside the loop so that the same one goes into each call.
  for (int i = 0; i < 600; ++i) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(value, 10.0f);
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(Vec3, ArithmeticAndGeometry) {
  Vec3 a{1, 2, 3};
  Vec3 b{4, 5, 6};
  EXPECT_EQ(a + b, (Vec3{5, 7, 9}));
  EXPECT_EQ(b - a, (Vec3{3, 3, 3}));
  EXPECT_EQ(a * 2.0f, (Vec3{2, 4, 6}));
  EXPECT_EQ(Vec3::Dot(a, b), 32.0f);
  // Left-handed: forward x up = left... cross follows the usual formula.
  EXPECT_EQ(Vec3::Cross(Vec3::up(), Vec3::forward()), Vec3::right());
  EXPECT_NEAR((Vec3{3, 4, 0}).magnitude(), 5.0f, 1e-6f);
  // Normalizing a zero vector must give zero, not the NaN that dividing by its length would
  // produce.
  EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
  EXPECT_NEAR(Vec3::Distance(a, b), std::sqrt(27.0f), 1e-5f);
  EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), (Vec3{2.5f, 3.5f, 4.5f}));
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vec3{3, 0, 0}));
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), (Vec3{1, 0, 0}));
  EXPECT_NEAR(Vec3::Angle(Vec3::forward(), Vec3::right()), 90.0f, 1e-4f);
  // The sign depends on the axis: about up, a turn from forward to right is positive, which agrees
  // with positive heading.
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, 1e-4f);
  EXPECT_EQ(Vec3::ProjectOnPlane({1, 5, 2}, Vec3::up()), (Vec3{1, 0, 2}));
  EXPECT_EQ(Vec3::Reflect({1, -1, 0}, Vec3::up()), (Vec3{1, 1, 0}));
  EXPECT_NEAR(Vec3::ClampMagnitude({10, 0, 0}, 2).magnitude(), 2.0f, 1e-6f);
  EXPECT_NEAR(Vec2::SignedAngle(Vec2::right(), Vec2::up()), 90.0f, 1e-4f);
  EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, 0.5f), (Vec2{1, 2}));
}

TEST(Matrix4, TrsInverseAndProjection) {
  Matrix4 m = Matrix4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
  // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
  // 0), then (3, 2, 3).
  ExpectVec(m.MultiplyPoint3x4(Vec3::forward()), {3, 2, 3});
  ExpectVec(m.inverse().MultiplyPoint3x4({3, 2, 3}), Vec3::forward());
  ExpectVec((m * m.inverse()).MultiplyPoint({5, 6, 7}), {5, 6, 7});
  Matrix4 p = Matrix4::Perspective(60, 1.5f, 1, 100);
  // Depth runs along positive z, and the near distance 1 and far distance 100 map to -1 and 1. The
  // far result depends on the divide by w, since w grows with depth.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(Color, ParsesHexAndNames) {
  EXPECT_EQ(Color::Parse("#ff0000"), Color::red());
  // The optional fourth pair is alpha, and 0x80 is 128 of 255, slightly more than one half.
  EXPECT_EQ(Color::Parse("#00FF0080")->a, 128 / 255.0f);
  EXPECT_EQ(Color::Parse("Red"), Color::red());
  EXPECT_EQ(Color::Parse("orange"), Color::FromBytes(255, 165, 0));
  EXPECT_FALSE(Color::Parse("#12345").has_value());
  EXPECT_FALSE(Color::Parse("#zz0000").has_value());
  // A known name at the start is not enough; the whole text must match.
  EXPECT_FALSE(Color::Parse("reddish").has_value());
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace bs
