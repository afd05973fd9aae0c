#pragma once

namespace bs {

// What each graphics level draws and how it smooths edges. A software GPU (a phone's browser
// without a GPU of its own, a desktop without drivers) pays for every pixel it shades and most
// for multisampling, which stores and blends every sample: four samples double the default
// battle frame on two cores. So the default level draws the 3D view at a share of the screen's
// size, without samples, and brings it up to the screen filtered, which softens the steps along
// edges; only the "Good" level multisamples at the full size. The interface is always drawn at
// the screen's own size.
struct GraphicsLevel {
  // Samples per pixel the game's window is opened with: 0 (none) or 4.
  int samples = 0;
  // Share of the screen's width and height the 3D view is drawn at; below 1 it is brought up
  // to the screen's size, filtered.
  float view_scale = 1.0f;
  // The sea mirrors what stands above it, unless its material says otherwise.
  bool reflective_sea = false;
  // Frames after the mirror was drawn that may show that drawing again while the view holds
  // still.
  int mirror_showings = 0;
  // The sun sparkles on the water: of all the sea's looks the dearest.
  bool sun_glitter = false;

  // The level's settings; a level outside 0..3 reads as the nearest one.
  static const GraphicsLevel& Of(int level);
};

}  // namespace bs
