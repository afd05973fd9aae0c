#pragma once

namespace bs {

class GameObject;
class World;

namespace effect_prefabs {
inline constexpr const char* kExplosionSound = "ExplosionSound";
inline constexpr const char* kWaterSplashSound = "WaterSplashSound";
// Camera distances below which the effects are shown.
inline constexpr float kExplosionViewDistance = 300.0f;
inline constexpr float kWaterSplashViewDistance = 250.0f;
inline constexpr float kBallSmokeViewDistance = 150.0f;
inline constexpr float kShipsFireViewDistance = 200.0f;
}  // namespace effect_prefabs

// Registers the one-shot explosion and splash sound objects and every ship's explosion.
void RegisterEffectPrefabs(World& world);

// The battle scene's "ParticleEfects" object: its ball pools (the ball templates must be
// registered), its shared emitters and view distances. Call it inside the scene's build so that
// the pools are made with the settings in place.
GameObject* BuildParticleEfects(World& world);

}  // namespace bs
