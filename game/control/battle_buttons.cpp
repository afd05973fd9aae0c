#include "game/control/battle_buttons.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/control/default_button_place.h"
#include "game/control/hud_controller.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"

namespace bs {

void BattleButtons::Start() {
  Key = gameObject().name();
  World& w = world();
  const float x = SecurePrefs::GetFloat(w, pref_keys::ButtonPositionKeyName(Key, 'x'),
                                        pref_keys::kButtonPositionDefault);
  const float y = SecurePrefs::GetFloat(w, pref_keys::ButtonPositionKeyName(Key, 'y'),
                                        pref_keys::kButtonPositionDefault);
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  // 9999 in x means the player never moved this button: it takes the default place on this
  // screen, in its corner as the controls screen shows it. Either place is from the centre.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (x != pref_keys::kButtonPositionDefault) {
    rect->SetAnchoredPosition({x, y});
  } else if (const Canvas* canvas = GetComponentInParent<Canvas>()) {
    if (std::optional<Vec2> place = DefaultButtonPlace(Key, canvas->size(), rect->size())) {
      rect->SetAnchoredPosition(*place);
    }
  }
  const float size = SecurePrefs::GetFloat(w, pref_keys::kBTN_SIZE);
  rect->SetSizeWithCurrentAnchors(rect->size() * size);
}

HUDController* BattleButtons::Hud() const {
  if (HUDController* hud = hudController.get()) return hud;
  GameObject* ship = GameData::Of(world()).MY_SHIP;
  return ship != nullptr ? ship->GetComponent<HUDController>() : nullptr;
}

void BattleButtons::ClickBattleButton() {
  if (HUDController* hud = Hud()) hud->ButtonPressed(gameObject().name());
}

}  // namespace bs
