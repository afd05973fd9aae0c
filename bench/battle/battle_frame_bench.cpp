// One frame of a full free-for-all battle, headless: ten ships sailing and turning, about 150
// deck-gun balls in flight with their line tests, bow waves, splashes and launch smoke playing
// in view of the camera. Reports microseconds per frame; the goal is 50 or less on one core.
// The second argument adds sinking ships: two ships' explosions go off every five seconds (their
// burning wreckage and debris flying and sinking) and ten fires burn on two hit ships.
// With --state-digest it instead plays 3,000 frames of the full battle and prints a fingerprint
// of every ship's pose and health and every ball in flight, to check that a change left the
// battle's behaviour alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "content/balls/ball_prefabs.h"
#include "content/effects/particle_efects_object.h"
#include "content/effects/ship_explosion_object.h"
#include "content/ships/ship_designs.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/math/mathf.h"
#include "game/core/game_data.h"
#include "game/core/state_digest.h"
#include "game/effects/particle_efects.h"
#include "game/ships/battle_control.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_service.h"
#include "net/network_view.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "scenes/ship_part_services.h"

namespace bs {
namespace {

constexpr int kShips = 10;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRing = 400.0f;  // ships sail far enough apart never to meet
// Sinking ships: their explosions go off again once the last ones have burnt out.
constexpr int kExplosionFrames = 300;
constexpr int kBurningShips = 2;
constexpr int kFiresPerShip = 5;

class Battle {
 public:
  explicit Battle(int balls_in_flight, bool sinking = false, bool digest = false)
      : balls_in_flight_(balls_in_flight), sinking_(sinking) {
    if (digest) {
      world_.log().SetEcho(&std::cout);
      digest_ = &world_.AddSystem<StateDigest>();
    }
    RegisterGameLayers(world_);
    RegisterPrefabs(world_);
    world_.scenes().Register("BattleMap", 2, [](World& w) {
      BuildSandboxScene(w);
      GameObject* camera = w.CreateObject("Main Camera");
      camera->SetTag(Camera::kMainCameraTag);
      camera->AddComponent<Camera>();
      // Above the first ship, so the effects of its part of the battle are in view.
      camera->transform().SetPosition({0, 40, kRing});
      BuildParticleEfects(w);
      // No controller or screen: sunk ships stay down, every ship sails full ahead.
      ProvideShipPartServices(w);
      w.services().Emplace<BattleControl, BattleControl::Absent>();
      w.services().Emplace<ShipThrottle, ShipThrottle::Absent>();
    });
    net_ = &world_.AddSystem<net::NetworkService>();
    net_->CreateRoom({1, false, true});
    world_.scenes().LoadScene(2);
    world_.Step(kFrame);
    GameData::Of(world_).IS_CONNECTION_OK = true;

    const auto designs = ShipDesigns();
    for (int i = 0; i < kShips; ++i) {
      const float angle = 360.0f * static_cast<float>(i) / kShips;
      const Vec3 place = Quat::Euler(0, angle, 0) * Vec3{0, 0, kRing};
      const std::string resource = "AI_" + std::string(designs[i % designs.size()].name);
      GameObject* object =
          net_->InstantiateRoomObject(resource, {0, -100.0f * (i + 1), 0}, Quat::Identity(), 0);
      ships_.push_back(object->GetComponent<ShipController>());
      world_.Step(kFrame);
      GameObject* spawn = world_.CreateObject("Spawn");
      spawn->transform().SetPositionAndRotation(place, Quat::Euler(0, angle + 90, 0));
      ships_.back()->RespawnShip(spawn->transform());
      world_.Destroy(spawn);
    }
    if (sinking_) SetFires();
    // Until the sky is full of balls.
    for (int f = 0; f < 240; ++f) Frame();
  }

