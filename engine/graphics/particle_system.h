#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle.h"
#include "engine/graphics/particle_look.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/random/rng.h"

namespace bs {

class ParticleSimulation;

// An emitter of short-lived particles (splashes, smoke, fire, bow waves, explosions). It
// emits bursts on request (Emit) and, while playing, a steady rate; the World's
// ParticleSimulation ages and moves the particles on the World's clock (scaled time), and
// start values are drawn from random numbers seeded by the World's. The renderer draws them with
// the look that whoever made the system gave it, and its material. Live while enabled on an
// active object; a disabled or deactivated system keeps its particles frozen.
class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleLook look) : look_(look) {}

  const ParticleLook& look() const { return look_; }
  const MaterialHandle& material() const { return material_; }
  void SetMaterial(MaterialHandle material) { material_ = std::move(material); }

  // Emits count particles at once from the system's transform through its shape, playing or
  // not; beyond max_particles the rest are dropped.
  void Emit(int count);
  // The same with the shape placed at a world point instead of the system's position.
  void Emit(int count, Vec3 world_point);
  // Starts (or restarts, after a Stop) the steady emission from the beginning of its duration.
  void Play();
  // Ends the steady emission; live particles fade out their lifetimes unless clear is set.
  void Stop(bool clear = false);
  // Removes every live particle.
  void Clear();
  // Playing from Play (or play_on_awake) until Stop, or until a one-shot system's duration has
  // passed and its last particle has died.
  bool isPlaying() const { return playing_; }
  // Within the duration (or looping) while playing: the steady rate is emitting.
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position in world space.
  Vec3 WorldPosition(const Particle& particle) const;
  // Seconds into the current run of the duration (a looping system starts over).
  float time() const { return time_; }

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  // Size and colour of a particle now, with the end scales applied by age.
  float CurrentSize(const Particle& particle) const;
  Color CurrentColor(const Particle& particle) const;

  // Advances the system by dt seconds: ages, moves and removes particles, then emits the
  // steady rate. Called by ParticleSimulation every frame.
  void Simulate(float dt);

  ~ParticleSystem() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitFrom(int count, Vec3 origin);
  Particle NewParticle(Vec3 origin, Quat rotation);
  float Draw(RandomRange range);

  ParticleSettings settings_;
  ParticleLook look_;
  MaterialHandle material_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0.0f;
  float emission_credit_ = 0.0f;
  // Seeded once from the World's random numbers, so that effects seen on one peer and culled
  // on another leave the World's own sequence alike.
  Rng rng_;
  ParticleSimulation* simulation_ = nullptr;
};

}  // namespace bs
