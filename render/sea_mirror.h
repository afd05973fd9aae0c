#pragma once

#include <array>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"
#include "render/pixel_area.h"
#include "render/render_target.h"
#include "render/render_view.h"

namespace bs {

struct Bounds;
class World;

// The reflective sea's mirror: what stands above the water, drawn upside down about the water's
// plane into a target of half the view's pixels, which the sea reads. Drawing it costs a second
// pass over the solid scene, so a graphics level may show one drawing on several frames while
// the view barely moves. It also knows where on the screen it holds anything, so that the sea
// reads it only there.
class SeaMirror {
 public:
  // How the scene is drawn into the mirror.
  struct Pass {
    Matrix4 view_projection;
    Vec3 eye;
    // Keeps what lies above the water's plane.
    std::array<float, 4> above;
  };

  // Whether the mirror drawn for an earlier frame may show in this view once more (and counts
  // the showing): for the same World a frame or so later, at most most_showings times, while
  // the view has barely moved and is the frame's only one.
  bool ShowAgain(const World& world, const RenderView& view, int most_showings);
  // Starts a new drawing for the water at this height: binds the mirror's target, cleared to
  // nothing, so that the sea shows its own sky where nothing is mirrored.
  Pass Begin(const RenderView& view, float height);
  // Widens the area that holds anything by the mirror image of a solid thing's box.
  void Hold(const Bounds& box, const Matrix4& model);
  // Back to the view's own target; the drawing is kept for the frames after.
  void End(const World& world, const RenderView& view);
  // The view shows no reflective sea: nothing drawn so far shows again.
  void Forget() { kept_ = false; }

  // Nothing to read before the first drawing.
  bool drawn() const { return target_.made(); }
  unsigned int texture() const { return target_.texture(); }
  // The view's pixels where the mirror holds anything.
  const PixelArea& area() const { return area_; }

 private:
  bool StillFits(const World& world, const RenderView& view) const;

  RenderTarget target_;
  int previous_fbo_ = 0;

  // The drawing under way: its matrix and, in the -1..1 span of the view, the box around what
  // it holds.
  Matrix4 mirrored_;
  float low_x_ = 1.0f;
  float low_y_ = 1.0f;
  float high_x_ = -1.0f;
  float high_y_ = -1.0f;

  // The kept drawing, shown again `showings_` times so far.
  bool kept_ = false;
  int showings_ = 0;
  const World* world_ = nullptr;
  float time_ = 0.0f;
  Matrix4 view_projection_;
  Vec3 eye_;
  PixelArea area_;
};

}  // namespace bs
