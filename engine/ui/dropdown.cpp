/*
 * Keeps a chosen index within a list of options and builds the pop-up that lets the user change
 * it. Show creates a blocker, a list and one item per option under the root canvas; a click on an
 * item comes back through ChooseItem, one on the blocker through Hide. Value changes go through
 * Set, which clamps, updates the caption and then notifies.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bs {
namespace {

// An option of an open list.
class DropdownItem : public Component, public IPointerClickHandler {
 public:
  DropdownItem(Dropdown* owner, int index) : owner_(owner), index_(index) {}
  void OnPointerClick(PointerEventData& /*data*/) override {
    if (Dropdown* owner = owner_.get()) owner->ChooseItem(index_);
  }

 private:
  Ref<Dropdown> owner_;
  int index_;
};

// Covers the canvas behind an open list: a press outside the list closes it and reaches
// nothing else.
class DropdownBlocker : public Component, public IPointerClickHandler {
 public:
  explicit DropdownBlocker(Dropdown* owner) : owner_(owner) {}
  void OnPointerClick(PointerEventData& /*data*/) override {
    if (Dropdown* owner = owner_.get()) owner->Hide();
  }

 private:
  Ref<Dropdown> owner_;
};

}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // The old index may lie past the end of the new options, so it is clamped before the caption is
  // looked up with it. An index of 4 with three options becomes 2, and listeners hear of it.
  Set(value_, true);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, ""});
  Set(value_, true);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  Set(0, true);
  RefreshShownValue();
}

int Dropdown::Clamp(int v) const {
  if (options_.empty()) return 0;
  return std::max(0, std::min(v, static_cast<int>(options_.size()) - 1));
}

void Dropdown::Set(int v, bool notify) {
  int clamped = Clamp(v);
  bool changed = clamped != value_;
  value_ = clamped;
  RefreshShownValue();
  // Listeners run last, so they find the new value and caption in place; choosing the same index
  // again is silent.
  if (changed && notify) on_value_changed_.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
  caption_text_ = Ref<Text>(text);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = caption_text_.get();
  if (caption == nullptr) return;
  caption->SetText(options_.empty() ? std::string()
                                    : options_[static_cast<std::size_t>(value_)].text);
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  RectTransform* own = GetComponent<RectTransform>();
  Canvas* canvas = own != nullptr ? own->rootCanvas() : nullptr;
  if (canvas == nullptr || canvas->GetComponent<RectTransform>() == nullptr) return;
  GameObject* root = &canvas->gameObject();
  World& w = world();

  GameObject* blocker = w.CreateObject("Blocker", root);
  blocker->AddComponent<RectTransform>()->Stretch();
  blocker->AddComponent<Image>()->SetColor(Color::clear());
  blocker->AddComponent<DropdownBlocker>(this);
  blocker_ = Ref<GameObject>(blocker);

  Rect r = own->canvasRect();
  float h = item_height_ > 0.0f ? item_height_ : r.height;
  float height = h * static_cast<float>(options_.size());
  GameObject* list = w.CreateObject("Dropdown List", root);
  auto* list_rect = list->AddComponent<RectTransform>();
  // Both anchors at the canvas's lower-left corner let the position below be given straight in
  // canvasRect coordinates.
  list_rect->SetAnchors(Vec2::zero(), Vec2::zero());
  list_rect->SetSizeDelta({r.width, height});
  // Below the dropdown, or above it when the list would leave the bottom of the canvas.
  if (r.yMin() - height >= 0.0f) {
    // With its pivot at the top left, the list hangs from the dropdown's lower edge. Three options
    // of 30 need 90, so this branch is taken when that edge is at 90 or higher.
    list_rect->SetPivot({0, 1});
    list_rect->SetAnchoredPosition({r.xMin(), r.yMin()});
  } else {
    list_rect->SetPivot({0, 0});
    list_rect->SetAnchoredPosition({r.xMin(), r.yMax()});
  }
  list->AddComponent<Image>();
  list_ = Ref<GameObject>(list);

  items_.clear();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    int index = static_cast<int>(i);
    GameObject* item = w.CreateObject("Item " + std::to_string(i) + ": " + options_[i].text, list);
    auto* item_rect = item->AddComponent<RectTransform>();
    // Anchored across the list's top edge, each item takes the list's width and is pushed down by
    // its index: item 2 at height 30 sits at -60.
    item_rect->SetAnchors({0, 1}, {1, 1});
    item_rect->SetPivot({0.5f, 1});
    item_rect->SetAnchoredPosition({0, -h * static_cast<float>(i)});
    item_rect->SetSizeDelta({0, h});
    auto* background = item->AddComponent<Image>();
    if (index == value_) background->SetColor(Color::FromBytes(200, 200, 200));
    item->AddComponent<DropdownItem>(this, index);
    GameObject* label = w.CreateObject("Item Label", item);
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetText(options_[i].text);
    text->SetAlignment(TextAnchor::kMiddleLeft);
    // Pointer hits then land on the item's background, not on its label.
    text->SetRaycastTarget(false);
    items_.emplace_back(item);
  }
}

void Dropdown::Hide() {
  for (Ref<GameObject>* ref : {&list_, &blocker_}) {
    if (GameObject* object = ref->get()) {
      // Deactivated first, so that the event system, which skips inactive objects, sends them
      // nothing more; clearing the reference makes isExpanded false at once.
      object->SetActive(false);
      world().Destroy(object);
    }
    *ref = Ref<GameObject>();
  }
  items_.clear();
}

GameObject* Dropdown::ItemObject(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void Dropdown::ChooseItem(int index) {
  // The list closes before the value changes, so listeners see the dropdown already collapsed. The
  // index is a copy and does not depend on the item that passed it.
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs under the root canvas, not under the dropdown, so it has to be closed
  // explicitly.
  Hide();
}

Text* Dropdown::captionText() const {
  return caption_text_.get();
}
bool Dropdown::isExpanded() const {
  return list_.get() != nullptr;
}

}  // namespace bs
