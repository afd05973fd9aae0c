#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/control/battle_chat.h"

namespace bs {

class GameObject;
class InputField;
class ScrollRect;
class Text;

// The battle's chat: a line the player sends goes to every other captain of the room and into
// the scrolling log; a line received while the chat panel is closed also shows for a few
// seconds in a one-line preview. All chat text is in capitals; the local captain's lines are
// dark blue in the log, the others' dark brown. Sits on the scene's scripts object and speaks
// through its networked view. It is the battle screen's BattleChat: opening the game info
// closes the preview and the panel.
class Chat : public Component, public BattleChat {
 public:
  static constexpr float kPreviewSeconds = 5.0f;

  Ref<GameObject> ChatPnl;
  Ref<Text> ChatText;
  // Shown and hidden together with its parent object.
  Ref<Text> ShortChatText;
  Ref<InputField> ChatInput;
  // Position 0 is the bottom of the log.
  Ref<ScrollRect> ChatScroll;

  void Awake() override;

  void ClickSendChatMsg(const std::string& msg);
  void ClickOpenChatPnl();
  void ResetChat();
  void InvokeCloseShortChatText();
  void CloseChat() override;

  // Remote call: another captain's line.
  void sendChatMsg(std::string senderName, std::string msg);

 private:
  void AppendLine(const std::string& line);
  void ScrollToBottom();
};

}  // namespace bs
