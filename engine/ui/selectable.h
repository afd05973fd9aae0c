#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/event_handlers.h"

namespace bs {

class EventSystem;
class Graphic;

// The part every pressable widget shares: whether it can be used, and the state it shows
// (normal, highlighted under the mouse, pressed, selected, disabled). An unusable widget still
// catches pointers (nothing behind it is pressed) but ignores them.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class State { kNormal, kHighlighted, kPressed, kSelected, kDisabled };
  // Tints of the target graphic per state, for the renderer.
  struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color selectedColor = Color::FromBytes(245, 245, 245);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Usable: its own switch, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }

  State currentState() const;
  // The tint for the current state.
  Color stateColor() const;
  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }
  bool hasSelection() const { return has_selection_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;

 protected:
  EventSystem* eventSystem() const;

 private:
  bool interactable_ = true;
  Ref<Graphic> target_graphic_;
  ColorBlock colors_;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
  bool has_selection_ = false;
};

}  // namespace bs
