#pragma once

#include <vector>

#include "engine/core/world_system.h"

namespace bs {

class ParticleSystem;

// Runs every live ParticleSystem of the World once a frame on the World's scaled clock,
// before the components' Update, so that bursts emitted during a frame start moving in the
// next one. Systems join while they are enabled on an active object.
class ParticleSimulation : public WorldSystem {
 public:
  // The World's particle simulation, added on first use.
  static ParticleSimulation& Of(World& world);

  // In the order they were enabled.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  // Live particles of every system.
  int particleCount() const;

  void OnUpdate() override;

 private:
  friend class ParticleSystem;
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);

  std::vector<ParticleSystem*> systems_;
};

}  // namespace bs
