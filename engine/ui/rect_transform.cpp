/*
 * Works out an element's layout on demand from its anchors, pivot, position and size delta. No
 * computed rectangle is stored, so a change to a parent shows in the next query. AnchorFrame turns
 * the parent's rectangle into a reference area, rect adds the size delta to it, and ToCanvas
 * recurses up the parents to gather scale and offset. The canvas and screen queries build on
 * these, with the root canvas's scale factor as the last step to pixels.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace bs {
namespace {

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A screen-space root canvas lays out its children over the whole canvas.
bool IsScreenRoot(const Canvas* canvas) {
  return canvas != nullptr && canvas->isRootCanvas() &&
         canvas->renderMode() == Canvas::RenderMode::kScreenSpaceOverlay;
}

}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
  if (Finite(v)) anchor_min_ = v;
}
void RectTransform::SetAnchorMax(Vec2 v) {
  if (Finite(v)) anchor_max_ = v;
}
void RectTransform::SetPivot(Vec2 v) {
  if (Finite(v)) pivot_ = v;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  if (Finite(v)) anchored_position_ = v;
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (Finite(v)) size_delta_ = v;
}

// With size delta 100, pivot 0.5 and position 10, the offsets are -40 and 60.
Vec2 RectTransform::offsetMin() const {
  return anchored_position_ - Vec2::Scale(size_delta_, pivot_);
}
Vec2 RectTransform::offsetMax() const {
  return anchored_position_ + Vec2::Scale(size_delta_, Vec2::one() - pivot_);
}
void RectTransform::SetOffsetMin(Vec2 v) {
  if (!Finite(v)) return;
  Vec2 change = v - offsetMin();
  // Moving the lower-left corner must leave the upper-right one in place, so the size shrinks by
  // the change and the pivot follows by its share. With pivot 0.25 and a change of 8, the size
  // loses 8 and the position gains 6.
  size_delta_ -= change;
  anchored_position_ += Vec2::Scale(change, Vec2::one() - pivot_);
}
void RectTransform::SetOffsetMax(Vec2 v) {
  if (!Finite(v)) return;
  Vec2 change = v - offsetMax();
  // The mirror case: the size grows, and the pivot moves by its own fraction so that the
  // lower-left corner stays.
  size_delta_ += change;
  anchored_position_ += Vec2::Scale(change, pivot_);
}

void RectTransform::Stretch() {
  anchor_min_ = Vec2::zero();
  anchor_max_ = Vec2::one();
  anchored_position_ = Vec2::zero();
  size_delta_ = Vec2::zero();
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  // The walk does not stop at the first canvas; each one found higher up replaces it, which leaves
  // the outermost.
  Canvas* root = nullptr;
  for (const RectTransform* r = this; r != nullptr; r = r->parentRect()) {
    if (Canvas* c = r->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

// A parent 400 wide with pivot 0.5 spans -200 to 200; anchors 0.25 and 0.75 then give the area
// -100 to 100, and pivot 0.5 puts the reference at 0. Without a parent both results are zero.
void RectTransform::AnchorFrame(Vec2* reference, Vec2* area) const {
  RectTransform* parent = parentRect();
  Rect p = parent != nullptr ? parent->rect() : Rect{};
  Vec2 a0 = p.min() + Vec2::Scale(p.size(), anchor_min_);
  Vec2 a1 = p.min() + Vec2::Scale(p.size(), anchor_max_);
  *area = a1 - a0;
  *reference = a0 + Vec2::Scale(*area, pivot_);
}

Rect RectTransform::rect() const {
  Vec2 size;
  Canvas* own_canvas = GetComponent<Canvas>();
  // A screen root takes its size from the canvas, so its own anchors and size delta have no effect
  // here.
  if (IsScreenRoot(own_canvas)) {
    size = own_canvas->size();
  } else {
    Vec2 reference;
    Vec2 area;
    AnchorFrame(&reference, &area);
    size = area + size_delta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  if (!Finite(size)) return;
  Vec2 reference;
  Vec2 area;
  AnchorFrame(&reference, &area);
  // The inverse of the sum in rect: size 150 over an area of 200 stores -50.
  size_delta_ = size - area;
}

RectTransform::Space RectTransform::ToCanvas() const {
  // Canvas units start at a root canvas's lower-left corner (for a world-space canvas, its
  // transform places that rectangle in the scene).
  if (Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
    // The offset is where the pivot lies: a canvas 800 wide with pivot 0.5 gets 400, so its local
    // left edge at -400 maps to 0.
    Vec2 size = rect().size();
    return {Vec2::one(), Vec2::Scale(size, pivot_)};
  }
  Vec3 s = transform().localScale();
  Vec2 own_scale{s.x, s.y};
  Vec2 reference;
  Vec2 area;
  AnchorFrame(&reference, &area);
  Vec2 pivot_in_parent = reference + anchored_position_;
  RectTransform* parent = parentRect();
  if (parent == nullptr) return {own_scale, pivot_in_parent};
  Space p = parent->ToCanvas();
  // The pivot is a point in the parent's units, so the parent's scale applies to it but the
  // element's own does not. Parent scale 2 and offset 100 with a pivot at 30 and own scale 0.5
  // give scale 1 and offset 160.
  return {Vec2::Scale(p.scale, own_scale), Vec2::Scale(p.scale, pivot_in_parent) + p.offset};
}

Rect RectTransform::canvasRect() const {
  Space space = ToCanvas();
  Rect local = rect();
  // A negative scale swaps the corners, hence the min and max below, which keep width and height
  // from turning negative.
  Vec2 a = Vec2::Scale(space.scale, local.min()) + space.offset;
  Vec2 b = Vec2::Scale(space.scale, local.max()) + space.offset;
  return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y));
}

float RectTransform::pixelsPerUnit() const {
  Canvas* canvas = rootCanvas();
  return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const {
  Rect r = canvasRect();
  float f = pixelsPerUnit();
  return {r.x * f, r.y * f, r.width * f, r.height * f};
}

Vec2 RectTransform::screenPosition() const {
  return ToCanvas().offset * pixelsPerUnit();
}

void RectTransform::SetScreenPosition(Vec2 screen_point) {
  if (!Finite(screen_point)) return;
  Vec2 canvas_point = screen_point / pixelsPerUnit();
  RectTransform* parent = parentRect();
  Vec2 in_parent = canvas_point;
  if (parent != nullptr) {
    Space p = parent->ToCanvas();
    // A parent scaled to zero on an axis has no inverse, so the element stays where it is.
    if (p.scale.x == 0.0f || p.scale.y == 0.0f) return;
    in_parent = {(canvas_point.x - p.offset.x) / p.scale.x,
                 (canvas_point.y - p.offset.y) / p.scale.y};
  }
  Vec2 reference;
  Vec2 area;
  AnchorFrame(&reference, &area);
  anchored_position_ = in_parent - reference;
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen_point) const {
  Space space = ToCanvas();
  Vec2 canvas_point = screen_point / pixelsPerUnit();
  // A zero scale is replaced by 1 to keep the division below from producing infinities or NaN.
  Vec2 scale{space.scale.x != 0.0f ? space.scale.x : 1.0f,
             space.scale.y != 0.0f ? space.scale.y : 1.0f};
  return {(canvas_point.x - space.offset.x) / scale.x, (canvas_point.y - space.offset.y) / scale.y};
}

}  // namespace bs
