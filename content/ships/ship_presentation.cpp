/*
 * Adds the sinking explosion, rigging sound and distance culling to a ship root that is already
 * built. The sound source, rope script and culling all start disabled, and the network splitter is
 * added last, when the parts it divides between captains exist.
 */
#include "content/ships/ship_presentation.h"

#include "content/effects/ship_explosion_object.h"
#include "content/ships/ship_builder.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "game/effects/my_lod.h"
#include "game/effects/ship_network_spliter.h"
#include "game/effects/sound_ship_ropes.h"
#include "game/ships/ship_controller.h"

namespace bs {
namespace {

constexpr float kRopesLength = 6.0f;

AudioSource* RopeSound(World& world, GameObject& root) {
  auto* sound = root.AddComponent<AudioSource>();
  AudioClips& clips = AudioClips::Of(world);
  AudioClipHandle clip = clips.Find(game_sounds::kShipRopes);
  // The clip is registered by length only when the name is not yet known, so later ships share the
  // first one's clip.
  sound->SetClip(clip ? clip : clips.Register(game_sounds::kShipRopes, kRopesLength));
  sound->SetLoop(true);
  sound->SetPlayOnAwake(false);
  // Started by the rope script, on the local player's ship only.
  sound->SetEnabled(false);
  return sound;
}

// Every renderer of the ship but those of its heading marker, which has its own showing.
void CollectGraphics(GameObject& root, MyLOD& lod) {
  const Transform* marker = root.transform().Find(ship_parts::kDirectionFlag);
  // The list is taken once: a renderer added to the ship afterwards is not culled with it, so art
  // and shadow must already be attached.
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
    if (marker != nullptr && renderer->transform().IsChildOf(*marker)) continue;
    lod.Graphics.emplace_back(renderer);
  }
}

}  // namespace

void AttachShipPresentation(World& world, GameObject& ship_root, std::string_view resource) {
  if (auto* ship = ship_root.GetComponent<ShipController>()) {
    // The resource name keeps its "AI_" prefix here, as BuildShip passes it.
    ship->ShipExplosion = ShipExplosionResource(resource);
  }
  auto* ropes = ship_root.AddComponent<SoundShipRopes>();
  ropes->aSource = RopeSound(world, ship_root);
  ropes->SetEnabled(false);

  auto* lod = ship_root.AddComponent<MyLOD>();
  lod->ViewDistance = kShipViewDistance;
  CollectGraphics(ship_root, *lod);
  lod->SetEnabled(false);

  ship_root.AddComponent<ShipNetworkSpliter>();
}

}  // namespace bs
