/*
 * Steps Worlds by a fixed frame time and compares particle counts, positions and fades with values
 * worked out by hand. Most tests start from BurstEmitter, which yields a stopped emitter with a
 * fixed lifetime, adjust its settings, and then call Emit for a burst or Play for a steady rate.
 * Nothing ages until the World is stepped, so expected results follow from the number of frames.
 * Settings that draw random values come before Emit, since particles take them at birth.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/graphics/particle_simulation.h"
#include "engine/graphics/particle_system.h"

namespace bs {
namespace {

// Seconds per frame: ten frames make one second in the expected values below.
constexpr float kDt = 0.1f;

// An emitter that only emits when told to, as the shared effect emitters are.
ParticleSystem* BurstEmitter(World& world, float lifetime) {
  GameObject* object = world.CreateObject("Splash");
  auto* system = object->AddComponent<ParticleSystem>();
  // A new system plays at once, so it is stopped before any frame can run.
  system->Stop();
  // With a rate of zero even a later Play() streams nothing until a test sets a rate of its own.
  system->settings().rate_over_time = 0.0f;
  system->settings().start_lifetime = RandomRange::Constant(lifetime);
  return system;
}

TEST(ParticleSystemTest, BurstParticlesLiveTheirLifetimeAndNoLonger) {
  struct Case {
    float lifetime;
    int frames;
    int alive;
  };
  // Each pair brackets the moment of death: 0.25 s is outlived at frame 3 (0.3 s) but not at frame
  // 2 (0.2 s). At 10 and 30 frames the age meets the lifetime exactly, so rounding in the summed
  // frame times must not grant another frame.
  const Case cases[] = {{1.0f, 0, 20}, {1.0f, 9, 20},  {1.0f, 10, 0}, {0.25f, 2, 20},
                        {0.25f, 3, 0}, {3.0f, 29, 20}, {3.0f, 30, 0}};
  for (const Case& c : cases) {
    World world;
    ParticleSystem* system = BurstEmitter(world, c.lifetime);
    system->Emit(20);
    world.StepFrames(c.frames, kDt);
    EXPECT_EQ(system->particleCount(), c.alive) << c.lifetime << " s after " << c.frames;
  }
}

TEST(ParticleSystemTest, RandomLifetimesStayInTheirRangeAndDieOff) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 1.0f);
  system->settings().start_lifetime = {0.5f, 1.5f};
  system->Emit(200);
  for (const Particle& p : system->particles()) {
    EXPECT_GE(p.start_lifetime, 0.5f);
    EXPECT_LE(p.start_lifetime, 1.5f);
  }
  int last = system->particleCount();
  // Sixteen frames are 1.6 s, just past the longest lifetime of 1.5 s. No new particles are
  // emitted meanwhile, so the count may fall or stay but not rise.
  for (int frame = 0; frame < 16; ++frame) {
    world.Step(kDt);
    EXPECT_LE(system->particleCount(), last);
    last = system->particleCount();
    // Frames count from zero, so index 4 is the state after 0.5 s, the shortest lifetime, and
    // index 9 the state after 1.0 s, when some have died and some have not.
    if (frame == 4) {
      EXPECT_EQ(last, 200) << "none dies before half a second";
    }
    if (frame == 9) {
      EXPECT_GT(last, 0);
      EXPECT_LT(last, 200);
    }
  }
  EXPECT_EQ(last, 0);
}

TEST(ParticleSystemTest, PlayingSystemEmitsItsRateAndAStoppedOneNothing) {
  World world;
  GameObject* object = world.CreateObject("Smoke");
  auto* system = object->AddComponent<ParticleSystem>();
  system->settings().rate_over_time = 10.0f;
  // The long lifetime keeps deaths out of the count, which then equals the number emitted: 10 per
  // second for 1 s.
  system->settings().start_lifetime = RandomRange::Constant(100.0f);
  EXPECT_TRUE(system->isPlaying()) << "plays on awake";
  world.StepFrames(10, kDt);
  EXPECT_EQ(system->particleCount(), 10);

  system->Stop();
  EXPECT_FALSE(system->isPlaying());
  world.StepFrames(20, kDt);
  EXPECT_EQ(system->particleCount(), 10) << "a stopped system emits nothing; its particles live on";

  // Passing true also removes the living particles, where a plain Stop() lets them live on.
  system->Stop(true);
  EXPECT_EQ(system->particleCount(), 0);
  world.StepFrames(20, kDt);
  EXPECT_EQ(system->particleCount(), 0);

  // The 40 frames spent stopped are not made up for: 0.5 s at 10 per second gives 5, not 45.
  system->Play();
  world.StepFrames(5, kDt);
  EXPECT_EQ(system->particleCount(), 5);
}

TEST(ParticleSystemTest, OneShotSystemEmitsForItsDurationThenEnds) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 2.0f);
  // The settings are changed while the system is stopped, so the whole one-second run uses them.
  system->settings().loop = false;
  system->settings().duration = 1.0f;
  system->settings().rate_over_time = 20.0f;
  system->Play();
  world.StepFrames(5, kDt);
  EXPECT_EQ(system->particleCount(), 10);
  EXPECT_TRUE(system->isEmitting());
  // These 10 frames reach 1.5 s, but emission ends at 1.0 s, which leaves 20 particles rather than
  // 30.
  world.StepFrames(10, kDt);
  EXPECT_EQ(system->particleCount(), 20) << "the rate over the one second of its duration";
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying()) << "still playing while its particles live";
  // At 3.0 s even the particles born at the end of the duration have spent their 2 s, and with the
  // last of them the system stops counting as playing.
  world.StepFrames(15, kDt);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
}

TEST(ParticleSystemTest, GravityModifierPullsParticlesDown) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 10.0f);
  // No starting speed and a point shape leave gravity as the sole cause of movement, beginning at
  // the origin.
  system->settings().start_speed = RandomRange::Constant(0.0f);
  system->settings().shape.kind = ParticleShape::Kind::kPoint;
  system->settings().gravity_modifier = 1.0f;
  system->Emit(1);
  world.StepFrames(10, kDt);
  const Particle& p = system->particles().at(0);
  // Ten steps of 0.1 s add -1 each, so the World's gravity is taken as 10 downwards.
  EXPECT_NEAR(p.velocity.y, -10.0f, 1e-4f);
  // Each step adds the pull to the speed, then moves: 0.1 * (1 + 2 + ... + 10).
  EXPECT_NEAR(p.position.y, -5.5f, 1e-4f);
}

TEST(ParticleSystemTest, BurstAtAPointStaysWhereItWasEmitted) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 10.0f);
  system->settings().shape.kind = ParticleShape::Kind::kPoint;
  system->settings().start_speed = RandomRange::Constant(0.0f);
  // The position is given in world coordinates. The emitter is moved afterwards, and the particles
  // must not be dragged along; world space is the default, as nothing here sets it.
  system->Emit(5, Vec3{10, 0, 3});
  system->transform().SetPosition({-50, 0, 0});
  world.StepFrames(3, kDt);
  ASSERT_EQ(system->particleCount(), 5);
  for (const Particle& p : system->particles()) {
    EXPECT_EQ(system->WorldPosition(p), (Vec3{10, 0, 3}));
  }
}

TEST(ParticleSystemTest, LocalParticlesFollowTheEmitter) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 10.0f);
  system->settings().world_space = false;
  system->settings().shape.kind = ParticleShape::Kind::kPoint;
  system->settings().start_speed = RandomRange::Constant(1.0f);
  system->Emit(1);
  world.StepFrames(10, kDt);
  // One second at speed 1 has carried the particle to z = 1 in the emitter's space. No step
  // follows the move, so WorldPosition must apply the emitter's present transform when asked.
  system->transform().SetPosition({0, 7, 0});
  EXPECT_EQ(system->WorldPosition(system->particles().at(0)), (Vec3{0, 7, 1}));
}

TEST(ParticleSystemTest, ShapesAimParticlesAsTheyShould) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 10.0f);
  system->transform().SetEulerAngles({0, 90, 0});  // forward is +X
  system->settings().start_speed = RandomRange::Constant(4.0f);
  // The cone has a half angle of 30 degrees and a base radius of 0.5; the bounds checked below add
  // a little for rounding.
  system->settings().shape = {ParticleShape::Kind::kCone, 30.0f, 0.5f};
  system->Emit(100);
  for (const Particle& p : system->particles()) {
    EXPECT_NEAR(p.velocity.magnitude(), 4.0f, 1e-4f);
    EXPECT_LE(Vec3::Angle(p.velocity, Vec3::right()), 30.01f);
    EXPECT_LE(Vec3::Distance(p.position, Vec3::zero()), 0.5001f);
  }
  // Without this the cone's particles would still be in the list and be measured against the
  // sphere's limits.
  system->Clear();
  system->settings().shape = {ParticleShape::Kind::kSphere, 0.0f, 2.0f};
  system->Emit(100);
  Vec3 sum;
  for (const Particle& p : system->particles()) {
    EXPECT_NEAR(p.velocity.magnitude(), 4.0f, 1e-4f);
    EXPECT_LE(p.position.magnitude(), 2.0001f);
    sum += p.velocity;
  }
  // A hundred random directions at speed 4 average to a length of roughly 4 / 10 = 0.4, while a
  // single common direction would give 4. The limit of 1.5 lies well between.
  EXPECT_LT((sum / 100.0f).magnitude(), 1.5f) << "a sphere throws every way";
}

TEST(ParticleSystemTest, LimitsAndFrozenStates) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 1.0f);
  system->settings().max_particles = 30;
  system->Emit(20);
  // Only 10 of these 20 fit under the limit of 30; the surplus is dropped.
  system->Emit(20);
  EXPECT_EQ(system->particleCount(), 30);
  system->Emit(-5);
  EXPECT_EQ(system->particleCount(), 30);

  // Twenty frames are 2 s, twice the lifetime, so any ageing while inactive would empty the
  // system.
  system->gameObject().SetActive(false);
  world.StepFrames(20, kDt);
  EXPECT_EQ(system->particleCount(), 30) << "an inactive system's particles are frozen";
  system->gameObject().SetActive(true);

  world.time().SetTimeScale(0.0f);
  world.StepFrames(20, kDt);
  EXPECT_EQ(system->particleCount(), 30) << "a paused World ages nothing";
  world.time().SetTimeScale(1.0f);
  // Neither frozen stretch used up any lifetime, so the particles need their full second now.
  world.StepFrames(10, kDt);
  EXPECT_EQ(system->particleCount(), 0);
  // The World's own total must agree with the emptied system.
  EXPECT_EQ(ParticleSimulation::Of(world).particleCount(), 0);
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  // Each run builds a World of its own, so the seed is the one thing that differs between runs.
  // Lifetime is constant, while speed and size are drawn at random.
  auto run = [](std::uint64_t seed) {
    World world(seed);
    ParticleSystem* system = BurstEmitter(world, 2.0f);
    system->settings().start_speed = {1.0f, 6.0f};
    system->settings().start_size = {0.5f, 2.0f};
    system->settings().gravity_modifier = 0.3f;
    system->Emit(50);
    world.StepFrames(7, kDt);
    std::vector<float> state;
    for (const Particle& p : system->particles()) {
      state.insert(state.end(), {p.position.x, p.position.y, p.position.z, p.size});
    }
    return state;
  };
  // The floats are compared exactly, without tolerance: the same seed must repeat the same
  // arithmetic.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystemTest, SizeAndAlphaFadeOverTheLifetime) {
  World world;
  ParticleSystem* system = BurstEmitter(world, 1.0f);
  system->settings().start_size = RandomRange::Constant(2.0f);
  system->settings().end_size_scale = 0.0f;
  system->settings().end_alpha_scale = 0.0f;
  system->Emit(1);
  // Half of the one-second lifetime has passed, so fading linearly to zero leaves half of each
  // start value: size 2 becomes 1 and alpha 1 becomes 0.5.
  world.StepFrames(5, kDt);
  const Particle& p = system->particles().at(0);
  EXPECT_NEAR(system->CurrentSize(p), 1.0f, 1e-5f);
  EXPECT_NEAR(system->CurrentColor(p).a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace bs
