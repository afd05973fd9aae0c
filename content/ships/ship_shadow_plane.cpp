/*
 * Lays a flat square sheet under the ship root and hands it to a ShipShadow on that root, along
 * with the sheet's grid of images.
 */
#include "content/ships/ship_shadow_plane.h"

#include "content/art/shadow_sheet.h"
#include "content/ships/ship_builder.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "game/effects/ship_shadow.h"

namespace bs {

GameObject* AttachShipShadow(World& world, GameObject& ship_root, float hull_length) {
  GameObject* plane = world.CreateObject(std::string(ship_parts::kShadowPlane), &ship_root);
  plane->transform().SetLocalPosition({0.0f, kShadowPlaneHeight, 0.0f});
  // The shadow fills only a share of its image, so the plane is larger than the shadow: an 18
  // metre hull needs 19.44 metres of shadow, divided by that share.
  const float side = hull_length * kShadowReach / art::kShadowLengthShare;
  plane->AddComponent<MeshFilter>(MeshShapes::PlaneGrid(side, side, 1, 1));
  auto* renderer = plane->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(art::ShadowSheetMaterial(world));
  renderer->SetCastShadows(false);
  auto* shadow = ship_root.AddComponent<ShipShadow>();
  shadow->ShadowPlane = plane;
  shadow->columns = art::kShadowSheetColumns;
  shadow->rows = art::kShadowSheetRows;
  return plane;
}

}  // namespace bs