  // Five fires along the hull of each of the first ships, as broadside hits leave them.
  void SetFires() {
    for (int i = 0; i < kBurningShips; ++i) {
      ShipController& s = *ships_[static_cast<std::size_t>(i)];
      for (int k = 0; k < kFiresPerShip; ++k) {
        const Vec3 at =
            s.transform().TransformPoint({0.0f, 2.0f, 3.0f * static_cast<float>(k - 2)});
        GameObject* fire = world_.prefabs().Instantiate(ball_prefabs::kShipsFire, at);
        fire->transform().SetParent(&s.Flames->transform());
      }
    }
  }

  // The first ships' explosions where they sail now; the ships themselves sail on, so the rest
  // of the battle stays the same.
  void Explode() {
    for (int i = 0; i < kBurningShips; ++i) {
      ShipController& s = *ships_[static_cast<std::size_t>(i)];
      world_.prefabs().Instantiate(s.ShipExplosion, s.transform().position(),
                                   s.transform().rotation());
    }
  }

  // What the captains do in a frame, then the frame itself.
  void Frame() {
    if (sinking_ && frame_ % kExplosionFrames == 0) Explode();
    ++frame_;
    // Every ship is told a new heading off its side every two seconds, so they turn all the time.
    const int ship = frame_ % 120;
    if (ship % 12 == 0) {
      ShipController& s = *ships_[static_cast<std::size_t>(ship / 12)];
      const Transform& t = s.transform();
      s.StartShipRotation(t.position() + t.right() * 60.0f + t.forward() * 20.0f);
    }
    // Deck-gun shots out to sea, about as many per second as land.
    launch_credit_ += static_cast<float>(balls_in_flight_) * kFrame / 2.0f;
    while (launch_credit_ >= 1.0f) {
      launch_credit_ -= 1.0f;
      ShipController& s = *ships_[static_cast<std::size_t>(shots_++ % kShips)];
      const Vec3 from = s.transform().position() + Vec3{0, 5, 0};
      const Vec3 outward = Vec3{from.x, 0, from.z} / Vec3{from.x, 0, from.z}.magnitude();
      const Vec3 target = Vec3{from.x, 0, from.z} + outward * 120.0f;
      GunRPC::LaunchLongRange(world_, s.View(), from, target, Vec3::Distance(from, target), 20);
    }
    world_.Step(kFrame);
  }

  int BallsInFlight() const {
    int n = 0;
    if (ParticleEfects* pool = ParticleEfects::Instance(const_cast<World&>(world_))) {
      for (const Ref<GameObject>& ball : pool->LongRangeBalls) n += ball && ball->activeSelf();
    }
    return n;
  }

  const StateDigest* digest() const { return digest_; }

  int ShipsAfloat() const {
    int n = 0;
    for (const ShipController* s : ships_) n += s->gameObject().activeSelf();
    return n;
  }

 private:
  int balls_in_flight_;
  bool sinking_;
  World world_;
  net::NetworkService* net_ = nullptr;
  StateDigest* digest_ = nullptr;
  std::vector<ShipController*> ships_;
  int frame_ = 0;
  int shots_ = 0;
  float launch_credit_ = 0.0f;
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) battle.Frame();
  state.counters["ships"] = battle.ShipsAfloat();
  state.counters["balls"] = battle.BallsInFlight();
}
// The full battle (150 balls), the ships alone for comparison, and the full battle with ships
// exploding and burning.
BENCHMARK(BM_BattleFrame)
    ->Args({150, 0})
    ->Args({0, 0})
    ->Args({150, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

constexpr int kDigestFrames = 3000;

int PrintStateDigest() {
  Battle battle(150, false, true);
  for (int f = 0; f < kDigestFrames; ++f) battle.Frame();
  std::cout << "battle: state digest " << std::hex << std::setw(16) << std::setfill('0')
            << battle.digest()->value() << std::dec << " over " << battle.digest()->frames()
            << " frames\n";
  return 0;
}

}  // namespace
}  // namespace bs

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--state-digest") == 0) return bs::PrintStateDigest();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
