#pragma once

#include <string>

#include "engine/core/object_ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bs {

class Graphic;
class Text;

// A one-line text entry (the captain's name, a chat line). Pressing it focuses it; while
// focused it takes the typed characters, Backspace removes the last one, and Return (or
// Escape, the back key) ends the editing, as does pressing anywhere else. onEndEdit then gets
// the text. Text is UTF-8; broken byte sequences and control characters are dropped, and the
// character limit (0 for none) counts characters, not bytes.
class InputField : public Selectable, public IUpdateSelectedHandler {
 public:
  const std::string& text() const { return text_; }
  // Trimmed to the limit; listeners are told when it changes.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  int characterLimit() const { return character_limit_; }
  // Negative limits are refused; a lower limit trims the text.
  void SetCharacterLimit(int limit);

  // The label that shows the text, and the hint shown while the text is empty.
  Text* textComponent() const;
  void SetTextComponent(Text* text);
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* placeholder);

  bool isFocused() const { return focused_; }
  // Focuses the field as if it had been pressed.
  void ActivateInputField();
  // Ends the editing (onEndEdit) and gives up the selection.
  void DeactivateInputField();

  UiEvent<std::string>& onValueChanged() { return on_value_changed_; }
  UiEvent<std::string>& onEndEdit() { return on_end_edit_; }

  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void OnDisable() override;

 private:
  void Set(std::string text, bool notify);
  void EndEdit();
  void Show();

  std::string text_;
  int character_limit_ = 0;
  Ref<Text> text_component_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  UiEvent<std::string> on_value_changed_;
  UiEvent<std::string> on_end_edit_;
};

}  // namespace bs
