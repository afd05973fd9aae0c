#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/ui/event_handlers.h"

namespace bs {

class RectTransform;
class World;

// A copy of one battle button on the controls screen, named exactly like its battle
// counterpart: the player drags it where the button should sit in battle (never past the
// canvas's edge) and scales it with the size slider; its place and size are stored at once and
// read by the next battle screen.
class DragButtons : public Component,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
 public:
  std::string Key;
  Vec2 offSet;    // the root canvas's size in canvas units
  Vec2 rectSize;  // the button's layout size before scaling
  float size = 1.0f;

  float ValueX() const;
  void SetValueX(float value);
  float ValueY() const;
  void SetValueY(float value);

  // Takes its stored place, or its default place on the bottom edge, and the stored size; from
  // then on it has a stored place.
  void Start() override;

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  // The size slider moves: the button is drawn at this scale, nothing is stored yet.
  void ChangeSize(float val);
  // The player let go of the size slider.
  void EndChangeSize();

 private:
  RectTransform* Rect() const;
  void StorePosition();
};

}  // namespace bs
