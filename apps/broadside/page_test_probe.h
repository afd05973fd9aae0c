#pragma once

namespace bs {

class World;

// What the page's browser tests may ask the running game, so that they press its buttons as a
// player would wherever the layout puts them, and read what it shows. The page's script calls
// these exports through Module.ccall; each answers text that stays readable until the next call:
// - broadside_widget_point(name): "x y width height", the point in canvas pixels (y up from the
//   bottom) where a press reaches the named widget and the size of its rectangle, or "none: "
//   and why not;
// - broadside_widget_text(name): what the named label shows, or "none: " and why not;
// - broadside_scene(): the name of the running scene.
void ExposeTestProbe(World& world);

}  // namespace bs
