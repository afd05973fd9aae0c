/*
 * Defines how each kind of shot is built and registers the builders by resource name. A builder
 * makes a root object with the ball's behaviour, a child that carries the mesh, and two audio
 * sources for near and far listeners. Meshes come from one BallArt kept in the World's context, so
 * pooled balls share them. The deck-gun ball and the harpoon go through the same builder, while
 * the broadside ball has its own because it also names the fire it sets.
 */
#include "content/balls/ball_prefabs.h"

#include <string>
#include <vector>

#include "content/art/art_material.h"
#include "content/art/marker_art.h"
#include "content/effects/ship_fire_object.h"

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/math/matrix4.h"
#include "game/weapons/ball_long_range.h"
#include "game/weapons/ball_short_range.h"

namespace bs {

namespace {

// Balls fly through rays-off objects and the interface.
constexpr LayerMask kBallIgnoreLayers = LayerBit(2) | LayerBit(5);

constexpr float kLongRangeRadius = 0.25f;
constexpr float kShortRangeRadius = 0.15f;
constexpr float kHarpoonLength = 1.6f;
// The broadside hit marker is as wide as the spread of one barrel's balls on the water.
constexpr float kHitMarkerWidth = 2.0f;

// The shot's meshes, made once per World and shared by every ball in the pools.
struct BallArt {
  MeshHandle long_range = art::CannonballMesh(kLongRangeRadius);
  MeshHandle short_range = art::CannonballMesh(kShortRangeRadius);
  MeshHandle harpoon = CentredHarpoon();
  MeshHandle hit_marker = art::HitMarkerMesh();

  // Centred on the point that flies the arc, pointing along the shot.
  static MeshHandle CentredHarpoon() {
    auto harpoon = std::make_shared<Mesh>("Harpoon");
    // Moves the mesh back by half its length: 1.6 long gives a shift of -0.8, so the middle, not
    // the butt, sits on the origin.
    harpoon->Append(*art::HarpoonMesh(kHarpoonLength),
                    Matrix4::Translate({0.0f, 0.0f, -0.5f * kHarpoonLength}));
    return harpoon;
  }
};

// Carries the two sources and their clips from AddLaunchSounds to a builder. The sources are
// components of the ball, so the plain pointers are valid only while that ball exists.
struct LaunchSounds {
  AudioSource* close = nullptr;
  AudioSource* far = nullptr;
  std::vector<AudioClipHandle> close_clips;
  std::vector<AudioClipHandle> far_clips;
};

std::vector<AudioClipHandle> Clips(World& world, std::initializer_list<const char*> names,
                                   float length) {
  std::vector<AudioClipHandle> clips;
  // Every name in one call gets the same length, so clips of different lengths need separate
  // calls.
  for (const char* name : names) clips.push_back(AudioClips::Of(world).Register(name, length));
  return clips;
}

// Heard loud nearby, and a duller report from far away.
LaunchSounds AddLaunchSounds(World& world, GameObject& ball) {
  LaunchSounds sounds;
  sounds.close = ball.AddComponent<AudioSource>();
  // Neither source may start by itself, or a ball would sound as soon as it was made instead of
  // when it is fired.
  sounds.close->SetPlayOnAwake(false);
  sounds.close->SetSpatialBlend(1.0f);
  sounds.close->SetDistances(5.0f, 60.0f);
  sounds.far = ball.AddComponent<AudioSource>();
  sounds.far->SetPlayOnAwake(false);
  sounds.far->SetSpatialBlend(1.0f);
  // The far range starts at 40, inside the near range that ends at 60, so the two reports overlap
  // and leave no silent ring between them.
  sounds.far->SetDistances(40.0f, 400.0f);
  sounds.close_clips = Clips(world, {"CannonShotClose1", "CannonShotClose2"}, 1.2f);
  sounds.far_clips = Clips(world, {"CannonShotFar1", "CannonShotFar2"}, 2.0f);
  return sounds;
}

// The caller must store the returned child in the ball's CnnBll, as both builders do.
GameObject* MakeVisibleBall(World& world, GameObject& root, MeshHandle mesh) {
  GameObject* cnn = world.CreateObject("CnnBll", &root);
  cnn->AddComponent<MeshFilter>(std::move(mesh));
  cnn->AddComponent<MeshRenderer>()->SetSharedMaterial(art::VertexColorMaterial(world));
  return cnn;
}

// Only the name and the mesh tell the ball and the harpoon apart; anything changed here changes
// both.
GameObject* BuildLongRange(World& world, const char* name, MeshHandle mesh) {
  GameObject* root = world.CreateObject(name);
  auto* ball = root->AddComponent<BallLongRange>();
  // The deck gun's aim path uses the same constant, so a ribbon and the shot it predicts cover the
  // same flight time. Changing only one would move the ribbon's end away from the landing point.
  ball->FlightTime = ball_prefabs::kLongRangeFlightTime;
  ball->IgnoreLayers = kBallIgnoreLayers;
  ball->CnnBll = MakeVisibleBall(world, *root, std::move(mesh));
  LaunchSounds sounds = AddLaunchSounds(world, *root);
  ball->CloseSound = sounds.close;
  ball->FarSound = sounds.far;
  ball->CloseSounds = std::move(sounds.close_clips);
  ball->FarSounds = std::move(sounds.far_clips);
  return root;
}

GameObject* BuildShortRange(World& world) {
  GameObject* root = world.CreateObject(ball_prefabs::kBallShortRange);
  auto* ball = root->AddComponent<BallShortRange>();
  ball->IgnoreLayers = kBallIgnoreLayers;
  ball->CnnBll = MakeVisibleBall(world, *root, world.Context<BallArt>().short_range);
  // The fire is given by name, so this must stay the name under which RegisterBallPrefabs
  // registers it.
  ball->ShipsFireTemplate = ball_prefabs::kShipsFire;
  LaunchSounds sounds = AddLaunchSounds(world, *root);
  ball->CloseSound = sounds.close;
  ball->FarSound = sounds.far;
  ball->CloseSounds = std::move(sounds.close_clips);
  ball->FarSounds = std::move(sounds.far_clips);
  return root;
}

}  // namespace

// The builders capture nothing and take their art from the World they are handed, so no mesh or
// material of one World leaks into another.
void RegisterBallPrefabs(World& world) {
  PrefabRegistry& prefabs = world.prefabs();
  prefabs.Register(ball_prefabs::kBallLongRange, [](World& w) {
    return BuildLongRange(w, ball_prefabs::kBallLongRange, w.Context<BallArt>().long_range);
  });
  prefabs.Register(ball_prefabs::kHarpoon, [](World& w) {
    return BuildLongRange(w, ball_prefabs::kHarpoon, w.Context<BallArt>().harpoon);
  });
  prefabs.Register(ball_prefabs::kBallShortRange, [](World& w) { return BuildShortRange(w); });
  prefabs.Register(ball_prefabs::kShipsFire, [](World& w) { return BuildShipsFire(w); });
  prefabs.Register(ball_prefabs::kHitIndicator, [](World& w) {
    GameObject* marker = w.CreateObject(ball_prefabs::kHitIndicator);
    // The width is applied as a scale, so it holds as long as the marker mesh is one unit across.
    marker->transform().SetLocalScale(Vec3::one() * kHitMarkerWidth);
    marker->AddComponent<MeshFilter>(w.Context<BallArt>().hit_marker);
    auto* renderer = marker->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(art::VertexColorMaterial(w));
    renderer->SetCastShadows(false);
    return marker;
  });
}

}  // namespace bs
