/*
 * Checks the floats an image is given before storing them; a refused value leaves the earlier one
 * in place.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace bs {

void Image::SetFillAmount(float amount) {
  if (std::isfinite(amount)) fill_amount_ = Mathf::Clamp01(amount);
}

void Image::SetCornerRadius(float radius) {
  if (std::isfinite(radius) && radius >= 0.0f) corner_radius_ = radius;
}

}  // namespace bs
