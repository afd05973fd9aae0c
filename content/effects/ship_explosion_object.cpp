/*
 * Assembles the wreck a sunk ship leaves and registers a builder for it under each ship's resource
 * name. BuildShipExplosion looks up the ship's dimensions, takes its meshes from a cache kept in
 * the World, then fills a self-clearing holder with two branches: the explosion, with its sound
 * point and burning pieces, and the debris planks. Both branches make their bodies with Piece and
 * launch them with Push. They draw from one shared Rng, so adding or reordering pieces changes the
 * throws of those that follow.
 */
#include "content/effects/ship_explosion_object.h"

#include <map>

#include "content/art/art_material.h"
#include "content/art/wreck_art.h"
#include "content/ships/ship_designs.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/destroy_time.h"
#include "game/effects/effects_random.h"
#include "game/effects/explosion_ship.h"
#include "game/effects/explosion_ship_parts.h"
#include "game/effects/flying_parts.h"

namespace bs {
namespace {

constexpr std::string_view kResourcePrefix = "ShipExplosion ";
// Layer 2 ("Ignore Raycast"): what balls and aim checks pass through.
constexpr int kWreckLayer = 2;
constexpr float kExplosionLength = 2.5f;

// The meshes of one ship's wreck, made once per World.
struct WreckMeshes {
  MeshHandle bow;
  MeshHandle stern;
  MeshHandle mast;
  MeshHandle plank;
};

// The map key views ship.name instead of copying it, so the name must outlive the cache. Map nodes
// stay put when other ships are added, which keeps the returned reference good. Only the mast
// depends on is_ai, yet each key gets its own set of four meshes.
const WreckMeshes& MeshesOf(World& world, const art::ShipDimensions& ship, bool is_ai) {
  auto& cache = world.Context<std::map<std::pair<std::string_view, bool>, WreckMeshes>>();
  auto [it, fresh] = cache.try_emplace({ship.name, is_ai});
  if (fresh) {
    it->second = {art::HullChunkMesh(ship, 0.35f), art::HullChunkMesh(ship, 0.25f),
                  art::MastStumpMesh(ship, is_ai), art::PlankMesh(ship)};
  }
  return it->second;
}

GameObject* Piece(World& world, GameObject& parent, std::string name, const MeshHandle& mesh,
                  Vec3 local_position) {
  GameObject* piece = world.CreateObject(std::move(name), &parent);
  piece->transform().SetLocalPosition(local_position);
  piece->AddComponent<MeshFilter>(mesh);
  piece->AddComponent<MeshRenderer>()->SetSharedMaterial(art::VertexColorMaterial(world));
  // The collider is the mesh's own bounding box, so the mesh must not be null, and new art resizes
  // the collider with it.
  const Bounds& box = mesh->bounds();
  piece->AddComponent<BoxCollider>(box.center, box.size());
  return piece;
}

// Upward and outward speeds are drawn separately, each from its own range. The spin scales a
// random vector inside the unit sphere, so it is the fastest a piece can tumble.
struct Throw {
  float up_min, up_max;
  float out_min, out_max;
  float spin;
};

// Up and away from the middle of the ship, and tumbling.
void Push(Rng& rng, GameObject& piece, Vec3 from_middle, Throw how, float mass) {
  auto* body = piece.AddComponent<Rigidbody>();
  body->SetMass(mass);
  body->SetDrag(0.1f);
  Vec3 out{from_middle.x, 0.0f, from_middle.z};
  const Vec2 wobble = rng.InsideUnitCircle();
  // The mast stands at x and z zero, so the wobble alone picks its direction. A bow 9 ahead of the
  // middle is turned by about 6 degrees at most.
  out = out + Vec3{wobble.x, 0.0f, wobble.y};
  const float length = out.magnitude();
  // Normalised so that a piece far from the middle is not thrown faster. A length near zero cannot
  // be divided by, so such a piece goes forward.
  out = length > 1e-4f ? out / length : Vec3::forward();
  body->SetVelocity(out * rng.Range(how.out_min, how.out_max) +
                    Vec3::up() * rng.Range(how.up_min, how.up_max));
  body->SetAngularVelocity(rng.InsideUnitSphere() * how.spin);
}

void AddBurningPieces(World& world, GameObject& explosion, const art::ShipDimensions& ship,
                      const WreckMeshes& meshes, Rng& rng) {
  // Clear of the water, so that every piece flies before the sea can take it.
  const float above = ship.freeboard + 1.0f;
  struct Burning {
    const char* name;
    const MeshHandle* mesh;
    Vec3 at;
    float mass;
  };
  // Needs exactly kBurningPieces rows: more do not compile, and fewer leave rows with a null name
  // and mesh that the loop would still use.
  const Burning pieces[ship_explosion::kBurningPieces] = {
      {"Wreck Bow", &meshes.bow, {0.0f, above, ship.length * 0.3f}, 40.0f},
      {"Wreck Stern", &meshes.stern, {0.0f, above, -ship.length * 0.3f}, 30.0f},
      {"Wreck Mast", &meshes.mast, {0.0f, above + 1.0f, 0.0f}, 10.0f},
  };
  for (const Burning& b : pieces) {
    GameObject* piece = Piece(world, explosion, b.name, *b.mesh, b.at);
    GameObject* fire = world.CreateObject(std::string(ship_explosion::kFirePoint), piece);
    // Half the mesh's height above the piece's origin. As a child of the piece, the point flies
    // along with it.
    fire->transform().SetLocalPosition({0.0f, (*b.mesh)->bounds().size().y * 0.5f, 0.0f});
    piece->AddComponent<ExplosionShipParts>()->FirePoint = fire;
    Push(rng, *piece, b.at, {7.0f, 11.0f, 2.0f, 5.0f, 2.5f}, b.mass);
  }
}

void AddDebris(World& world, GameObject& wreck, const art::ShipDimensions& ship,
               const WreckMeshes& meshes, Rng& rng) {
  GameObject* debris = world.CreateObject(std::string(ship_explosion::kDebris), &wreck);
  for (int i = 0; i < ship_explosion::kDebrisPieces; ++i) {
    // Spaces the planks evenly over the middle 70% of the length: on a ship 30 long they lie at
    // -10.5, -6.3, -2.1, 2.1, 6.3 and 10.5. The divisor needs kDebrisPieces to be at least 2.
    const float along =
        ship.length * (static_cast<float>(i) / (ship_explosion::kDebrisPieces - 1) - 0.5f) * 0.7f;
    const float side = (i % 2 == 0 ? 0.3f : -0.3f) * ship.beam;
    const Vec3 at{side, ship.freeboard + 0.5f, along};
    GameObject* plank = Piece(world, *debris, "Plank " + std::to_string(i + 1), meshes.plank, at);
    plank->AddComponent<FlyingParts>();
    Push(rng, *plank, at, {4.0f, 9.0f, 3.0f, 7.0f, 6.0f}, 2.0f);
  }
}

GameObject* BuildExplosionPoint(World& world, GameObject& explosion, float height) {
  GameObject* point =
      world.CreateObject(std::string(ship_explosion::kShipExplosionPoint), &explosion);
  point->transform().SetLocalPosition({0.0f, height, 0.0f});
  auto* sound = point->AddComponent<AudioSource>();
  AudioClips& clips = AudioClips::Of(world);
  AudioClipHandle clip = clips.Find(game_sounds::kExplosion);
  // A clip already registered under this name is used as it is; kExplosionLength counts only when
  // there is none yet.
  sound->SetClip(clip ? clip : clips.Register(game_sounds::kExplosion, kExplosionLength));
  sound->SetSpatialBlend(1.0f);
  sound->SetDistances(15.0f, 400.0f);
  sound->SetPlayOnAwake(true);
  return point;
}

}  // namespace

std::string ShipExplosionResource(std::string_view ship_resource) {
  return std::string(kResourcePrefix) + std::string(ship_resource);
}

GameObject* BuildShipExplosion(World& world, std::string_view ship_resource) {
  const art::ShipDimensions* ship = art::FindShipDimensions(ship_resource);
  // Checked before anything is created, so an unknown ship leaves no half-built wreck behind.
  if (ship == nullptr) return nullptr;
  const bool is_ai = art::IsAiShipName(ship_resource);
  const WreckMeshes& meshes = MeshesOf(world, *ship, is_ai);
  Rng& rng = EffectsRandom::Of(world);

  World::BuildScope scope(world);
  GameObject* wreck = world.CreateObject(ShipExplosionResource(ship_resource));
  wreck->AddComponent<DestroyTime>()->TimeToDestroy = ship_explosion::kWreckSeconds;
  GameObject* explosion = world.CreateObject(std::string(ship_explosion::kExplosion), wreck);
  auto* blast = explosion->AddComponent<ExplosionShip>();
  blast->ShipExplosion = BuildExplosionPoint(world, *explosion, ship->freeboard);
  AddBurningPieces(world, *explosion, *ship, meshes, rng);
  AddDebris(world, *wreck, *ship, meshes, rng);
  // Has to come after the pieces are added, since the recursion reaches only the children that
  // exist by then.
  wreck->SetLayerRecursively(kWreckLayer);
  return wreck;
}

void RegisterShipExplosionPrefabs(World& world) {
  for (const art::ShipDimensions& ship : art::ShipDimensionsTable()) {
    for (const std::string& resource :
         {std::string(ship.name), std::string(kAiPrefix) + std::string(ship.name)}) {
      // The builder runs after the loop's string is gone, so it holds its own copy of the name. A
      // ship "nina" gives two entries, "ShipExplosion nina" and "ShipExplosion AI_nina".
      world.prefabs().Register(ShipExplosionResource(resource),
                               [resource](World& w) { return BuildShipExplosion(w, resource); });
    }
  }
}

}  // namespace bs
