#include "game/online/chat_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_widget_style.h"
#include "game/online/chat.h"

namespace bs {
namespace {

constexpr Color kPanelColor{0.08f, 0.1f, 0.14f, 0.72f};
constexpr Color kPreviewColor{0.96f, 0.92f, 0.82f, 0.85f};
constexpr Vec2 kPanelPlace{-330, 110};
constexpr Vec2 kPanelSize{560, 340};

}  // namespace

Chat& BuildChatPanel(World& world, GameObject& scripts, GameObject& canvas) {
  auto* chat = scripts.AddComponent<Chat>();

  Image* panel = ui::CreateImage(world, "ChatPnl", &canvas, kPanelPlace, kPanelSize, kPanelColor);
  ScrollRect* scroll =
      ui::CreateScrollView(world, "ChatScroll", &panel->gameObject(), {0, 30}, {540, 260});
  scroll->SetHorizontal(false);
  RectTransform* content = scroll->content();
  auto* log = content->gameObject().AddComponent<Text>();
  log->SetSupportRichText(true);
  log->SetFontSize(20);
  log->SetColor(Color::white());
  log->SetAlignment(TextAnchor::kUpperLeft);
  content->gameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
      ContentSizeFitter::Fit::kPreferredSize);
  InputField* input = ui::CreateInputField(world, "ChatInput", &panel->gameObject(), {0, -140},
                                           {540, 44}, "TYPE A LINE");
  input->SetCharacterLimit(120);
  input->onEndEdit().AddListener([chat](const std::string& line) {
    if (!line.empty()) chat->ClickSendChatMsg(line);
  });
  panel->gameObject().SetActive(false);

  Image* preview_band =
      ui::CreateImage(world, "ShortChat", &canvas, {-280, 250}, {620, 40}, kPreviewColor);
  Text* preview =
      ui::CreateText(world, "ShortChatText", &preview_band->gameObject(), "", {}, {600, 40});
  preview->SetFontSize(20);
  preview->SetAlignment(TextAnchor::kMiddleLeft);
  preview_band->gameObject().SetActive(false);

  Button* open = StyledButton(world, "ChatBtn", &canvas, "CHAT", {-460, 320}, {120, 60});
  const Ref<GameObject> panel_object(&panel->gameObject());
  open->onClick().AddListener([chat, panel_object] {
    GameObject* p = panel_object.get();
    if (p == nullptr) return;
    p->SetActive(!p->activeSelf());
    if (p->activeSelf()) {
      chat->InvokeCloseShortChatText();
      chat->ClickOpenChatPnl();
    }
  });

  chat->ChatPnl = Ref<GameObject>(&panel->gameObject());
  chat->ChatText = Ref<Text>(log);
  chat->ShortChatText = Ref<Text>(preview);
  chat->ChatInput = Ref<InputField>(input);
  chat->ChatScroll = Ref<ScrollRect>(scroll);
  return *chat;
}

}  // namespace bs
