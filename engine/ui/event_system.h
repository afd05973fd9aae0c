#pragma once

#include <map>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/world_system.h"
#include "engine/math/vec2.h"
#include "engine/ui/pointer_event_data.h"

namespace bs {

class GameObject;
class Input;

// Turns the World's touches and mouse into interface events, before the components' Update
// of each frame, so that game code can ask whether a finger is over a widget and leave those
// touches to the widgets. Each finger is its own pointer; the mouse is one more (left button),
// used only in frames without touches (a window whose mouse also makes touches then does not
// press twice).
//
// A pointer that goes down presses the top-most widget under it (pointer down); coming up
// anywhere tells that widget (pointer up); coming up over the same widget is a click; a
// canceled touch never clicks. Once a pressed pointer moves past the drag threshold, the
// nearest draggable object gets begin drag, drag on each move and end drag on release; a drag
// that starts on another object than the pressed one cancels the press.
class EventSystem : public WorldSystem {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr float kDefaultDragThreshold = 10.0f;

  // Whether that pointer (a finger id, or kMousePointerId) is over an interface object that
  // catches pointers, now. False for a finger that is not on the screen.
  bool IsPointerOverGameObject(int pointer_id = kMousePointerId) const;
  bool IsPointerOverUI(Vec2 screen_point) const;
  // The top-most object under the pointer, or nothing.
  GameObject* ObjectUnderPointer(int pointer_id) const;
  // The object a pointer pressed and still holds, or nothing.
  GameObject* PressedObject(int pointer_id) const;
  bool IsDragging(int pointer_id) const;

  GameObject* currentSelectedGameObject() const;
  // Deselects the old object and selects the new one (nothing to clear).
  void SetSelectedGameObject(GameObject* object);

  // A text field is being edited: the platform shows the on-screen keyboard.
  bool wantsTextInput() const;

  float dragThreshold() const { return drag_threshold_; }
  void SetDragThreshold(float pixels) {
    if (pixels >= 0.0f) drag_threshold_ = pixels;
  }

  void OnUpdate() override;

 private:
  struct PointerState {
    Ref<GameObject> press;
    Ref<GameObject> drag;
    std::vector<Ref<GameObject>> hovered;  // the hovered object and its parents
    Vec2 press_position;
    Vec2 position;  // where the pointer was last seen
    bool pressed = false;
    bool dragging = false;
    bool eligible_for_click = false;
    bool use_drag_threshold = true;
  };
  struct PointerFrame {
    int id = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 scroll;
    bool pressed = false;
    bool released = false;
    bool canceled = false;
  };

  Vec2 PointerPosition(int pointer_id, bool* found) const;
  void ProcessPointer(const PointerFrame& frame);
  void UpdateHover(PointerState& state, GameObject* hit, PointerEventData& data);
  void Press(PointerState& state, GameObject* hit, PointerEventData& data);
  void Move(PointerState& state, PointerEventData& data);
  void Release(PointerState& state, GameObject* hit, PointerEventData& data, bool canceled);
  void Fill(const PointerState& state, PointerEventData& data) const;
  void UpdateSelected();

  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
  float drag_threshold_ = kDefaultDragThreshold;
};

}  // namespace bs
