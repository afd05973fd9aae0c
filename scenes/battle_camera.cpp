/*
 * Tags the camera as the main one and makes the crosshair its child, 2 below and 20 ahead, so the
 * crosshair follows its moves.
 */
#include "scenes/battle_camera.h"

#include "content/art/marker_art.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"

namespace bs {

GameObject* BuildBattleCamera(World& world) {
  GameObject* camera = world.CreateObject("Main Camera");
  camera->SetTag(Camera::kMainCameraTag);
  camera->AddComponent<Camera>();
  art::AttachCrosshairArt(world, *world.CreateObject("Croshair", camera))
      .transform()
      .SetLocalPosition({0, -2, 20});
  return camera;
}

}  // namespace bs
