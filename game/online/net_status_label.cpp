#include "game/online/net_status_label.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "game/control/ui_battle.h"

namespace bs {

void ShowStatusText(Text* label, const std::string& msg, Log& log) {
  if (label == nullptr) return;
  if (Transform* panel = label->transform().parent()) panel->gameObject().SetActive(true);
  label->SetText(msg);
  if (!msg.empty()) log.Info("battle status: " + msg);
}

void HideStatusText(Text* label, UI_Battle* screen, bool hide_bonuses) {
  if (label == nullptr) return;
  label->SetText("");
  if (Transform* panel = label->transform().parent()) panel->gameObject().SetActive(false);
  if (!hide_bonuses || screen == nullptr) return;
  if (GameObject* first = screen->Bonuses[0].get()) {
    if (Transform* panel = first->transform().parent()) panel->gameObject().SetActive(false);
  }
}

}  // namespace bs
