#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "game/effects/component_link.h"

namespace bs {

class Camera;
class EarnedGold;
class ParticleSystem;
class World;

// The battle scene's pools of cannonballs and gold figures and its shared effect emitters. Balls
// are made once and reused; an effect moves its one emitter to the point and bursts there, and
// is skipped when the camera is not closer to the point than the effect's view distance.
class ParticleEfects : public Component {
 public:
  static constexpr int kPoolSize = 50;
  static constexpr float kWaterSoundPause = 0.05f;
  static constexpr float kFireSmokeRise = 0.8f;

  // Where a World keeps its current pool. It lives as long as the World, so a ball in flight
  // may hold on to it and read the pool at every step without a lookup.
  struct Place {
    ParticleEfects* current = nullptr;
  };

  // The last pool made in this World; nullptr when there is none.
  static ParticleEfects* Instance(World& world) { return PlaceOf(world).current; }
  static Place& PlaceOf(World& world);

  // --- set in the scene
  // Idle balls wait under it.
  Ref<GameObject> Pool;
  // Resource names of the ball templates.
  std::string BallLongRange;
  std::string Harpoon;
  std::string BallShortRange;
  std::vector<Ref<GameObject>> GoldsToGet;
  Ref<ParticleSystem> ExplosionParticles;
  Ref<ParticleSystem> WaterSplashParticles;
  Ref<ParticleSystem> WaterSplashWaveParticles;
  Ref<ParticleSystem> ShipWaves;
  Ref<ParticleSystem> BallLongRangeSmoke;
  Ref<ParticleSystem> BallSmallRangeSmoke;
  Ref<ParticleSystem> ShipsFire;
  Ref<ParticleSystem> ShipsFireSmoke;
  Ref<ParticleSystem> ShipExplosionSmokeTrail;
  Ref<ParticleSystem> ShipExplosion;
  // Resource names of the one-shot sound objects.
  std::string ExplosionSound;
  std::string WaterSplashSound;
  float ExplosionViewDistance = 0.0f;
  float WaterSplashViewDistance = 0.0f;
  float BallLongRangeSmokeViewDistance = 0.0f;
  float ShipsFireViewDistance = 0.0f;

  // --- pool state
  std::vector<Ref<GameObject>> LongRangeBalls;
  std::vector<Ref<GameObject>> HarpoonBalls;
  std::vector<Ref<GameObject>> ShortRangeBalls;
  Ref<Camera> viewpoint;
  bool isWaterSplashSoundReady = true;
  bool isSmokeParticle = false;

  // An active ball at the top level of the scene; the pool grows when every ball is in flight.
  // The long-range kind follows this peer's harpoon choice.
  GameObject* GetLongRangeBall();
  GameObject* GetShortRangeBall();
  // An idle gold figure, now active; nullptr when every one is flying.
  EarnedGold* GetGoldToGet();

  void PlayExplosionAtPoint(Vec3 point);
  void PlayWaterSplashAtPoint(Vec3 point);
  void PlayShipWaveAtPoint(Vec3 point);
  void PlayShipsFireAtPoint(Vec3 point);
  void PlayBallLongRangeSmokeAtPoint(Vec3 point);
  void PlayBallSmallRangeSmokeAtPoint(Vec3 point);
  void PlayShipExplosionAtPoint(Vec3 point);
  void PlayShipExplosionTrailAtPoint(Vec3 point);

  // Puts a ball back under the pool holder, idle.
  void ReturnToPool(GameObject& ball);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Strictly closer than the view distance to the camera.
  bool InView(Vec3 point, float view_distance) const;
  static void Burst(ParticleSystem* emitter, int count, Vec3 point);
  GameObject* MakeIdle(const std::string& resource);
  GameObject* HandOut(std::vector<Ref<GameObject>>& balls, const std::string& resource);
  void invokeResetWaterSound();

  mutable ComponentLink<Camera> viewpoint_link_;
  ComponentLink<ParticleSystem> long_smoke_link_;
  ComponentLink<ParticleSystem> small_smoke_link_;
};

}  // namespace bs
