/*
 * Edits one line of text through a single path: typed keys, the text setters and limit changes all
 * go through Set, which cleans, trims, stores and shows the text before it tells listeners.
 * Selection gives the field its focus, and keys are read only while it has it. Deselecting,
 * disabling and deactivating all lead to EndEdit, where the focus flag lets the end event fire
 * once per edit.
 */
#include "engine/ui/input_field.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace bs {
namespace {

// Typed characters that a one-line field keeps: printable ones.
std::string Printable(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    // Bytes from 0x80 up must pass, as they belong to multi-byte characters; as a signed char they
    // would be negative and fall below 0x20.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0) return;
  character_limit_ = limit;
  Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
  text_component_ = Ref<Text>(text);
  Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = Ref<Graphic>(placeholder);
  Show();
}

void InputField::Set(std::string text, bool notify) {
  std::string clean = utf8::Sanitize(text);
  if (character_limit_ > 0) clean = utf8::Prefix(clean, static_cast<std::size_t>(character_limit_));
  // Compared after cleaning and trimming, so a character typed at the limit changes nothing and
  // notifies nobody.
  bool changed = clean != text_;
  text_ = std::move(clean);
  Show();
  if (changed && notify) on_value_changed_.Invoke(text_);
}

void InputField::Show() {
  if (Text* label = text_component_.get()) label->SetText(text_);
  if (Graphic* hint = placeholder_.get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem* events = eventSystem()) {
    events->SetSelectedGameObject(&gameObject());
  } else {
    OnSelect();
  }
}

void InputField::DeactivateInputField() {
  // Ends the edit first; the deselection below calls EndEdit again, which then returns at once.
  EndEdit();
  EventSystem* events = eventSystem();
  if (events != nullptr && events->currentSelectedGameObject() == &gameObject()) {
    events->SetSelectedGameObject(nullptr);
  }
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  EndEdit();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  EndEdit();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field cannot end the same edit
  // twice.
  focused_ = false;
  on_end_edit_.Invoke(text_);
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  const Input* input = world().FindSystem<Input>();
  if (input == nullptr) return;
  if (input->GetKeyDown(KeyCode::kBackspace) && !text_.empty()) {
    std::string shorter = text_;
    utf8::PopBack(shorter);
    Set(std::move(shorter), true);
  }
  const std::string& typed = input->inputString();
  // Only the part before the first line break is added: "Bob", a break and "hi" adds Bob and ends
  // the edit. Without a break, npos makes substr take everything.
  std::size_t line_end = typed.find_first_of("\r\n");
  std::string added = Printable(utf8::Sanitize(typed.substr(0, line_end)));
  if (!added.empty()) Set(text_ + added, true);
  if (line_end != std::string::npos || input->GetKeyDown(KeyCode::kReturn) ||
      input->GetKeyDown(KeyCode::kKeypadEnter) || input->GetKeyDown(KeyCode::kEscape)) {
    DeactivateInputField();
  }
}

Text* InputField::textComponent() const {
  return text_component_.get();
}
Graphic* InputField::placeholder() const {
  return placeholder_.get();
}

}  // namespace bs
