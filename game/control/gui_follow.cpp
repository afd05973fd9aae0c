/*
 * Gives a ship a label on the battle canvas and keeps it over the ship. Awake picks the canvas,
 * creates the label and caches its parts and the pixel-to-unit scale; LateUpdate passes these to
 * FollowPoint and applies the place, alpha and visibility it returns. If Awake stops early,
 * guiGraph stays empty and the other methods do nothing. The label is created under the canvas
 * rather than the ship, so hiding and destroying it have to be done explicitly.
 */
#include "game/control/gui_follow.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/control/gui_follow_label.h"
#include "game/control/level_canvas.h"
#include "game/control/ui_battle.h"
#include "game/core/scene_index.h"
#include "game/ships/ship_controller.h"

namespace bs {
namespace {

// The level scene supplies its canvas through LevelCanvas; in other scenes it is the root canvas
// of UI_Battle's GameInfo panel. The result is null when a link of that chain is missing, and
// Awake then makes no label.
Canvas* LabelCanvas(World& world) {
  if (world.scenes().activeSceneIndex() == scene_index::kLevel) {
    const LevelCanvas* level = world.Find<LevelCanvas>();
    return level != nullptr ? level->maincanvas() : nullptr;
  }
  UI_Battle* screen = UI_Battle::instance(world);
  GameObject* info = screen != nullptr ? screen->GameInfo.get() : nullptr;
  auto* rect = info != nullptr ? info->GetComponent<RectTransform>() : nullptr;
  return rect != nullptr ? rect->rootCanvas() : nullptr;
}

// Null when the child or its component is missing, so a custom template may leave parts out.
template <class T>
T* Part(GameObject& label, const char* name) {
  Transform* part = label.transform().Find(name);
  return part != nullptr ? part->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void GuiFollow::Awake() {
  World& w = world();
  // The player knows their own ship: it carries no label.
  if (const auto* ship = GetComponent<ShipController>();
      ship != nullptr && !ship->IsAi && ship->IsMine()) {
    SetEnabled(false);
    return;
  }
  if (!ParentP) ParentP = &gameObject();
  MainCamera = Camera::Main(w);
  Canvas* canvas = LabelCanvas(w);
  if (canvas == nullptr) {
    w.log().Warn("ship label of " + gameObject().name() + ": no battle screen canvas");
    return;
  }
  GameObject* label = UI_HealthBar ? UI_HealthBar(w, &canvas->gameObject())
                                   : BuildShipLabel(w, &canvas->gameObject());
  if (label == nullptr) return;
  // Shown by the first frame that finds the ship in view, never at the template's place.
  label->SetActive(false);
  guiGraph = label->GetComponent<RectTransform>();
  HealthBar = Part<Image>(*label, "HealthBar");
  PlayerNameTxt = Part<Text>(*label, "ShipName");
  uiShipGroup = label->GetComponent<CanvasGroup>();
  offset = canvas->screenSize();
  const Vec2 canvas_size = canvas->size();
  // Canvas units per pixel: a 2560 x 1440 screen over a 1280 x 720 canvas gives 0.5 on both axes.
  scale = {canvas_size.x / offset.x, canvas_size.y / offset.y};
}

void GuiFollow::Start() {
  // Behind every other element of the battle screen.
  if (RectTransform* label = guiGraph.get()) label->transform().SetAsFirstSibling();
}

void GuiFollow::LateUpdate() {
  RectTransform* label = guiGraph.get();
  GameObject* point = ParentP.get();
  if (label == nullptr || point == nullptr) return;
  // Looked up again while there is none, so a camera that appears after Awake is still found.
  if (!MainCamera) MainCamera = Camera::Main(world());
  Camera* camera = MainCamera.get();
  if (camera == nullptr) {
    HideLabel();
    return;
  }
  const FollowedPoint at = FollowPoint(*camera, point->transform().position(), offset, scale);
  screenPosition = at.screen_position;
  distanceFromCam = at.distance;
  if (!at.shown) {
    HideLabel();
    return;
  }
  // Undoes an earlier HideLabel. Alpha and place follow in the same call, so the label does not
  // reappear where it was last hidden.
  label->gameObject().SetActive(true);
  if (CanvasGroup* group = uiShipGroup.get()) group->SetAlpha(at.alpha);
  label->SetAnchoredPosition(at.anchored_position);
}

void GuiFollow::HideLabel() {
  if (RectTransform* label = guiGraph.get()) label->gameObject().SetActive(false);
}

void GuiFollow::OnDisable() {
  HideLabel();
}

void GuiFollow::OnDestroy() {
  if (RectTransform* label = guiGraph.get()) world().Destroy(&label->gameObject());
}

}  // namespace bs
