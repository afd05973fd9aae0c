/*
 * Keeps a list of particles that bursts and steady emission both fill through EmitFrom and
 * NewParticle, and that Simulate ages, moves and thins out. OnEnable puts the system on the
 * World's simulation list, which drives Simulate; OnDisable takes it off and leaves particles and
 * clock as they are. Stop ends only the steady emission unless told to clear, so live particles go
 * on moving after it.
 */
#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/world.h"
#include "engine/graphics/particle_simulation.h"
#include "engine/physics/physics_world.h"

namespace bs {
namespace {

constexpr Vec3 kDefaultGravity{0.0f, -10.0f, 0.0f};
// Summed frame times round down a little: a particle that should live ten frames of 0.1 s
// ends on the tenth, not the eleventh.
constexpr float kLifetimeSlack = 1e-4f;
// Likewise a rate that makes whole particles per frame emits them on that frame.
constexpr float kCreditSlack = 1e-3f;

}  // namespace

ParticleSystem::~ParticleSystem() {
  if (simulation_ != nullptr) simulation_->Remove(*this);
}

void ParticleSystem::Awake() {
  // Two statements fix the order of the draws, so the same World sequence gives the same seed.
  std::uint64_t high = world().rng().NextUInt();
  std::uint64_t low = world().rng().NextUInt();
  rng_.Seed((high << 32) | low);
  if (settings_.play_on_awake) Play();
}

void ParticleSystem::OnEnable() {
  simulation_ = &ParticleSimulation::Of(world());
  simulation_->Add(*this);
}

void ParticleSystem::OnDisable() {
  if (simulation_ != nullptr) simulation_->Remove(*this);
  simulation_ = nullptr;
}

void ParticleSystem::Emit(int count) {
  EmitFrom(count, transform().position());
}

void ParticleSystem::Emit(int count, Vec3 world_point) {
  EmitFrom(count, world_point);
}

void ParticleSystem::Play() {
  // A running system is not restarted; that takes a Stop first.
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emission_credit_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  time_ = 0.0f;
  emission_credit_ = 0.0f;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

bool ParticleSystem::isEmitting() const {
  return playing_ && (settings_.loop || time_ < settings_.duration);
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (settings_.world_space) return particle.position;
  // Position and rotation count here, not scale. NewParticle applies the inverse, so the two must
  // change together.
  return transform().position() + transform().rotation() * particle.position;
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
  // Size 2 with an end scale of 0.5 is 2 * 0.75 = 1.5 at half the lifetime.
  return particle.size * Mathf::Lerp(1.0f, settings_.end_size_scale, particle.normalizedAge());
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
  Color c = particle.color;
  c.a *= Mathf::Lerp(1.0f, settings_.end_alpha_scale, particle.normalizedAge());
  return c;
}

float ParticleSystem::Draw(RandomRange range) {
  // Constants draw nothing, so a fixed setting does not move the sequence.
  if (range.min == range.max) return range.min;
  return rng_.Range(range.min, range.max);
}

// The order of the random draws is part of the result: moving one changes what the same seed
// produces.
Particle ParticleSystem::NewParticle(Vec3 origin, Quat rotation) {
  const ParticleShape& shape = settings_.shape;
  Vec3 offset;
  Vec3 direction = Vec3::forward();
  switch (shape.kind) {
    case ParticleShape::Kind::kPoint:
      break;
    case ParticleShape::Kind::kCone: {
      // A point on the base disc; the farther out, the more the particle leans off the axis.
      Vec2 disc = rng_.InsideUnitCircle();
      offset = Vec3{disc.x, disc.y, 0.0f} * shape.radius;
      // With an angle of 25, a point halfway out leans 12.5 degrees and one on the rim 25.
      float lean = shape.angle * Mathf::kDeg2Rad * disc.magnitude();
      Vec2 out = disc.normalized();
      direction = Vec3{out.x * std::sin(lean), out.y * std::sin(lean), std::cos(lean)};
      break;
    }
    case ParticleShape::Kind::kSphere: {
      direction = rng_.OnUnitSphere();
      offset = direction * (shape.radius * rng_.Value());
      break;
    }
  }
  Particle p;
  float lifetime = Draw(settings_.start_lifetime);
  p.start_lifetime = lifetime > 0.0f ? lifetime : 0.0f;
  float speed = Draw(settings_.start_speed);
  p.size = std::max(Draw(settings_.start_size), 0.0f);
  p.rotation = Draw(settings_.start_rotation);
  p.color = settings_.start_color == settings_.start_color_max
                ? settings_.start_color
                : Color::Lerp(settings_.start_color, settings_.start_color_max, rng_.Value());
  Vec3 world_position = origin + rotation * offset;
  Vec3 world_velocity = rotation * direction * speed;
  if (settings_.world_space) {
    p.position = world_position;
    p.velocity = world_velocity;
  } else {
    Quat inverse = Quat::Inverse(transform().rotation());
    p.position = inverse * (world_position - transform().position());
    p.velocity = inverse * world_velocity;
  }
  return p;
}

void ParticleSystem::EmitFrom(int count, Vec3 origin) {
  // Room is negative when max_particles was lowered below the live count; then nothing is emitted
  // and nothing removed. With 990 of 1000 alive, a burst of 25 gives 10.
  int room = settings_.max_particles - particleCount();
  count = std::min(count, room);
  if (count <= 0) return;
  Quat rotation = transform().rotation();
  particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) particles_.push_back(NewParticle(origin, rotation));
}

void ParticleSystem::Simulate(float dt) {
  dt *= settings_.simulation_speed;
  // Put this way round, the test turns away NaN along with zero and negative time.
  if (!(dt > 0.0f)) return;

  const PhysicsWorld* physics = world().FindSystem<PhysicsWorld>();
  Vec3 gravity =
      (physics != nullptr ? physics->gravity() : kDefaultGravity) * settings_.gravity_modifier;
  // Turned into local axes so that it keeps its world direction under a tilted emitter.
  if (!settings_.world_space) gravity = Quat::Inverse(transform().rotation()) * gravity;
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor of 0 stops a long step from reversing
  // it.
  float keep = settings_.drag > 0.0f ? std::max(0.0f, 1.0f - settings_.drag * dt) : 1.0f;

  auto dead = [](const Particle& p) { return p.age >= p.start_lifetime - kLifetimeSlack; };
  // The oldest particles lead the list and die first: those that die in this step are usually
  // a run at its front, taken off in one move instead of shifting the rest one by one.
  std::size_t leading_dead = 0;
  bool dead_later = false;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (dead(p)) {
      if (leading_dead == i) {
        ++leading_dead;
      } else {
        dead_later = true;
      }
      continue;
    }
    p.velocity += gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
  }
  // remove_if keeps the order of the survivors, so the oldest stay in front for the next step.
  if (dead_later) {
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
  } else if (leading_dead > 0) {
    particles_.erase(particles_.begin(),
                     particles_.begin() + static_cast<std::ptrdiff_t>(leading_dead));
  }

  // Emission follows movement, so new particles start at age 0 and first move in the next step.
  if (!playing_) return;
  float before = time_;
  time_ += dt;
  float emitting = dt;
  if (!settings_.loop && time_ > settings_.duration) {
    // A one-shot step that runs over the end counts only the time before it: duration 5, before
    // 4.9 and dt 0.25 give 0.1.
    emitting = std::max(0.0f, settings_.duration - before);
  } else if (settings_.duration > 0.0f) {
    time_ = std::fmod(time_, settings_.duration);
  }
  // Fractions carry over: rate 10 at 0.025 s adds 0.25, one particle every fourth frame. The slack
  // may leave the credit slightly negative, which the next step makes up.
  emission_credit_ += std::max(settings_.rate_over_time, 0.0f) * emitting;
  int due = static_cast<int>(std::floor(emission_credit_ + kCreditSlack));
  // Paid before EmitFrom applies the limit, so particles refused by a full system are not made up
  // later.
  emission_credit_ -= static_cast<float>(due);
  EmitFrom(due, transform().position());

  if (!settings_.loop && time_ >= settings_.duration && particles_.empty()) playing_ = false;
}

}  // namespace bs
