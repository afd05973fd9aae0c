#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"

namespace bs {

// The root of an interface tree. A screen-space canvas covers the whole screen; its size in
// canvas units is the screen size divided by its scale factor, so layouts made for the
// reference resolution keep their proportions on other screens. Matching the width or the height
// (or a blend) crops the reference layout on screens of another shape; expanding scales by the
// screen's limiting side instead, so the whole reference layout fits and the canvas is longer
// than the reference along the other side. A world-space canvas is a
// rectangle placed in the 3D scene by its object's transform (labels above ships); it takes
// no pointer input. Canvases are drawn by sortingOrder, lowest first; equal orders in the
// order they were created.
class Canvas : public Component {
 public:
  enum class RenderMode { kScreenSpaceOverlay, kWorldSpace };
  enum class ScaleMode { kConstantPixelSize, kScaleWithScreenSize };
  enum class ScreenMatchMode { kMatchWidthOrHeight, kExpand };

  RenderMode renderMode() const { return render_mode_; }
  void SetRenderMode(RenderMode mode) { render_mode_ = mode; }
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  ScaleMode scaleMode() const { return scale_mode_; }
  void SetScaleMode(ScaleMode mode) { scale_mode_ = mode; }
  Vec2 referenceResolution() const { return reference_resolution_; }
  // Sizes below one unit are refused.
  void SetReferenceResolution(Vec2 resolution);
  // How kScaleWithScreenSize fits the reference resolution to the screen.
  ScreenMatchMode screenMatchMode() const { return screen_match_mode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { screen_match_mode_ = mode; }
  // For kMatchWidthOrHeight: 0 matches the screen's width to the reference width, 1 the height,
  // values between blend the two (in log space, so 0.5 treats a doubled width and a halved height
  // alike).
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // The factor for kConstantPixelSize (pixels per canvas unit).
  void SetConstantScaleFactor(float factor);

  // Screen pixels per canvas unit. 1 for a world-space canvas.
  float scaleFactor() const;
  // The canvas's size in canvas units.
  Vec2 size() const;
  // The screen in pixels, from the World's input; the reference resolution when the World has
  // no input.
  Vec2 screenSize() const;
  // No canvas above this one.
  bool isRootCanvas() const;

 private:
  RenderMode render_mode_ = RenderMode::kScreenSpaceOverlay;
  int sorting_order_ = 0;
  ScaleMode scale_mode_ = ScaleMode::kScaleWithScreenSize;
  ScreenMatchMode screen_match_mode_ = ScreenMatchMode::kMatchWidthOrHeight;
  Vec2 reference_resolution_{800, 600};
  float match_ = 0.0f;
  float constant_scale_factor_ = 1.0f;
};

}  // namespace bs
