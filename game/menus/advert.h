#pragma once

#include <string>

namespace bs {

// One advert as its panel shows it: a title, a picture (by resource name) and the address its
// button opens.
struct Advert {
  std::string title;
  std::string picture;
  std::string target;
};

// Where a banner sits: one of the screen's four corners, or the box beside the menu.
enum class BannerPosition { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kBox };

}  // namespace bs
