#pragma once

#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bs {

class GameObject;
class Text;

// A choice among options (the graphics quality). Clicking it opens the list of options on top
// of its canvas, one object per option named "Item <index>: <text>", above a full-canvas
// blocker; clicking an option chooses it and closes the list, clicking elsewhere only closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // sprite name, may be empty
  };

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  // The index of the chosen option; always within the options (0 when there are none).
  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  UiEvent<int>& onValueChanged() { return on_value_changed_; }

  // The label that shows the chosen option.
  Text* captionText() const;
  void SetCaptionText(Text* text);
  void RefreshShownValue();

  // Height of one option in the list, in canvas units; 0 takes the dropdown's own height.
  void SetItemHeight(float height) {
    if (height >= 0.0f) item_height_ = height;
  }
  void Show();
  void Hide();
  bool isExpanded() const;
  // The object of an option while the list is open, else nothing.
  GameObject* ItemObject(int index) const;

  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;
  // Called by the option objects of the open list.
  void ChooseItem(int index);

 private:
  void Set(int v, bool notify);
  int Clamp(int v) const;

  std::vector<OptionData> options_;
  int value_ = 0;
  UiEvent<int> on_value_changed_;
  Ref<Text> caption_text_;
  float item_height_ = 0.0f;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  std::vector<Ref<GameObject>> items_;
};

}  // namespace bs
