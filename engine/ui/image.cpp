#include "engine/ui/image.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace bs {

void Image::SetFillAmount(float amount) {
  if (std::isfinite(amount)) fill_amount_ = Mathf::Clamp01(amount);
}

}  // namespace bs
