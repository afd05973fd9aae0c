/*
 * Lends out reusable cannonballs and gold figures and plays the battle's shared particle effects
 * and sounds. Waking registers the pool for its World and fills three lists with inactive balls. A
 * request takes the first inactive ball of its list, or makes another when none is free, and
 * ReturnToPool switches the ball off so that a later request can find it. An object's active flag
 * is the only record of whether it is in use. Effect calls first measure the distance to the
 * viewpoint camera, looked up in Start, and do nothing without one.
 */
#include "game/effects/particle_efects.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "game/effects/choose_attack.h"
#include "game/effects/earned_gold.h"

namespace bs {

ParticleEfects::Place& ParticleEfects::PlaceOf(World& world) {
  return world.Context<Place>();
}

void ParticleEfects::Awake() {
  // Cleared again by OnDestroy, which every pool that woke gets before it is freed.
  PlaceOf(world()).current = this;
  LongRangeBalls.clear();
  ShortRangeBalls.clear();
  HarpoonBalls.clear();
  // A template that yields no object leaves an empty reference in the list, which HandOut passes
  // over.
  for (int i = 0; i < kPoolSize; ++i) LongRangeBalls.emplace_back(MakeIdle(BallLongRange));
  for (int i = 0; i < kPoolSize; ++i) ShortRangeBalls.emplace_back(MakeIdle(BallShortRange));
  for (int i = 0; i < kPoolSize; ++i) HarpoonBalls.emplace_back(MakeIdle(Harpoon));
}

void ParticleEfects::Start() {
  viewpoint = Camera::Main(world());
}

void ParticleEfects::OnDestroy() {
  Place& place = PlaceOf(world());
  // Another pool may have registered itself since this one woke. Clearing the entry only when it
  // still points here keeps the old pool's end from unregistering its successor.
  if (place.current == this) place.current = nullptr;
}

GameObject* ParticleEfects::MakeIdle(const std::string& resource) {
  // Built inside one scope and switched off before it ends, so a ball wakes only when it is
  // first handed out.
  World::BuildScope scope(world());
  Transform* holder = Pool ? &Pool->transform() : nullptr;
  GameObject* ball =
      world().prefabs().Instantiate(resource, Vec3::zero(), Quat::Identity(), holder);
  if (ball != nullptr) ball->SetActive(false);
  return ball;
}

GameObject* ParticleEfects::HandOut(std::vector<Ref<GameObject>>& balls,
                                    const std::string& resource) {
  for (const Ref<GameObject>& ref : balls) {
    GameObject* ball = ref.get();
    if (ball != nullptr && !ball->activeSelf()) {
      // Detached before it is activated, so the ball is already at the top level when its
      // components wake.
      ball->transform().SetParent(nullptr);
      ball->SetActive(true);
      return ball;
    }
  }
  // No listed ball is idle, so one more is made and appended. It stays listed after its flight,
  // which means a list grows to the largest number of balls in use at once and does not shrink
  // back.
  GameObject* ball = MakeIdle(resource);
  if (ball == nullptr) return nullptr;
  balls.emplace_back(ball);
  ball->transform().SetParent(nullptr);
  ball->SetActive(true);
  return ball;
}

GameObject* ParticleEfects::GetLongRangeBall() {
  ChooseAttack* choice = ChooseAttack::instance(world());
  // Without a ChooseAttack instance the ordinary long-range ball is handed out.
  if (choice != nullptr && choice->attackNo == ChooseAttack::kHarpoon) {
    return HandOut(HarpoonBalls, Harpoon);
  }
  return HandOut(LongRangeBalls, BallLongRange);
}

GameObject* ParticleEfects::GetShortRangeBall() {
  return HandOut(ShortRangeBalls, BallShortRange);
}

EarnedGold* ParticleEfects::GetGoldToGet() {
  for (const Ref<GameObject>& gold : GoldsToGet) {
    if (gold && !gold->activeSelf()) {
      gold->SetActive(true);
      return gold->GetComponent<EarnedGold>();
    }
  }
  return nullptr;
}

// No list is touched here: the ball kept its entry while in flight, so switching it off is enough
// to make it available again. This also means the caller need not know which of the three kinds it
// returns.
void ParticleEfects::ReturnToPool(GameObject& ball) {
  ball.transform().SetParent(Pool ? &Pool->transform() : nullptr);
  ball.SetActive(false);
}

bool ParticleEfects::InView(Vec3 point, float view_distance) const {
  const Camera* camera = viewpoint_link_.Get(viewpoint);
  if (camera == nullptr) return false;
  return Vec3::Distance(camera->transform().position(), point) < view_distance;
}

void ParticleEfects::Burst(ParticleSystem* emitter, int count, Vec3 point) {
  if (emitter == nullptr) return;
  emitter->transform().SetPosition(point);
  emitter->Emit(count);
}

void ParticleEfects::PlayExplosionAtPoint(Vec3 point) {
  if (!InView(point, ExplosionViewDistance)) return;
  // An empty sound name leaves out only the sound; the particles still burst.
  if (!ExplosionSound.empty()) world().prefabs().Instantiate(ExplosionSound, point);
  Burst(ExplosionParticles.get(), 20, point);
}

void ParticleEfects::PlayWaterSplashAtPoint(Vec3 point) {
  if (!InView(point, WaterSplashViewDistance)) return;
  // One splash sound per short pause; the splashes between are shown silent.
  if (isWaterSplashSoundReady) {
    if (!WaterSplashSound.empty()) world().prefabs().Instantiate(WaterSplashSound, point);
    // With the pause of 0.05 s, a splash 0.03 s after one that sounded shows particles only. The
    // flag is lowered before the reset is scheduled, and only invokeResetWaterSound raises it
    // again.
    isWaterSplashSoundReady = false;
    Invoke("invokeResetWaterSound", kWaterSoundPause, [this] { invokeResetWaterSound(); });
  }
  Burst(WaterSplashParticles.get(), 15, point);
  Burst(WaterSplashWaveParticles.get(), 2, point);
}

void ParticleEfects::invokeResetWaterSound() {
  isWaterSplashSoundReady = true;
}

void ParticleEfects::PlayShipWaveAtPoint(Vec3 point) {
  if (!InView(point, ShipsFireViewDistance)) return;
  Burst(ShipWaves.get(), 1, point);
}

// One flag serves all fires that burn through this pool, and it starts false: visible bursts 1, 3
// and 5 are flame alone, while 2, 4 and 6 add smoke. With several fires the smoke may therefore
// fall to any of them.
void ParticleEfects::PlayShipsFireAtPoint(Vec3 point) {
  if (!InView(point, ShipsFireViewDistance)) return;
  Burst(ShipsFire.get(), 1, point);
  // Every second visible fire burst of the scene also smokes.
  if (isSmokeParticle) {
    Burst(ShipsFireSmoke.get(), 1, point + Vec3::up() * kFireSmokeRise);
    isSmokeParticle = false;
  } else {
    isSmokeParticle = true;
  }
}

void ParticleEfects::PlayBallLongRangeSmokeAtPoint(Vec3 point) {
  if (!InView(point, BallLongRangeSmokeViewDistance)) return;
  Burst(long_smoke_link_.Get(BallLongRangeSmoke), 1, point);
}

void ParticleEfects::PlayBallSmallRangeSmokeAtPoint(Vec3 point) {
  // The long-range smoke's view distance also governs this effect and both ship explosion effects,
  // so changing it moves the limit of all four.
  if (!InView(point, BallLongRangeSmokeViewDistance)) return;
  Burst(small_smoke_link_.Get(BallSmallRangeSmoke), 1, point);
}

void ParticleEfects::PlayShipExplosionAtPoint(Vec3 point) {
  if (!InView(point, BallLongRangeSmokeViewDistance)) return;
  Burst(ShipExplosion.get(), 30, point);
}

void ParticleEfects::PlayShipExplosionTrailAtPoint(Vec3 point) {
  if (!InView(point, BallLongRangeSmokeViewDistance)) return;
  Burst(ShipExplosionSmokeTrail.get(), 1, point);
}

}  // namespace bs
