#include "scenes/sandbox_scene.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/plane_collider.h"

namespace bs {
namespace {

struct RockPlace {
  Vec3 position;
  float scale;
};

constexpr std::array<RockPlace, 3> kRocks{{
    {{60, 0, 90}, 12},
    {{-80, 0, 40}, 18},
    {{20, 0, -120}, 9},
}};

// Says what the sandbox holds when it starts and how long it has run, once a second.
class SandboxReport : public Component {
 public:
  void Start() override {
    world().log().Info(
        "Sandbox ready: " + std::to_string(world().FindObjectsWithTag("Mountain").size()) +
        " rocks, sea on layer " +
        world().layers().LayerToName(world().FindWithTag("Water")->layer()));
    InvokeRepeating("Report", 1.0f, 1.0f, [this] {
      world().log().Info("Sandbox time " +
                         std::to_string(Mathf::RoundToInt(world().time().timeSinceLevelLoad())) +
                         " s");
    });
  }
};

}  // namespace

void BuildSandboxScene(World& world) {
  GameObject* sea = world.CreateObject("Sea");
  sea->SetTag("Water");
  sea->SetLayer(world.layers().NameToLayer("Water"));
  sea->AddComponent<PlaneCollider>();

  GameObject* rocks = world.CreateObject("Rocks");
  int mountain_layer = world.layers().NameToLayer("Mountain");
  for (std::size_t i = 0; i < kRocks.size(); ++i) {
    GameObject* rock = world.CreateObject("Rock " + std::to_string(i + 1), rocks);
    rock->SetTag("Mountain");
    if (mountain_layer >= 0) rock->SetLayer(mountain_layer);
    rock->transform().SetPosition(kRocks[i].position);
    rock->transform().SetLocalScale(Vec3::one() * kRocks[i].scale);
    rock->AddComponent<BoxCollider>();
  }

  GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});

  GameObject* scripts = world.CreateObject("_Scripts");
  scripts->SetTag("_Scripts");
  scripts->AddComponent<SandboxReport>();
}

}  // namespace bs
