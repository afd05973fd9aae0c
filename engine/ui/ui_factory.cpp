/*
 * Builds ready-made widgets as small trees of objects. A builder makes the outer element with the
 * caller's position and size, adds child elements laid out relative to it, and then attaches the
 * widget component to the outer object and hands it the parts. The component is returned, so
 * callers reach the outer object through it. Except for canvases, the elements all come from
 * CreateElement().
 */
#include "engine/ui/ui_factory.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace bs::ui {
namespace {

// The inset is taken off at both ends of each axis: {10, 6} inside a 200 by 40 parent leaves 180
// by 28.
RectTransform* Stretched(World& world, std::string name, GameObject* parent, Vec2 inset = {}) {
  RectTransform* rect = CreateElement(world, std::move(name), parent);
  rect->Stretch();
  rect->SetOffsetMin(inset);
  rect->SetOffsetMax(-inset);
  return rect;
}

Text* StretchedLabel(World& world, std::string name, GameObject* parent, std::string text,
                     Vec2 inset = {}) {
  RectTransform* rect = Stretched(world, std::move(name), parent, inset);
  auto* label = rect->gameObject().AddComponent<Text>();
  label->SetText(std::move(text));
  // The label covers the whole widget, so it must not catch the pointer in place of the background
  // beneath it.
  label->SetRaycastTarget(false);
  label->SetAlignment(TextAnchor::kMiddleCenter);
  return label;
}

}  // namespace

// Each system is added only if the world has none, so repeated calls do not create a second one.
void InstallUiSystems(World& world) {
  if (world.FindSystem<Input>() == nullptr) world.AddSystem<Input>();
  if (world.FindSystem<EventSystem>() == nullptr) world.AddSystem<EventSystem>();
}

Canvas* CreateCanvas(World& world, std::string name, Vec2 reference_resolution,
                     float match_width_or_height) {
  GameObject* object = world.CreateObject(std::move(name));
  object->AddComponent<RectTransform>();
  auto* canvas = object->AddComponent<Canvas>();
  canvas->SetReferenceResolution(reference_resolution);
  canvas->SetMatchWidthOrHeight(match_width_or_height);
  return canvas;
}

// Differs from CreateCanvas() only in the screen match mode, which is set once the canvas exists.
Canvas* CreateFittedCanvas(World& world, std::string name, Vec2 reference_resolution) {
  Canvas* canvas = CreateCanvas(world, std::move(name), reference_resolution);
  canvas->SetScreenMatchMode(Canvas::ScreenMatchMode::kExpand);
  return canvas;
}

