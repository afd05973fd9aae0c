/*
 * Holds plain pointers, without ownership, to the enabled systems and steps each with the same
 * frame time; a system takes itself off the list when disabled or destroyed.
 */
#include "engine/graphics/particle_simulation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"

namespace bs {

ParticleSimulation& ParticleSimulation::Of(World& world) {
  if (ParticleSimulation* simulation = world.FindSystem<ParticleSimulation>()) return *simulation;
  return world.AddSystem<ParticleSimulation>();
}

int ParticleSimulation::particleCount() const {
  int count = 0;
  for (const ParticleSystem* system : systems_) count += system->particleCount();
  return count;
}

void ParticleSimulation::OnUpdate() {
  float dt = world().time().deltaTime();
  for (ParticleSystem* system : systems_) system->Simulate(dt);
}

void ParticleSimulation::Add(ParticleSystem& system) {
  // A second entry would step the system twice a frame.
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) {
    systems_.push_back(&system);
  }
}

// The others keep their order; a system not on the list changes nothing.
void ParticleSimulation::Remove(ParticleSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

}  // namespace bs
