#pragma once

#include <algorithm>

namespace bs {

// Pixels of a view, from the lower left corner x0, y0 up to but not including x1, y1.
struct PixelArea {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelArea Within(const PixelArea& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

}  // namespace bs