// The RectTransform is added here, so the builders can rely on every element having one.
RectTransform* CreateElement(World& world, std::string name, GameObject* parent, Vec2 position,
                             Vec2 size) {
  GameObject* object = world.CreateObject(std::move(name), parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

Image* CreateImage(World& world, std::string name, GameObject* parent, Vec2 position, Vec2 size,
                   Color color) {
  RectTransform* rect = CreateElement(world, std::move(name), parent, position, size);
  auto* image = rect->gameObject().AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* CreateText(World& world, std::string name, GameObject* parent, std::string text,
                 Vec2 position, Vec2 size) {
  RectTransform* rect = CreateElement(world, std::move(name), parent, position, size);
  auto* label = rect->gameObject().AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetRaycastTarget(false);
  return label;
}

Button* CreateButton(World& world, std::string name, GameObject* parent, std::string label,
                     Vec2 position, Vec2 size) {
  Image* background = CreateImage(world, std::move(name), parent, position, size);
  GameObject& object = background->gameObject();
  auto* button = object.AddComponent<Button>();
  // The background serves as the target graphic, the one that the button's state colours are meant
  // for.
  button->SetTargetGraphic(background);
  StretchedLabel(world, "Text", &object, std::move(label));
  return button;
}

Slider* CreateSlider(World& world, std::string name, GameObject* parent, Vec2 position, Vec2 size,
                     float min_value, float max_value, float value) {
  Image* background =
      CreateImage(world, std::move(name), parent, position, size, Color::FromBytes(80, 80, 80));
  GameObject& object = background->gameObject();
  // The knob is as wide as the slider is high.
  float knob = size.y;
  RectTransform* fill_area = Stretched(world, "Fill Area", &object);
  RectTransform* fill = Stretched(world, "Fill", &fill_area->gameObject());
  fill->gameObject().AddComponent<Image>()->SetRaycastTarget(false);
  // Insetting the area by half a knob keeps the knob inside the slider at both ends. For a 200 by
  // 20 slider the area runs from 10 to 190, so a knob centred on the last point covers 180 to 200.
  RectTransform* slide_area = Stretched(world, "Handle Slide Area", &object, {knob * 0.5f, 0});
  RectTransform* handle = Stretched(world, "Handle", &slide_area->gameObject());
  // The slider later puts both horizontal anchors at the value, so this width is what gives the
  // knob its size; the zero height lets it follow the area's height.
  handle->SetSizeDelta({knob, 0});
  handle->gameObject().AddComponent<Image>();

  auto* slider = object.AddComponent<Slider>();
  slider->SetTargetGraphic(background);
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  // The limits go in before the value because it is clamped on arrival: against the default range
  // 0..1, a value of 50 would end up as 1. Moving the limits may shift the value on the way, but
  // the last call settles it, and no listener is attached yet.
  slider->SetMinValue(min_value);
  slider->SetMaxValue(max_value);
  slider->SetValueWithoutNotify(value);
  return slider;
}

Toggle* CreateToggle(World& world, std::string name, GameObject* parent, std::string label,
                     Vec2 position, Vec2 size, bool is_on) {
  RectTransform* rect = CreateElement(world, std::move(name), parent, position, size);
  GameObject& object = rect->gameObject();
  // The box is a square as high as the toggle, and the other parts are sized from it: at height 30
  // the check mark is 21 wide and the caption starts at 36, leaving a gap of 6.
  float box = size.y;
  Image* background = CreateImage(world, "Background", &object, {}, {box, box});
  RectTransform* box_rect = background->rectTransform();
  // Anchors and pivot both lie at the middle of the left edge, so the zero position puts the box
  // flush with that edge.
  box_rect->SetAnchors({0, 0.5f}, {0, 0.5f});
  box_rect->SetPivot({0, 0.5f});
  Image* check = CreateImage(world, "Checkmark", &background->gameObject(), {},
                             {box * 0.7f, box * 0.7f}, Color::FromBytes(50, 50, 50));
  check->SetRaycastTarget(false);
  Text* caption = StretchedLabel(world, "Label", &object, std::move(label));
  caption->rectTransform()->SetOffsetMin({box * 1.2f, 0});
  caption->SetAlignment(TextAnchor::kMiddleLeft);

  auto* toggle = object.AddComponent<Toggle>();
  toggle->SetTargetGraphic(background);
  toggle->SetGraphic(check);
  // SetGraphic() has already hidden the check mark, as a new toggle is off. Passing false here
  // therefore changes nothing, and passing true shows the mark.
  toggle->SetIsOnWithoutNotify(is_on);
  return toggle;
}

InputField* CreateInputField(World& world, std::string name, GameObject* parent, Vec2 position,
                             Vec2 size, std::string placeholder) {
  Image* background = CreateImage(world, std::move(name), parent, position, size);
  GameObject& object = background->gameObject();
  // The hint and the typed text share the inset {10, 6} and the alignment, so typing starts where
  // the hint stood. The hint is set apart by italics and about half opacity.
  Text* hint = StretchedLabel(world, "Placeholder", &object, std::move(placeholder), {10, 6});
  hint->SetAlignment(TextAnchor::kMiddleLeft);
  hint->SetFontStyle(FontStyle::kItalic);
  hint->SetColor(Color::FromBytes(50, 50, 50, 128));
  Text* label = StretchedLabel(world, "Text", &object, "", {10, 6});
  label->SetAlignment(TextAnchor::kMiddleLeft);
  // Typed text is shown as typed, markup included.
  label->SetSupportRichText(false);

  // The field is added after both labels exist, so it can be given them straight away.
  auto* field = object.AddComponent<InputField>();
  field->SetTargetGraphic(background);
  field->SetTextComponent(label);
  field->SetPlaceholder(hint);
  return field;
}

Dropdown* CreateDropdown(World& world, std::string name, GameObject* parent,
                         const std::vector<std::string>& options, Vec2 position, Vec2 size) {
  Image* background = CreateImage(world, std::move(name), parent, position, size);
  GameObject& object = background->gameObject();
  // The caption starts empty and is handed to the dropdown before the options are added, so it is
  // in place when they arrive.
  Text* caption = StretchedLabel(world, "Label", &object, "", {10, 6});
  caption->SetAlignment(TextAnchor::kMiddleLeft);

  auto* dropdown = object.AddComponent<Dropdown>();
  dropdown->SetTargetGraphic(background);
  dropdown->SetCaptionText(caption);
  dropdown->AddOptions(options);
  return dropdown;
}

ScrollRect* CreateScrollView(World& world, std::string name, GameObject* parent, Vec2 position,
                             Vec2 size) {
  Image* background = CreateImage(world, std::move(name), parent, position, size,
                                  Color::FromBytes(255, 255, 255, 100));
  GameObject& object = background->gameObject();
  RectTransform* viewport = Stretched(world, "Viewport", &object);
  // The mask sits on the viewport, the content's parent, so that content reaching past the view is
  // clipped.
  viewport->gameObject().AddComponent<RectMask2D>();
  RectTransform* content = CreateElement(world, "Content", &viewport->gameObject());
  // Anchored along the viewport's top edge with its pivot there too, the content keeps its top in
  // place and grows downwards. The zero width delta makes it as wide as the viewport.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  // The content starts as high as the view, so there is nothing to scroll until it grows: at 500
  // in a view of 300, 200 units are hidden.
  content->SetSizeDelta({0, size.y});

  auto* scroll = object.AddComponent<ScrollRect>();
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  return scroll;
}

}  // namespace bs::ui
