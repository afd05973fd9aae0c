/*
 * Builds the two sea creatures as a root with a "Body" child, and animates them by posing
 * transforms from code. BuildSeaCreature makes the shared frame, then hands over to the serpent or
 * kraken builder, which adds the parts under the body and an Animator on the root. The Swim and
 * Attack states move single parts, while Die moves the whole body, so both kinds share one death.
 * The state functions outlive the builders and hold the part lists through a shared Pose.
 */
#include "content/creatures/sea_creatures.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/art_material.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/animator.h"
#include "game/ai/monster_health.h"
#include "game/ai/monster_hit_volume.h"
#include "game/ai/zombie_ai.h"

namespace bs::content {
namespace {

constexpr int kSerpentSegments = 8;
constexpr float kSerpentSegmentGap = 3.2f;
constexpr int kKrakenArms = 8;
constexpr float kKrakenDome = 5.0f;
const Color kSerpentSkin = Color::FromBytes(46, 110, 92);
const Color kSerpentBelly = Color::FromBytes(196, 182, 120);
const Color kKrakenSkin = Color::FromBytes(150, 52, 70);
const Color kKrakenArm = Color::FromBytes(186, 84, 96);
const Color kEye = Color::FromBytes(250, 220, 60);

// The position is local to the parent, so a part hung on another part follows it when that one is
// posed.
GameObject* Part(World& world, const std::string& name, GameObject* parent, const MeshHandle& mesh,
                 Vec3 at) {
  GameObject* part = world.CreateObject(name, parent);
  part->transform().SetLocalPosition(at);
  part->AddComponent<MeshFilter>(mesh);
  part->AddComponent<MeshRenderer>()->SetSharedMaterial(art::VertexColorMaterial(world));
  return part;
}

// One full swing for each whole unit of t, so Wave(0) and Wave(1) are equal and a loop from 0 to 1
// joins without a jump. The peak is at 0.25 and the trough at 0.75.
float Wave(float t) {
  return std::sin(2.0f * Mathf::kPI * t);
}

// The rest pose is the swimming pose at time 0; every state poses each part from it.
struct Pose {
  // For the serpent, parts[i] and rest[i] belong together and must be filled in step. The kraken
  // leaves rest empty, since its states set rotations outright.
  std::vector<Transform*> parts;
  std::vector<Vec3> rest;
};

void AddDeath(Animator& animator, GameObject& body) {
  Transform* shape = &body.transform();
  animator.AddState({"Die", 2.5f, false, 1.0f, [shape](GameObject&, float t) {
                       // The roll is done at t = 0.5, where it reaches 170 degrees, while the
                       // sinking goes on to 6 units at t = 1. Both act on the body, so the parts
                       // keep whatever pose they were last given.
                       shape->SetLocalRotation(Quat::Euler(0, 0, 170.0f * Mathf::Clamp01(t * 2)));
                       shape->SetLocalPosition({0, -6.0f * t, 0});
                     }});
  // Two transitions lead to the same state because IsDead may arrive as a bool or as a trigger,
  // and each needs its own condition mode.
  animator.AddTransition({std::string(Animator::kAnyState),
                          "Die",
                          {{Animator::Condition::Mode::kIf, "IsDead"}},
                          std::nullopt});
  animator.AddTransition({std::string(Animator::kAnyState),
                          "Die",
                          {{Animator::Condition::Mode::kTrigger, "IsDead"}},
                          std::nullopt});
}

// Both builders must name their states exactly "Swim" and "Attack" for these switches to connect
// them.
void AddAttackSwitches(Animator& animator) {
  animator.AddTransition(
      {"Swim", "Attack", {{Animator::Condition::Mode::kIf, "Attack"}}, std::nullopt});
  animator.AddTransition(
      {"Attack", "Swim", {{Animator::Condition::Mode::kIfNot, "Attack"}}, std::nullopt});
}

void BuildSerpent(World& world, GameObject& root, GameObject& body) {
  auto pose = std::make_shared<Pose>();
  for (int i = 0; i < kSerpentSegments; ++i) {
    // Tapers from 1.8 at the head to 0.75 at the eighth segment. At index 12 the radius would
    // reach zero, so a longer serpent needs a smaller step.
    const float radius = 1.8f - 0.15f * static_cast<float>(i);
    GameObject* segment =
        Part(world, "Segment " + std::to_string(i), &body,
             MeshShapes::Sphere(radius, 10, 6, i % 2 == 0 ? kSerpentSkin : kSerpentBelly),
             {0, 0, -kSerpentSegmentGap * static_cast<float>(i)});
    pose->parts.push_back(&segment->transform());
    pose->rest.push_back(segment->transform().localPosition());
  }
  // The first segment is the head, and front() needs at least one segment to exist. Eyes and fin
  // hang from it so that they ride along with its movement.
  GameObject* head = pose->parts.front() != nullptr ? &pose->parts.front()->gameObject() : nullptr;
  Part(world, "Eye L", head, MeshShapes::Sphere(0.35f, 6, 4, kEye), {-0.9f, 0.8f, 1.2f});
  Part(world, "Eye R", head, MeshShapes::Sphere(0.35f, 6, 4, kEye), {0.9f, 0.8f, 1.2f});
  Part(world, "Fin", head, MeshShapes::Cylinder(0.8f, 0.0f, 2.5f, 4, kSerpentSkin),
       {0, 1.6f, -0.5f});
  auto* animator = root.AddComponent<Animator>();
  animator->AddState({"Swim", 2.0f, true, 1.0f, [pose](GameObject&, float t) {
                        for (std::size_t i = 0; i < pose->parts.size(); ++i) {
                          // Each segment runs 0.12 of a swing behind the one in front, so the wave
                          // travels from head to tail; the last one lags by 0.84.
                          const float phase = t - 0.12f * static_cast<float>(i);
                          // Set from the rest position, not added to the current one, so nothing
                          // builds up over frames or carries over from Attack. The height runs a
                          // quarter swing ahead of the sideways move, which makes each segment
                          // circle in an ellipse.
                          pose->parts[i]->SetLocalPosition(
                              pose->rest[i] +
                              Vec3{1.4f * Wave(phase), 0.6f * Wave(phase + 0.25f), 0});
                        }
                      }});
  animator->AddState({"Attack", 1.0f, true, 1.0f, [pose](GameObject&, float t) {
                        // Rears its head and the front of its body high, and strikes down.
                        const float rear = 0.5f + 0.5f * Wave(t);
                        for (std::size_t i = 0; i < pose->parts.size(); ++i) {
                          // Lifts the first four segments by 6.4, 4.8, 3.2 and 1.6 at most; from
                          // the fifth on the lift is zero and the tail stays down.
                          const float lift = std::fmax(0.0f, 4.0f - static_cast<float>(i)) * 1.6f;
                          pose->parts[i]->SetLocalPosition(pose->rest[i] + Vec3{0, lift * rear, 0});
                        }
                      }});
  AddAttackSwitches(*animator);
  AddDeath(*animator, body);
}

void BuildKraken(World& world, GameObject& root, GameObject& body) {
  GameObject* dome =
      Part(world, "Dome", &body, MeshShapes::Sphere(kKrakenDome, 14, 8, kKrakenSkin), {0, 1.5f, 0});
  dome->transform().SetLocalScale({1.0f, 0.8f, 1.2f});
  // The eyes are placed in the dome's unscaled frame, where its radius is 5: this point is about
  // 4.94 from the centre, so roughly half of each eye shows. The dome's scale then moves and
  // squashes them with it.
  Part(world, "Eye L", dome, MeshShapes::Sphere(0.7f, 6, 4, kEye), {-2.0f, 1.0f, 4.4f});
  Part(world, "Eye R", dome, MeshShapes::Sphere(0.7f, 6, 4, kEye), {2.0f, 1.0f, 4.4f});
  auto pose = std::make_shared<Pose>();
  // Each arm is three nested objects: the arm holds the heading, in steps of 45 degrees, the
  // shoulder is the hinge, and the tentacle holds the mesh. The states turn only the shoulder, so
  // the heading and the mesh's own turn are never overwritten.
  for (int i = 0; i < kKrakenArms; ++i) {
    const float around = 360.0f * static_cast<float>(i) / kKrakenArms;
    GameObject* arm = world.CreateObject("Arm " + std::to_string(i), &body);
    arm->transform().SetLocalRotation(Quat::Euler(0, around, 0));
    GameObject* shoulder = world.CreateObject("Shoulder", arm);
    // Four units out, still inside the dome, so the tentacle's thick end stays hidden.
    shoulder->transform().SetLocalPosition({0, 0, kKrakenDome * 0.8f});
    GameObject* tentacle = Part(world, "Tentacle", shoulder,
                                MeshShapes::Cylinder(0.9f, 0.15f, 9.0f, 6, kKrakenArm), {0, 0, 0});
    // Along the arm, out from the dome.
    tentacle->transform().SetLocalRotation(Quat::Euler(90, 0, 0));
    // Half the cylinder's length of 9, which puts its thick end on the hinge. Change both
    // together.
    tentacle->transform().SetLocalPosition({0, 0, 4.5f});
    pose->parts.push_back(&shoulder->transform());
  }
  auto* animator = root.AddComponent<Animator>();
  animator->AddState({"Swim", 1.6f, true, 1.0f, [pose](GameObject&, float t) {
                        for (std::size_t i = 0; i < pose->parts.size(); ++i) {
                          // Odd arms run half a swing behind even ones, so neighbours beat in
                          // opposite directions. This closes around the ring because the number of
                          // arms is even.
                          const float beat = Wave(t + 0.5f * static_cast<float>(i % 2));
                          pose->parts[i]->SetLocalRotation(Quat::Euler(-15.0f * beat, 0, 0));
                        }
                      }});
  animator->AddState({"Attack", 0.8f, true, 1.0f, [pose](GameObject&, float t) {
                        // Every arm rises and lashes forward together.
                        const float lash = Wave(t);
                        for (Transform* shoulder : pose->parts) {
                          // Swings between -90 and -10 degrees around a raised middle of -50.
                          shoulder->SetLocalRotation(Quat::Euler(-50.0f + 40.0f * lash, 0, 0));
                        }
                      }});
  AddAttackSwitches(*animator);
  AddDeath(*animator, body);
}

}  // namespace

std::string_view CreatureName(CreatureKind kind) {
  // Any kind other than the serpent is named Kraken, and BuildSeaCreature's else branch follows
  // the same rule, so a new kind needs a case in both.
  return kind == CreatureKind::kSerpent ? "Serpent" : "Kraken";
}

GameObject* BuildSeaCreature(World& world, CreatureKind kind, GameObject* parent) {
  World::BuildScope build(world);
  GameObject* root = world.CreateObject(std::string(CreatureName(kind)), parent);
  GameObject* body = world.CreateObject("Body", root);
  body->SetTag("Monster");
  auto* hits = body->AddComponent<Monster_Health>();
  if (kind == CreatureKind::kSerpent) {
    body->AddComponent<SphereCollider>(Vec3{0, 0, -8}, 7.0f);
    hits->heatlh = 100;
    hits->takeDamage = 25;
    hits->DamageReward_ = 15;
    BuildSerpent(world, *root, *body);
  } else {
    body->AddComponent<SphereCollider>(Vec3{0, 1, 0}, 8.0f);
    hits->heatlh = 150;
    hits->takeDamage = 25;
    hits->DamageReward_ = 20;
    BuildKraken(world, *root, *body);
  }
  // The components that steer go on the root while Die poses the body below it, so rolling and
  // sinking do not disturb the position the agent works with. The Animator is already on the root
  // by now, added by the serpent or kraken builder.
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = 3.0f;
  agent->stoppingDistance = 12.0f;
  agent->angularSpeed = 90.0f;
  // A different component from the Monster_Health on the body: that one belongs to the hit volume,
  // this one to the creature as a whole, and it needs the link to ZombieAI set below.
  auto* life = root->AddComponent<MonsterHealth>();
  life->removeenemytime = 3.0f;
  auto* zombie = root->AddComponent<ZombieAI>();
  zombie->viewDistance = 120.0f;
  zombie->roamSpeed = 4.0f;
  zombie->chaseSpeed = 8.0f;
  life->zombie = zombie;
  return root;
}

}  // namespace bs::content
