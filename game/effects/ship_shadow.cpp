/*
 * Turns a ship's yaw into a cell of a texture sheet and shifts the plane's material to it from a
 * timed routine. Start scales the texture to one cell and begins the routine, and later enables
 * begin it again.
 */
#include "game/effects/ship_shadow.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/renderer.h"
#include "engine/math/quat.h"

namespace bs {
namespace {

Material* SheetOf(GameObject* plane) {
  auto* renderer = plane != nullptr ? plane->GetComponent<Renderer>() : nullptr;
  return renderer != nullptr ? renderer->sharedMaterial().get() : nullptr;
}

// The remainder takes the sign of the dividend, so a negative value needs count added: -1 with 6
// columns becomes 5.
int Wrap(int value, int count) {
  const int r = value % count;
  return r < 0 ? r + count : r;
}

}  // namespace

Vec2 ShipShadow::SheetOffset(float yaw, int columns, int rows) {
  const int y = static_cast<int>(yaw);
  // Integer division gives one image to ten degrees. On a 6 by 6 sheet, yaw 90 gives a = 27 and q
  // = 4, so the offset is (4 - 4.5 + 0.83, 4 / 6) = (0.33, 0.67), which CellAt reads as column 2,
  // row 4. Yaw 0 gives (0.83, 1), which wraps to column 5, row 0.
  const int a = 36 - y / 10;
  const int q = a / columns;
  return {
      static_cast<float>(q) - static_cast<float>(a) / static_cast<float>(columns) + kColumnOffset,
      static_cast<float>(q) / static_cast<float>(rows)};
}

ShipShadow::Cell ShipShadow::CellAt(Vec2 offset, int columns, int rows) {
  return {Wrap(static_cast<int>(std::lround(offset.x * static_cast<float>(columns))), columns),
          Wrap(static_cast<int>(std::lround(offset.y * static_cast<float>(rows))), rows)};
}

void ShipShadow::Start() {
  if (Material* sheet = SheetOf(ShadowPlane.get())) {
    sheet->SetMainTextureScale(
        {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)});
  }
  following_ = true;
  StartRoutine("Follow", Follow());
}

void ShipShadow::OnEnable() {
  // A respawned ship was deactivated when it sank, which ended the routine; the first start
  // begins it in Start.
  if (following_) StartRoutine("Follow", Follow());
}

Routine ShipShadow::Follow() {
  while (true) {
    if (Material* sheet = SheetOf(ShadowPlane.get())) {
      sheet->SetMainTextureOffset(SheetOffset(transform().eulerAngles().y, columns, rows));
    }
    co_await WaitSeconds{kInterval};
  }
}

void ShipShadow::LateUpdate() {
  if (GameObject* plane = ShadowPlane.get()) {
    plane->transform().SetRotation(Quat::Euler(0.0f, kPlaneYaw, 0.0f));
  }
}

}  // namespace bs
