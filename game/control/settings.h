#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Slider;
class World;

// The controls screen's two sliders: the size of the four battle buttons and the aim
// sensitivity. Both values are stored at once; the next battle screen and the menu's ship
// showcase read them.
class Settings : public Component {
 public:
  Ref<Slider> SliderSize;
  Ref<Slider> AimSensitivity;

  static float BTN_SIZE(World& world);
  static void SetBTN_SIZE(World& world, float value);
  static float AIM_SENSITIVITY(World& world);
  static void SetAIM_SENSITIVITY(World& world, float value);

  // The sliders show the stored values.
  void Start() override;
  void AimSensitivityChange(float val);
  // The player let go of the sensitivity slider: the showcase takes the new sensitivity.
  void OnAimSensitivityChange();
};

}  // namespace bs
