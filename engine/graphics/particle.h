#pragma once

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace bs {

// One live particle of a ParticleSystem: where it is (world space, or the system's local space
// when it simulates locally), how it moves and how long it has left.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float size = 1.0f;
  Color color = Color::white();
  // Seconds from birth to death, and seconds lived so far.
  float start_lifetime = 1.0f;
  float age = 0.0f;
  // Degrees about the view axis, for billboards.
  float rotation = 0.0f;

  float remainingLifetime() const { return start_lifetime - age; }
  // 0 at birth, 1 at death.
  float normalizedAge() const { return start_lifetime > 0.0f ? age / start_lifetime : 1.0f; }
};

// A value drawn anew for every particle, uniformly between min and max (a constant when they
// are equal).
struct RandomRange {
  float min = 0.0f;
  float max = 0.0f;

  static RandomRange Constant(float value) { return {value, value}; }
};

// Where new particles start and which way they fly.
struct ParticleShape {
  enum class Kind {
    kPoint,   // all from the emitter's position, along its forward
    kCone,    // from a disc of the radius, spreading up to angle degrees off the forward
    kSphere,  // from inside a ball of the radius, straight outward
  };
  Kind kind = Kind::kCone;
  float angle = 25.0f;
  float radius = 1.0f;
};

// Start values of new particles and how they change over their lives, all read at the moment
// they are used.
struct ParticleSettings {
  // Seconds of steady emission after Play; a looping system starts over after it.
  float duration = 5.0f;
  bool loop = true;
  bool play_on_awake = true;
  // Particles per second while emitting.
  float rate_over_time = 10.0f;
  int max_particles = 1000;
  RandomRange start_lifetime{5.0f, 5.0f};
  RandomRange start_speed{5.0f, 5.0f};
  RandomRange start_size{1.0f, 1.0f};
  RandomRange start_rotation{0.0f, 0.0f};
  // Each particle's colour is drawn between these two.
  Color start_color = Color::white();
  Color start_color_max = Color::white();
  // Share of the World's gravity (10 m/s2 downward) that pulls the particles.
  float gravity_modifier = 0.0f;
  // Share of their speed particles lose per second (0 keeps it).
  float drag = 0.0f;
  // Size and alpha at death as a share of those at birth (1 keeps them); they change linearly.
  float end_size_scale = 1.0f;
  float end_alpha_scale = 1.0f;
  float simulation_speed = 1.0f;
  // World space leaves particles where they were emitted when the emitter moves on.
  bool world_space = true;
  ParticleShape shape;
};

}  // namespace bs
