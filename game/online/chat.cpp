#include "game/online/chat.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "game/core/game_data.h"
#include "net/network_view.h"

namespace bs {
namespace {

constexpr const char* kCloseShortChatText = "InvokeCloseShortChatText";

GameObject* ParentOf(Text* text) {
  if (text == nullptr) return nullptr;
  Transform* parent = text->transform().parent();
  return parent != nullptr ? &parent->gameObject() : &text->gameObject();
}

}  // namespace

void Chat::Awake() {
  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RegisterRemote("sendChatMsg", this, &Chat::sendChatMsg);
  } else {
    world().log().Warn("Chat: no networked view on " + gameObject().name() +
                       "; lines are only logged here");
  }
}

void Chat::ClickSendChatMsg(const std::string& msg) {
  const std::string& me = GameData::Of(world()).MY_SHIP_NAME;
  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RPC("sendChatMsg", net::RpcTarget::kOthers, false, me, msg);
  }
  AppendLine(utf8::ToUpper("<color=darkblue>" + me + "> </color>" + msg));
  ScrollToBottom();
  if (InputField* input = ChatInput.get()) input->SetTextWithoutNotify(utf8::ToUpper(msg));
}

void Chat::ClickOpenChatPnl() {
  ScrollToBottom();
}

void Chat::ResetChat() {
  if (Text* log = ChatText.get()) log->SetText("");
}

void Chat::InvokeCloseShortChatText() {
  if (GameObject* preview = ParentOf(ShortChatText.get())) preview->SetActive(false);
}

void Chat::CloseChat() {
  InvokeCloseShortChatText();
  if (GameObject* panel = ChatPnl.get()) panel->SetActive(false);
}

void Chat::sendChatMsg(std::string senderName, std::string msg) {
  const GameObject* panel = ChatPnl.get();
  if (panel == nullptr || !panel->activeInHierarchy()) {
    if (GameObject* preview = ParentOf(ShortChatText.get())) preview->SetActive(true);
    if (Text* preview = ShortChatText.get())
      preview->SetText(utf8::ToUpper(senderName + "> " + msg));
    CancelInvoke(kCloseShortChatText);
    Invoke(kCloseShortChatText, kPreviewSeconds, [this] { InvokeCloseShortChatText(); });
  }
  AppendLine(utf8::ToUpper("<color=#762A00FF>" + senderName + "> </color>" + msg));
  ScrollToBottom();
}

void Chat::AppendLine(const std::string& line) {
  if (Text* log = ChatText.get()) log->SetText(log->text() + line + "\n");
}

void Chat::ScrollToBottom() {
  if (ScrollRect* scroll = ChatScroll.get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

}  // namespace bs
