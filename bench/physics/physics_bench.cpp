#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace bs {
namespace {

// A round island 120 m across on a 64 x 64 grid (8192 triangles), highest in the middle.
std::shared_ptr<const TriangleMesh> Island() {
  constexpr int kCells = 64;
  constexpr float kSize = 120.0f;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      float px = (x / static_cast<float>(kCells) - 0.5f) * kSize;
      float pz = (z / static_cast<float>(kCells) - 0.5f) * kSize;
      float r = std::sqrt(px * px + pz * pz) / (kSize * 0.5f);
      vertices.push_back({px, 25.0f * (1.0f - r * r) - 3.0f, pz});
    }
  }
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      int i = z * (kCells + 1) + x;
      indices.insert(indices.end(),
                     {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
    }
  }
  return std::make_shared<const TriangleMesh>(vertices, indices);
}

// A battle's colliders: the sea, one island, ten ships of a hull and a deckhouse box each, four
// rocks and four sea creatures: 30 colliders. Balls fly between the ships.
struct Battle {
  World world;
  std::vector<GameObject*> ships;
  std::vector<Vec3> muzzles;
  std::vector<Vec3> aims;

  Battle() {
    Rng& rng = world.rng();
    GameObject* sea = world.CreateObject("Sea");
    sea->SetTag("Water");
    sea->AddComponent<PlaneCollider>();
    GameObject* island = world.CreateObject("Island");
    island->transform().SetPosition({0, 0, 250});
    island->AddComponent<MeshCollider>(Island());
    for (int i = 0; i < 10; ++i) {
      GameObject* ship = world.CreateObject("Ship " + std::to_string(i));
      float angle = i * 36.0f * Mathf::kDeg2Rad;
      ship->transform().SetPosition({200 * std::sin(angle), 0, 200 * std::cos(angle)});
      ship->transform().SetRotation(Quat::Euler(0, i * 36.0f + 90.0f, 0));
      ship->AddComponent<Rigidbody>()->SetIsKinematic(true);
      GameObject* hull = world.CreateObject("Hull", ship);
      hull->SetTag("Ship");
      hull->transform().SetLocalPosition({0, 1, 0});
      hull->AddComponent<BoxCollider>(Vec3{}, Vec3{4, 3, 14})->SetIsTrigger(true);
      GameObject* house = world.CreateObject("Deckhouse", ship);
      house->SetTag("Ship");
      house->transform().SetLocalPosition({0, 3.5f, -4});
      house->AddComponent<BoxCollider>(Vec3{}, Vec3{3, 2, 3});
      ships.push_back(ship);
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* rock = world.CreateObject("Rock " + std::to_string(i));
      rock->SetTag("Mountain");
      rock->transform().SetPosition({rng.Range(-300.0f, 300.0f), 2, rng.Range(-300.0f, 300.0f)});
      rock->transform().SetRotation(Quat::Euler(0, rng.Range(0.0f, 360.0f), 0));
      rock->AddComponent<BoxCollider>(Vec3{},
                                      Vec3{rng.Range(4.0f, 12.0f), 8, rng.Range(4.0f, 12.0f)});
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* buoy = world.CreateObject("Buoy " + std::to_string(i));
      buoy->SetTag("Monster");
      buoy->transform().SetPosition({rng.Range(-300.0f, 300.0f), 0, rng.Range(-300.0f, 300.0f)});
      buoy->AddComponent<SphereCollider>(Vec3{}, rng.Range(1.0f, 4.0f));
    }
    // 150 balls in flight: from a ship toward another one.
    for (int i = 0; i < 150; ++i) {
      int from = rng.Range(0, 10);
      int to = (from + rng.Range(1, 10)) % 10;
      muzzles.push_back(ships[from]->transform().position() + Vec3{0, 3, 0});
      aims.push_back(ships[to]->transform().position());
    }
  }
};

// One frame of cannonball line tests: each of 150 balls tests the segment it flew in 1/60 s
// (a ballistic arc at 60 m/s), against every layer but one, as the balls do.
void BM_BallLineTestsPerFrame(benchmark::State& state) {
  Battle battle;
  PhysicsWorld& physics = PhysicsWorld::Of(battle.world);
  bool moving = state.range(0) != 0;
  LayerMask mask = ~LayerBit(2);
  int frame = 0;
  int hits = 0;
  for (auto _ : state) {
    ++frame;
    if (moving) {
      // Every ship sails on a little, so that every ship collider is placed anew.
      for (GameObject* ship : battle.ships) ship->transform().Translate({0, 0, 0.1f});
    }
    float t0 = (frame % 240) / 60.0f;
    float t1 = t0 + 1.0f / 60.0f;
    for (std::size_t i = 0; i < battle.muzzles.size(); ++i) {
      Vec3 flat = battle.aims[i] - battle.muzzles[i];
      flat.y = 0;
      Vec3 along = flat.normalized();
      auto at = [&](float t) {
        return battle.muzzles[i] + along * (60.0f * t) + Vec3{0, 15.0f * t - 5.0f * t * t, 0};
      };
      auto hit = physics.Linecast(at(t0), at(t1), mask);
      hits += hit.has_value() ? 1 : 0;
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["line_tests_per_frame"] = 150;
  state.counters["colliders"] = static_cast<double>(physics.colliders().size());
  state.counters["hit_share"] =
      static_cast<double>(hits) / (150.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BallLineTestsPerFrame)->Arg(0)->Arg(1)->ArgName("ships_moving");

// One physics step of the same battle: ten kinematic ships sailing, their trigger hulls tested
// against every other collider.
void BM_ContactStep(benchmark::State& state) {
  Battle battle;
  PhysicsWorld& physics = PhysicsWorld::Of(battle.world);
  for (auto _ : state) {
    for (GameObject* ship : battle.ships) ship->transform().Translate({0, 0, 0.1f});
    physics.Simulate(0.02f);
  }
}
BENCHMARK(BM_ContactStep);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
