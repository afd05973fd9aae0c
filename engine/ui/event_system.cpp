/*
 * Turns the touches and mouse state of each frame into pointer, drag, scroll and selection calls
 * on interface objects. OnUpdate first serves the selected object, then gathers one PointerFrame
 * per pointer and passes each to ProcessPointer, which raycasts and runs hover, press, move,
 * scroll and release in that order. What must last between frames sits in pointers_, keyed by
 * pointer id, and in selected_. Both hold their targets as Ref, because handlers may remove
 * objects between calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tree.h"

namespace bs {
namespace {

template <class Handler>
bool Handles(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  for (const auto& component : object.components()) {
    if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) {
      return true;
    }
  }
  return false;
}

// The object itself or its nearest parent that handles the event.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* object = start; object != nullptr;) {
    if (Handles<Handler>(*object)) return object;
    Transform* parent = object->transform().parent();
    object = parent != nullptr ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Calls every live handler on the object. Handlers may deactivate or destroy objects; each is
// checked again just before its call.
template <class Handler, class Call>
void Execute(GameObject* object, Call call) {
  if (object == nullptr) return;
  std::vector<Component*> targets;
  // The list is copied first because a handler that adds or removes components would disturb a
  // loop over the live one.
  for (const auto& component : object->components()) targets.push_back(component.get());
  for (Component* component : targets) {
    if (!object->activeInHierarchy() || !component->isActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<Handler*>(component)) call(*handler);
  }
}

std::vector<Ref<GameObject>> ChainOf(GameObject* object) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = object; o != nullptr;) {
    chain.emplace_back(o);
    Transform* parent = o->transform().parent();
    o = parent != nullptr ? &parent->gameObject() : nullptr;
  }
  return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& object) {
  return std::find(chain.begin(), chain.end(), object) != chain.end();
}

GameObject* TopHit(const World& world, Vec2 point) {
  std::optional<UiRaycastHit> hit = UiTree::Raycast(world, point);
  return hit ? hit->gameObject : nullptr;
}

}  // namespace

Vec2 EventSystem::PointerPosition(int pointer_id, bool* found) const {
  *found = false;
  const Input* input = world().FindSystem<Input>();
  if (input == nullptr) return {};
  // The mouse position is returned even when no mouse is present, so callers must look at found.
  if (pointer_id == kMousePointerId) {
    *found = input->mousePresent();
    return input->mousePosition();
  }
  const Touch* touch = input->FindTouch(pointer_id);
  if (touch == nullptr) return {};
  *found = true;
  return touch->position;
}

GameObject* EventSystem::ObjectUnderPointer(int pointer_id) const {
  bool found = false;
  Vec2 position = PointerPosition(pointer_id, &found);
  return found ? TopHit(world(), position) : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  return ObjectUnderPointer(pointer_id) != nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 screen_point) const {
  return TopHit(world(), screen_point) != nullptr;
}

GameObject* EventSystem::PressedObject(int pointer_id) const {
  auto it = pointers_.find(pointer_id);
  return it != pointers_.end() && it->second.pressed ? it->second.press.get() : nullptr;
}

bool EventSystem::IsDragging(int pointer_id) const {
  auto it = pointers_.find(pointer_id);
  return it != pointers_.end() && it->second.dragging;
}

bool EventSystem::wantsTextInput() const {
  GameObject* selected = selected_.get();
  if (selected == nullptr) return false;
  InputField* field = selected->GetComponent<InputField>();
  return field != nullptr && field->isFocused();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  Ref<GameObject> next(object);
  if (next == selected_) return;
  GameObject* old = selected_.get();
  // The new selection is stored before OnDeselect runs, so a handler asking for the current object
  // gets the new one.
  selected_ = next;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // An OnDeselect handler may have selected something else; that nested call has then sent its own
  // OnSelect, and this one would be out of date.
  if (selected_.get() == object) {
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  }
}

void EventSystem::OnUpdate() {
  UpdateSelected();
  const Input* input = world().FindSystem<Input>();
  if (input == nullptr) return;

  std::vector<PointerFrame> frames;
  for (const Touch& touch : input->touches()) {
    PointerFrame f;
    f.id = touch.fingerId;
    f.position = touch.position;
    f.delta = touch.deltaPosition;
    f.pressed = touch.phase == TouchPhase::kBegan;
    f.released = touch.phase == TouchPhase::kEnded || touch.phase == TouchPhase::kCanceled;
    f.canceled = touch.phase == TouchPhase::kCanceled;
    frames.push_back(f);
  }
  // With any touch present the mouse is left out, so one contact reported both ways is not handled
  // twice.
  if (frames.empty() && input->mousePresent()) {
    PointerFrame f;
    f.id = kMousePointerId;
    f.position = input->mousePosition();
    f.delta = input->mouseDelta();
    f.scroll = input->mouseScrollDelta();
    f.pressed = input->GetMouseButtonDown(0);
    f.released = input->GetMouseButtonUp(0);
    frames.push_back(f);
  }
  // A finger that vanished without ending (the system took it) is canceled.
  for (auto& [id, state] : pointers_) {
    if (id == kMousePointerId || input->FindTouch(id) != nullptr) continue;
    PointerFrame f;
    f.id = id;
    f.position = state.position;
    f.released = true;
    f.canceled = true;
    frames.push_back(f);
  }
  // Processing waits until the frames are complete, because ProcessPointer inserts into and erases
  // from pointers_, which would upset the loop above.
  for (const PointerFrame& frame : frames) ProcessPointer(frame);
}

void EventSystem::UpdateSelected() {
  GameObject* selected = selected_.get();
  if (selected == nullptr) {
    selected_ = Ref<GameObject>();
    return;
  }
  if (!selected->activeInHierarchy()) {
    SetSelectedGameObject(nullptr);
    return;
  }
  Execute<IUpdateSelectedHandler>(selected,
                                  [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

// Copies the lasting state into the event data; it has to be called again after the state changes,
// or handlers see old values.
void EventSystem::Fill(const PointerState& state, PointerEventData& data) const {
  data.pointerPress = state.press.get();
  data.pointerDrag = state.drag.get();
  data.pressPosition = state.press_position;
  data.dragging = state.dragging;
  data.useDragThreshold = state.use_drag_threshold;
}

void EventSystem::ProcessPointer(const PointerFrame& frame) {
  PointerState& state = pointers_[frame.id];
  state.position = frame.position;
  GameObject* hit = TopHit(world(), frame.position);
  PointerEventData data;
  data.pointerId = frame.id;
  data.position = frame.position;
  data.delta = frame.delta;
  data.scrollDelta = frame.scroll;
  data.hitObject = hit;
  Fill(state, data);

  // Hover comes first, so an object is entered before it is pressed. A frame that is both pressed
  // and released runs Press and then Release, which can make a full click.
  UpdateHover(state, hit, data);
  if (frame.pressed) Press(state, hit, data);
  if (frame.delta != Vec2::zero()) Move(state, data);
  if (frame.scroll != Vec2::zero()) {
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit),
                            [&](IScrollHandler& h) { h.OnScroll(data); });
  }
  if (frame.released) {
    Release(state, hit, data, frame.canceled);
    // A lifted finger hovers over nothing, so its exits are sent and its state is dropped; the
    // mouse keeps both.
    if (frame.id != kMousePointerId) {
      UpdateHover(state, nullptr, data);
      pointers_.erase(frame.id);
    }
  }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* hit, PointerEventData& data) {
  std::vector<Ref<GameObject>> chain = ChainOf(hit);
  if (chain == state.hovered) return;
  std::vector<Ref<GameObject>> old = std::move(state.hovered);
  state.hovered = chain;
  // Only the difference between the chains is reported. Going from a child A to its sibling B
  // under panel P exits A and enters B, while P, in both chains, hears nothing. Exits run from the
  // innermost object outward.
  for (const Ref<GameObject>& o : old) {
    if (!Contains(chain, o)) {
      Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
  }
  // Walked backwards, so parents are entered before their children.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!Contains(old, *it)) {
      Execute<IPointerEnterHandler>(it->get(),
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
  }
}

void EventSystem::Press(PointerState& state, GameObject* hit, PointerEventData& data) {
  state.pressed = true;
  state.press_position = data.position;
  state.dragging = false;
  state.eligible_for_click = true;
  state.use_drag_threshold = true;

  // Pressing anywhere moves the selection: to the widget pressed, or to nothing.
  GameObject* select = FindHandler<ISelectHandler>(hit);
  if (select != nullptr) {
    Selectable* selectable = select->GetComponent<Selectable>();
    // Pressing an unusable widget clears the selection instead of moving it there.
    if (selectable != nullptr && !selectable->IsInteractable()) select = nullptr;
  }
  SetSelectedGameObject(select);

  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  data.pressPosition = data.position;
  data.pointerPress = press;
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // With no press handler in the chain, the nearest click handler is remembered so that Release
  // can still match a click.
  if (press == nullptr) press = FindHandler<IPointerClickHandler>(hit);
  state.press = Ref<GameObject>(press);

  GameObject* drag = FindHandler<IDragHandler>(hit);
  state.drag = Ref<GameObject>(drag);
  if (drag != nullptr) {
    Fill(state, data);
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    // The handler may have changed useDragThreshold in the data; it is saved because Move tests
    // the state, not this event.
    state.use_drag_threshold = data.useDragThreshold;
  }
  Fill(state, data);
}

void EventSystem::Move(PointerState& state, PointerEventData& data) {
  GameObject* drag = state.drag.get();
  if (!state.pressed || drag == nullptr) return;
  if (!state.dragging) {
    // Measured from the press position rather than frame by frame, so slow motion adds up: steps
    // of 3 and 4 along one line count as 7.
    float moved = Vec2::Distance(state.press_position, data.position);
    if (state.use_drag_threshold && moved < drag_threshold_) return;
    state.dragging = true;
    Fill(state, data);
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  GameObject* press = state.press.get();
  // When the drag belongs to another object, such as a scrolling parent of a pressed button, the
  // press ends here with an up call and can no longer click. If one object has both, it keeps the
  // press and may still be clicked on release.
  if (press != nullptr && press != drag) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    state.eligible_for_click = false;
    state.press = Ref<GameObject>();
  }
  Fill(state, data);
  // Fetched again, since the begin and up handlers above may have removed the dragged object.
  Execute<IDragHandler>(state.drag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerState& state, GameObject* hit, PointerEventData& data,
                          bool canceled) {
  // A release with no press in progress is ignored.
  if (!state.pressed) return;
  GameObject* press = state.press.get();
  Fill(state, data);
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* click_target = FindHandler<IPointerClickHandler>(hit);
  // A click needs the pressed object to be the nearest click handler under the pointer now. If a
  // child takes the press but only its parent handles clicks, the two differ and no click is sent.
  // A canceled pointer still gets the up and end-drag calls.
  if (!canceled && press != nullptr && press == click_target && state.eligible_for_click) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (state.dragging) {
    Execute<IEndDragHandler>(state.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // The state is reset last, so handlers that ask for PressedObject or IsDragging during the
  // release still get the old answers.
  state.pressed = false;
  state.dragging = false;
  state.eligible_for_click = false;
  state.press = Ref<GameObject>();
  state.drag = Ref<GameObject>();
}

GameObject* EventSystem::currentSelectedGameObject() const {
  return selected_.get();
}

}  // namespace bs
