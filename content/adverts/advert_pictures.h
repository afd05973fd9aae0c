#pragma once

#include <span>

#include "engine/core/bundled_file.h"

namespace bs {

// The pictures of the game's adverts, the house adverts' and the bundled ones', named as the
// adverts name them ("advert-empress"): the PNG files of this folder, compiled into the game
// (scripts/advert-pictures paints them).
extern const std::span<const BundledFile> kAdvertPictures;

}  // namespace bs
