/*
 * Flattens the canvas hierarchies into one list in drawing order and answers pointer queries from
 * that same list, so hits agree with what is drawn. RootCanvases orders the trees, CollectFrom
 * walks each one depth first, and RaycastAll reads the list backwards. Each query builds the list
 * anew from the World.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace bs {
namespace {

void CollectFrom(const GameObject& object, const Canvas& canvas, std::vector<UiDrawItem>& out) {
  // An inactive object ends the walk for its whole subtree, while a disabled graphic further down
  // is left out alone and the object's children are still visited.
  if (!object.activeInHierarchy()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (!graphic->enabled()) continue;
    RectTransform* rect = graphic->rectTransform();
    if (rect == nullptr) continue;
    Color color = graphic->drawColor();
    // A widget tints its own background by its state (pressed, disabled, ...).
    for (Selectable* selectable : object.GetComponents<Selectable>()) {
      if (selectable->targetGraphic() == graphic) color = color * selectable->stateColor();
    }
    out.push_back({graphic, &canvas, rect->screenRect(), color, RectMask2D::ClipAt(object)});
  }
  for (Transform* child : object.transform().children()) {
    CollectFrom(child->gameObject(), canvas, out);
  }
}

}  // namespace

namespace UiTree {

std::vector<Canvas*> RootCanvases(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->gameObject().instanceId() < b->gameObject().instanceId();
  });
  return roots;
}

std::vector<UiDrawItem> CollectDrawItems(const World& world) {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : RootCanvases(world)) CollectFrom(canvas->gameObject(), *canvas, items);
  return items;
}

std::vector<UiRaycastHit> RaycastAll(const World& world, Vec2 screen_point) {
  std::vector<UiRaycastHit> hits;
  std::vector<UiDrawItem> items = CollectDrawItems(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // Rectangles on world-space canvases are in canvas units, so comparing them with a screen
    // point would give false hits.
    if (it->canvas->renderMode() != Canvas::RenderMode::kScreenSpaceOverlay) continue;
    if (!it->graphic->raycastTarget() || !it->rect.Contains(screen_point)) continue;
    // An item keeps its full rectangle even where a mask cuts it off, so the point must lie inside
    // the clip as well. No clip means nothing is cut.
    if (it->clip && !it->clip->Contains(screen_point)) continue;
    GameObject& object = it->graphic->gameObject();
    if (!CanvasGroup::BlocksRaycastsAt(object)) continue;
    hits.push_back({&object, it->graphic});
  }
  return hits;
}

std::optional<UiRaycastHit> Raycast(const World& world, Vec2 screen_point) {
  std::vector<UiRaycastHit> hits = RaycastAll(world, screen_point);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace UiTree
}  // namespace bs
