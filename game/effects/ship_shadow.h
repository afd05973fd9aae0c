#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec2.h"
#include "engine/routines/routine.h"

namespace bs {

// A ship's shadow on a flat plane under it, from a sheet of pre-drawn shadows, one for every
// ten degrees of heading: five times a second the plane's material shows the image of the
// ship's heading, and after every frame the plane is turned back to one fixed orientation.
// Ships that share the plane's material share the image shown.
class ShipShadow : public Component {
 public:
  static constexpr float kInterval = 0.2f;
  static constexpr float kColumnOffset = 0.83f;
  static constexpr float kPlaneYaw = 90.0f;

  // --- set in the ship template
  // Its material's main texture is the sheet.
  Ref<GameObject> ShadowPlane;
  int columns = 6;
  int rows = 6;

  // The sheet's texture offset that shows the image of a ship heading yaw degrees.
  static Vec2 SheetOffset(float yaw, int columns, int rows);
  struct Cell {
    int column = 0;
    int row = 0;
  };
  // The sheet's cell that offset shows, counted from the lower left and wrapped onto the sheet.
  static Cell CellAt(Vec2 offset, int columns, int rows);

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Routine Follow();

  bool following_ = false;
};

}  // namespace bs
